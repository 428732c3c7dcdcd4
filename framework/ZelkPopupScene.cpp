#include "framework/ZelkPopupScene.h"

#include "base/Log.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkUtil.h"

ZelkPopupScene* ZelkPopupScene::create() {
    return glanport::createInitialized<ZelkPopupScene>();
}

ZelkPopupScene* ZelkPopupScene::create(bool disableTouches, bool disableKeypad) {
    auto* popup = new ZelkPopupScene();
    if (!popup->initWithConfig(disableTouches, disableKeypad)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

ZelkPopupScene::~ZelkPopupScene() {
    // Whatever is still listed was not restored by a leave; switching it on from a destructor would wake
    // objects of a scene that may itself be going away, so the references are only dropped.
    ZelkUtil::releaseAll(_disabledTouchables);
    ZelkUtil::releaseAll(_disabledKeypadables);
}

bool ZelkPopupScene::init() {
    return initWithConfig(true, true);
}

bool ZelkPopupScene::initWithConfig(bool disableTouches, bool disableKeypad) {
    _disableTouches = disableTouches;
    _disableKeypad = disableKeypad;
    return ZelkScene::init();
}

void ZelkPopupScene::showPopup(glanport::Node* host, int zOrder) {
    if (host == nullptr) {
        host = glanport::Director::getInstance()->getRunningScene();
    }
    if (host == nullptr) {
        glanport::log(glanport::LogPriority::Error, "ZelkPopupScene",
                      "no scene is running to show the popup on");
        return;
    }
    _hostNode = host;
    host->addChild(this, zOrder);
}

void ZelkPopupScene::showPopupWithCallback(glanport::CallFunc* action, glanport::Node* host, int zOrder) {
    setCompletionAction(action);
    showPopup(host, zOrder);
}

void ZelkPopupScene::showPopupWithCallbackLambda(Completion callable, glanport::Node* host, int zOrder) {
    _completionCallable = std::move(callable);
    showPopup(host, zOrder);
}

void ZelkPopupScene::closePopup() {
    // The callbacks may drop the host's reference to this popup.
    const glanport::RetainPtr<ZelkPopupScene> keep(this);
    if (_completionAction != nullptr) {
        _completionAction->execute();
    }
    if (_completionCallable) {
        Completion callable = std::move(_completionCallable);
        _completionCallable = nullptr;
        callable();
    }
    setCompletionAction(nullptr);
    _completionCallable = nullptr;
    runAction(glanport::RemoveSelf::create(true));
}

void ZelkPopupScene::keyBackClicked() {
    closePopup();
}

void ZelkPopupScene::onEnter() {
    ZelkScene::onEnter();
    releaseBackupTouchableAndKeypadable();
    glanport::Node* host = _hostNode != nullptr ? _hostNode : getParent();
    if (_disableTouches) {
        _disabledTouchables = ZelkUtil::switchOffAllTouchEnable(host, true, dynamic_cast<const void*>(this));
    }
    if (_disableKeypad) {
        _disabledKeypadables =
            ZelkUtil::switchOffAllKeyPadEnable(host, true, dynamic_cast<const void*>(this));
    }
}

void ZelkPopupScene::onExit() {
    ZelkScene::onExit();
    releaseBackupTouchableAndKeypadable();
}

void ZelkPopupScene::releaseBackupTouchableAndKeypadable() {
    ZelkUtil::switchOnAndRelease(_disabledTouchables);
    ZelkUtil::switchOnAndRelease(_disabledKeypadables);
}

void ZelkPopupScene::setCompletionAction(glanport::CallFunc* action) {
    _completionAction.reset(action);
}
