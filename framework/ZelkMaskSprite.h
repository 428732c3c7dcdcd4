#pragma once

#include <string>

#include "engine/sprite/Sprite.h"

// A sprite that only shapes its children: they show where its picture is opaque (alpha above 0) and the
// picture itself is never seen. Children with negative z are drawn behind, unclipped.
class ZelkMaskSprite : public glanport::Sprite {
public:
    // Every mask sprite draws through the stencil; the other mode is not used by the app.
    static bool g_UseStencilByDefault;

    static ZelkMaskSprite* create();
    static ZelkMaskSprite* create(const std::string& file);
    static ZelkMaskSprite* create(const std::string& file, const glanport::Rect& rect);
    static ZelkMaskSprite* createWithTexture(glanport::Texture2D* texture);
    static ZelkMaskSprite* createWithTexture(glanport::Texture2D* texture, const glanport::Rect& rect);
    static ZelkMaskSprite* createWithSpriteFrame(glanport::SpriteFrame* frame);
    static ZelkMaskSprite* createWithSpriteFrameName(const std::string& name);

    // Decides only the clipping query: with it, points outside the sprite's rectangle count as clipped.
    virtual void setUseMask(bool use) { _useMask = use; }
    bool getUseMask() const { return _useMask; }
    // Stored only: they select a drawing mode nothing uses.
    virtual void setClearStart(bool clear) { _clearStart = clear; }
    virtual void setUseStencilMask(bool use) { _useStencilMask = use; }

    bool hasClippingArea() const override { return _useMask; }

    void visit(glanport::Renderer& renderer, const glanport::AffineTransform& parentTransform) override;

private:
    void drawMaskPicture(glanport::Renderer& renderer, const glanport::AffineTransform& transform);

    bool _useMask = false;
    bool _clearStart = false;
    bool _useStencilMask = g_UseStencilByDefault;
};
