#include "framework/ZelkTransition_CrossFade.h"

#include <cmath>

#include "base/Log.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TargetedAction.h"
#include "engine/layer/LayerColor.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/rendertexture/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

using glanport::BlendFunc;
using glanport::Director;
using glanport::RenderTexture;
using glanport::Scene;

namespace {

constexpr const char* kLogTag = "ZelkTransition_CrossFade";
const std::string kNoFadeKey = "ZelkTransition_CrossFade::noFade";
constexpr int kOutgoingZOrder = 1;

// Whether the picture, laid over the whole design area, covers as many screen pixels as it has.
bool isShownPixelForPixel(const RenderTexture& picture) {
    const glanport::GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) {
        return false;
    }
    const glanport::Size& shown = view->getViewportRect().size;
    return std::lround(shown.width) == picture.getPixelsWide() &&
           std::lround(shown.height) == picture.getPixelsHigh();
}

}  // namespace

ZelkTransition_CrossFade* ZelkTransition_CrossFade::create(float duration, Scene* incoming) {
    return glanport::createInitializedWith<ZelkTransition_CrossFade>(
        [&](ZelkTransition_CrossFade* transition) {
            return transition->initWithDuration(duration, incoming);
        });
}

void ZelkTransition_CrossFade::onTransitionStart() {
    glanport::LayerColor* layer = glanport::LayerColor::create(glanport::Color4B(0, 0, 0, 0));
    addChild(layer, kLayerZOrder, kLayerTag);

    const bool hasOutgoing = getOutScene() != nullptr;
    RenderTexture* picture = hasOutgoing ? takePicture(getOutScene()) : nullptr;
    exitOutScene();
    if (hasOutgoing && !picture) {
        // Nothing to fade from: the incoming scene takes over at the next frame.
        scheduleOnce([this](float) { finishFade(); }, 0.0f, kNoFadeKey);
        return;
    }
    glanport::FiniteTimeAction* fade = glanport::DelayTime::create(getDuration());
    if (picture) {
        glanport::Sprite* sprite = picture->getSprite();
        sprite->setBlendFunc(BlendFunc::straight());
        sprite->setOpacity(255);
        layer->addChild(picture, kOutgoingZOrder);
        fade = glanport::TargetedAction::create(sprite, glanport::FadeTo::create(getDuration(), 0));
    }
    // The fade runs on the transition, so it stops with it and never calls back into a dead transition.
    glanport::Action* run =
        runAction(glanport::Sequence::create(fade, glanport::CallFunc::create([this] { finishFade(); })));
    // The frame being made is the fade's first step; a fade shorter than a frame ends at the next one.
    const float frame = static_cast<float>(Director::getInstance()->getAnimationInterval());
    if (run && getDuration() > frame) {
        run->step(frame);
    }
}

void ZelkTransition_CrossFade::finishFade() {
    hideOutShowIn();
    finish();
}

void ZelkTransition_CrossFade::draw(glanport::Renderer& renderer,
                                    const glanport::AffineTransform& transform) {
    if (!_incomingDrawn) {
        // By now the director has let go of the outgoing scene, so its art is unused unless the new scene
        // shares it; freeing it first keeps the two scenes' art from being drawn from memory together.
        purgeUnusedArt();
    }
    if (Scene* incoming = getInScene()) {
        incoming->visit(renderer, transform);
        _incomingDrawn = true;
    }
}

bool ZelkTransition_CrossFade::showsIncomingScene() const {
    if (!_incomingDrawn || !getInScene()->isVisible()) {
        return false;
    }
    const glanport::Sprite* outgoing = outgoingSprite();
    return !outgoing || outgoing->getDisplayedOpacity() < 255;
}

glanport::Sprite* ZelkTransition_CrossFade::outgoingSprite() const {
    glanport::Node* layer = getChildByTag(kLayerTag);
    if (!layer) {
        return nullptr;
    }
    for (glanport::Node* child : layer->getChildren()) {
        if (auto* picture = dynamic_cast<RenderTexture*>(child)) {
            return picture->getSprite();
        }
    }
    return nullptr;
}

void ZelkTransition_CrossFade::onExit() {
    removeChildByTag(kLayerTag, false);
    TransitionScene::onExit();
}

RenderTexture* ZelkTransition_CrossFade::takePicture(Scene* scene) {
    const glanport::Size window = Director::getInstance()->getWinSize();
    RenderTexture* picture = RenderTexture::create(static_cast<int>(std::lround(window.width)),
                                                   static_cast<int>(std::lround(window.height)));
    if (!picture) {
        glanport::log(glanport::LogPriority::Error, kLogTag,
                      "cannot take a picture of a scene; it is left out of the fade");
        return nullptr;
    }
    // A new target is as clean as the screen at the start of a frame, which the scene's clippers rely on.
    picture->drawNode(scene);
    // The picture is only shown from now on; its depth and stencil served the scene's clippers while drawing.
    picture->releaseDepthStencil();
    if (glanport::Texture2D* texture = picture->getTexture()) {
        // Shown pixel for pixel, the picture looks the same with either filter, and the nearest texel is the
        // cheaper sample for a software rasteriser; scaled onto the screen it is smoothed like any art.
        if (isShownPixelForPixel(*picture)) {
            texture->setAliasTexParameters();
        } else {
            texture->setAntiAliasTexParameters();
        }
    }
    picture->setAnchorPoint(glanport::Vec2(0.5f, 0.5f));
    picture->setPosition(window.width / 2.0f, window.height / 2.0f);
    return picture;
}

void ZelkTransition_CrossFade::purgeUnusedArt() {
    // Frames first: they hold their textures, which would otherwise still count as used.
    glanport::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    if (glanport::Renderer* renderer = Director::getInstance()->getRenderer()) {
        renderer->getTextureCache().removeUnusedTextures();
    }
}
