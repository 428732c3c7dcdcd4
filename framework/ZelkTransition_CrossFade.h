#pragma once

#include "engine/scene/TransitionScene.h"

namespace glanport {
class RenderTexture;
}

// The scene change the app uses everywhere: the old scene fades out over the new one. It shows still
// pictures of both scenes instead of the scenes themselves, so the old scene can be let go, and its art
// freed, before the new scene is drawn: the two scenes' textures are never in memory together.
//
// When a picture cannot be taken the change still ends on the incoming scene, without the fade.
class ZelkTransition_CrossFade : public glanport::TransitionScene {
public:
    // The layer that holds both pictures.
    static constexpr int kLayerTag = static_cast<int>(0xFADEFADEu);
    static constexpr int kLayerZOrder = 2;

    // Null when the engine's transition refuses the scene (null, or already running).
    static ZelkTransition_CrossFade* create(float duration, glanport::Scene* incoming);

    void onExit() override;
    // Only the pictures are drawn, as the transition's children.
    void draw(glanport::Renderer& renderer, const glanport::AffineTransform& transform) override;

protected:
    void onTransitionStart() override;

private:
    void showIncomingPicture();
    void finishFade();
    // A window-sized picture of the scene, centred on the window; null (logged) when no target can be made.
    static glanport::RenderTexture* takePicture(glanport::Scene* scene);
    static void purgeUnusedArt();
};
