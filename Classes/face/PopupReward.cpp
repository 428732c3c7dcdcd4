/*
 * Builds a dimmed popup whose picture springs up from the centre of the window, and closes it
 * once. Creation only ties the popup to its scene; the nodes are made when it first enters. The
 * Close button is bound by name while the layout loads, and it and the Back key both end in
 * close(), where _closed lets the first call through.
 */
#include "Classes/face/PopupReward.h"

#include "Classes/face/FaceSelect.h"
#include "base/Log.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TargetedAction.h"
#include "engine/layer/LayerColor.h"
#include "engine/scene/Director.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kTag = "PopupReward";
constexpr uint8_t kDimOpacity = 128;
constexpr float kDimSeconds = 0.1f;
constexpr float kGrowSeconds = 0.3f;

}  // namespace

PopupReward* PopupReward::create(FaceSelect* scene) {
    auto* popup = new PopupReward();
    if (!popup->initWithScene(scene)) {
        // Gives up the reference that new made, since the popup was not yet handed to autorelease.
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool PopupReward::initWithScene(FaceSelect* scene) {
    if (scene == nullptr || !ZelkPopupScene::init()) {
        return false;
    }
    _scene = scene;
    return true;
}

void PopupReward::onEnter() {
    ZelkPopupScene::onEnter();
    // The holder doubles as the mark that the nodes exist. It is set even when the layout cannot
    // be read, so a later entrance does not add a second dim layer.
    if (_holder != nullptr) {
        return;  // built on the first entrance
    }
    const glanport::Size window = glanport::Director::getInstance()->getWinSize();
    glanport::LayerColor* dim = glanport::LayerColor::create(glanport::Color4B(0, 0, 0, kDimOpacity));
    dim->addTagStr(kTagTouchable);
    addChild(dim);

    _holder = glanport::Node::create();
    _holder->setPosition(window.width / 2, window.height / 2);
    _holder->setScale(0);
    dim->addChild(_holder);
    _layout = ZelkUtil::loadLayout(kLayoutFile, this);
    if (_layout == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kLayoutFile);
    } else {
        // A popup 1536 high gives scale 2. The scale sits on the layout, which leaves the holder's
        // scale free to grow from 0 to 1.
        _layout->setScale(getContentSize().height / kDesignHeight);
        _holder->addChild(_layout);
    }
    // The sequence runs on the dim layer, so the growth needs a TargetedAction to act on the
    // holder. It starts after the 0.1 s fade step and ends at 0.4 s.
    dim->runAction(glanport::Sequence::create(
        glanport::FadeTo::create(kDimSeconds, kDimOpacity),
        glanport::TargetedAction::create(
            _holder, glanport::EaseBackOut::create(glanport::ScaleTo::create(kGrowSeconds, 1.0f)))));
}

glanport::SEL_MenuHandler PopupReward::onResolveMenuItemSelector(glanport::Ref* target,
                                                                 const std::string& selectorName) {
    if (selectorName == "onClickClose") {
        return menu_selector(PopupReward::onClickClose);
    }
    return ZelkPopupScene::onResolveMenuItemSelector(target, selectorName);
}

void PopupReward::onClickClose(glanport::Ref*) {
    if (!ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    close();
}

void PopupReward::keyBackClicked() {
    close();
}

void PopupReward::close() {
    if (_closed) {
        return;
    }
    _closed = true;
    ZelkSoundManager::playEffect(FaceSelect::kButtonSound);
    closePopup();
}
