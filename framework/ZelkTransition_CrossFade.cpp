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
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

using glanport::BlendFunc;
using glanport::Director;
using glanport::RenderTexture;
using glanport::Scene;

namespace {

constexpr const char* kLogTag = "ZelkTransition_CrossFade";
const std::string kIncomingPictureKey = "ZelkTransition_CrossFade::incoming";
constexpr int kIncomingZOrder = 0;
constexpr int kOutgoingZOrder = 1;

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

    glanport::FiniteTimeAction* fade = glanport::DelayTime::create(getDuration());
    if (Scene* outgoing = getOutScene()) {
        if (RenderTexture* picture = takePicture(outgoing)) {
            glanport::Sprite* sprite = picture->getSprite();
            sprite->setBlendFunc(BlendFunc::straight());
            sprite->setOpacity(255);
            layer->addChild(picture, kOutgoingZOrder);
            fade = glanport::TargetedAction::create(sprite, glanport::FadeTo::create(getDuration(), 0));
        }
    }
    exitOutScene();
    // The director lets go of the outgoing scene only once it has finished switching to this transition, so
    // its art can be freed, and the incoming picture taken, from the next frame on.
    scheduleOnce([this](float) { showIncomingPicture(); }, 0.0f, kIncomingPictureKey);
    // The fade runs on the transition, so it stops with it and never calls back into a dead transition.
    runAction(glanport::Sequence::create(fade, glanport::CallFunc::create([this] { finishFade(); })));
}

void ZelkTransition_CrossFade::showIncomingPicture() {
    purgeUnusedArt();
    RenderTexture* picture = takePicture(getInScene());
    if (!picture) {
        finishFade();
        return;
    }
    picture->getSprite()->setBlendFunc(BlendFunc::additive());
    picture->getSprite()->setOpacity(255);
    if (glanport::Node* layer = getChildByTag(kLayerTag)) {
        layer->addChild(picture, kIncomingZOrder);
    }
}

void ZelkTransition_CrossFade::finishFade() {
    hideOutShowIn();
    finish();
}

void ZelkTransition_CrossFade::onExit() {
    removeChildByTag(kLayerTag, false);
    TransitionScene::onExit();
}

void ZelkTransition_CrossFade::draw(glanport::Renderer& /*renderer*/,
                                    const glanport::AffineTransform& /*transform*/) {}

RenderTexture* ZelkTransition_CrossFade::takePicture(Scene* scene) {
    const glanport::Size window = Director::getInstance()->getWinSize();
    RenderTexture* picture = RenderTexture::create(static_cast<int>(std::lround(window.width)),
                                                   static_cast<int>(std::lround(window.height)));
    if (!picture) {
        glanport::log(glanport::LogPriority::Error, kLogTag,
                      "cannot take a picture of a scene; it is left out of the fade");
        return nullptr;
    }
    // Clippers in the scene rely on a clean stencil and depth, as on the screen at the start of a frame.
    picture->clearDepth(1.0f);
    picture->clearStencil(0);
    picture->drawNode(scene);
    // The picture is only shown from now on; its depth and stencil served the scene's clippers while drawing.
    picture->releaseDepthStencil();
    if (glanport::Texture2D* texture = picture->getTexture()) {
        texture->setAntiAliasTexParameters();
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
