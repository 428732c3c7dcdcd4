#pragma once

#include "engine/scene/TransitionScene.h"

namespace glanport {
class RenderTexture;
class Sprite;
}  // namespace glanport

// The scene change the app uses everywhere: the old scene fades out over the new one. The old scene is
// shown as a still picture of itself, so it can be let go, and its art freed, before the new scene is first
// drawn; the new scene is drawn as it is, under the picture. So a fade holds the new scene's art and one
// window-sized picture, and the first frame of the fade already shows a step of it (the frame before showed
// the old scene as it is, and a frame repeating it would only make the new scene wait).
//
// When the picture cannot be taken the change still ends on the incoming scene, without the fade.
class ZelkTransition_CrossFade : public glanport::TransitionScene {
public:
    // The layer that holds both pictures.
    static constexpr int kLayerTag = static_cast<int>(0xFADEFADEu);
    static constexpr int kLayerZOrder = 2;

    // Null when the engine's transition refuses the scene (null, or already running).
    static ZelkTransition_CrossFade* create(float duration, glanport::Scene* incoming);

    void onExit() override;
    // The incoming scene, under the outgoing picture (a child of the transition).
    void draw(glanport::Renderer& renderer, const glanport::AffineTransform& transform) override;

    // Whether the last frame drew the incoming scene where it can be seen: drawn, and not hidden under the
    // outgoing picture at full opacity.
    bool showsIncomingScene() const;

protected:
    void onTransitionStart() override;

private:
    void finishFade();
    // The outgoing picture's sprite; null when there is none.
    glanport::Sprite* outgoingSprite() const;
    // A window-sized picture of the scene, centred on the window; null (logged) when no target can be made.
    static glanport::RenderTexture* takePicture(glanport::Scene* scene);
    static void purgeUnusedArt();

    bool _incomingDrawn = false;
};
