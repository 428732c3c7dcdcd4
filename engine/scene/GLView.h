#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace glanport {

// How the design resolution is fitted into the frame.
enum class ResolutionPolicy {
    // No design resolution chosen yet: design points are frame pixels.
    Unset,
    // Stretches the design area over the whole frame, with separate horizontal and vertical scales.
    ExactFit,
    // Keeps the design area's aspect ratio with one scale and centres it, leaving bars at two edges.
    ShowAll,
};

// The window the engine draws into: its size in pixels and how design points map onto it. The viewport
// rectangle is in frame pixels with y growing upwards from the lower-left corner, as GL expects it.
class GLView : public Ref {
public:
    static GLView* create();

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // Until a design resolution is set it follows the frame size, so start-up code can read the window
    // size before deciding on one.
    Size getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return _policy; }

    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    const Rect& getViewportRect() const { return _viewport; }

    // Neither policy crops the design area, so all of it is visible.
    Size getVisibleSize() const { return getDesignResolutionSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::zero(); }

    // Frame pixels with y growing downwards (as the host reports touches) to design points with y growing
    // upwards; points on the letterbox bars map outside the design area.
    Vec2 convertViewToDesign(const Vec2& framePixel) const;
    // The inverse: where a design point is in frame pixels, as a finger on it would be reported.
    Vec2 convertDesignToView(const Vec2& designPoint) const;

private:
    GLView() = default;
    void updateViewport();

    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::Unset;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewport;
};

}  // namespace glanport
