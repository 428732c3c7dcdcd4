/*
 * Shows a scene as a modal child of a host node and silences the touch and key-pad objects around
 * it while it is open. Showing stores the host and adds the popup; onEnter then records what it
 * switches off, and onExit either switches that back on or hands it to another open popup. Closing
 * runs the completion callbacks first and removes the popup through an action, so onExit comes
 * later. The two lists of switched-off objects are the state that ties entering, leaving and
 * destruction together.
 */
#include "framework/ZelkPopupScene.h"

#include <algorithm>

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
    // The base version is named explicitly: this class's own init calls initWithConfig, so calling
    // that here would recurse without end.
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
    // Set before addChild, because adding to a running host can enter the popup at once and
    // onEnter reads this field. The host is not retained.
    _hostNode = host;
    host->addChild(this, zOrder);
}

void ZelkPopupScene::showPopupWithCallback(glanport::CallFunc* action, glanport::Node* host, int zOrder) {
    // Stored before showing, so the callback is in place by the time the popup enters.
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
        // Moved out and cleared before the call, so a callable that closes the popup again does
        // not run a second time, and replacing the member cannot destroy the function while it
        // runs.
        Completion callable = std::move(_completionCallable);
        _completionCallable = nullptr;
        callable();
    }
    // Drops the references the callbacks hold now, instead of keeping them until the popup is
    // destroyed.
    setCompletionAction(nullptr);
    _completionCallable = nullptr;
    runAction(glanport::RemoveSelf::create(true));
}

void ZelkPopupScene::keyBackClicked() {
    closePopup();
}

void ZelkPopupScene::onEnter() {
    ZelkScene::onEnter();
    // Anything still listed from an earlier enter is switched on before the scan. The assignments
    // below replace the lists, and objects left in them would otherwise lose their record and stay
    // off.
    releaseBackupTouchableAndKeypadable();
    // A popup added with a plain addChild has no stored host, so its parent is used.
    glanport::Node* host = _hostNode != nullptr ? _hostNode : getParent();
    if (_disableTouches) {
        // The popup passes its own address so that it can be left out of the scan. The cast to
        // void gives the address of the complete object, which is the same whichever base class
        // pointer it is taken from.
        _disabledTouchables = ZelkUtil::switchOffAllTouchEnable(host, true, dynamic_cast<const void*>(this));
    }
    if (_disableKeypad) {
        _disabledKeypadables =
            ZelkUtil::switchOffAllKeyPadEnable(host, true, dynamic_cast<const void*>(this));
    }
}

void ZelkPopupScene::onExit() {
    ZelkScene::onExit();
    // A later popup that switched this one off is still open (this one left while its removal was pending,
    // or was taken away from under it): what this one switched off stays off until that one leaves.
    if (ZelkPopupScene* above = popupThatSwitchedOff(rootOf(this))) {
        above->takeOverSwitchedOff(*this);
        return;
    }
    releaseBackupTouchableAndKeypadable();
}

// Searches depth first, a node before its children, and returns the first match. Popups that are
// not running are passed over, since they are not on screen to take entries over.
ZelkPopupScene* ZelkPopupScene::popupThatSwitchedOff(glanport::Node* node) const {
    if (node == nullptr) {
        return nullptr;
    }
    auto* popup = dynamic_cast<ZelkPopupScene*>(node);
    if (popup != nullptr && popup != this && popup->isRunning() && popup->hasSwitchedOff(this)) {
        return popup;
    }
    for (glanport::Node* child : node->getChildren()) {
        if (ZelkPopupScene* found = popupThatSwitchedOff(child)) {
            return found;
        }
    }
    return nullptr;
}

bool ZelkPopupScene::hasSwitchedOff(const ZelkPopupScene* popup) const {
    const auto lists = [popup](const auto& list) {
        return std::any_of(list.begin(), list.end(), [popup](const auto& entry) {
            // An entry holds a pointer to a touch or key-pad base, whose address may differ from
            // the popup's own, so both sides are reduced to the complete object before comparing.
            return dynamic_cast<const void*>(entry.object) == dynamic_cast<const void*>(popup);
        });
    };
    return lists(_disabledTouchables) || lists(_disabledKeypadables);
}

void ZelkPopupScene::takeOverSwitchedOff(ZelkPopupScene& leaving) {
    for (auto& entry : leaving._disabledTouchables) {
        _disabledTouchables.push_back(std::move(entry));
    }
    for (auto& entry : leaving._disabledKeypadables) {
        _disabledKeypadables.push_back(std::move(entry));
    }
    // Emptying the lists leaves a single owner for each entry, so neither this popup's next enter
    // nor its destructor acts on objects that have been handed over.
    leaving._disabledTouchables.clear();
    leaving._disabledKeypadables.clear();
}

glanport::Node* ZelkPopupScene::rootOf(glanport::Node* node) {
    // A node without a parent is its own root, and null gives null, which popupThatSwitchedOff
    // accepts.
    while (node != nullptr && node->getParent() != nullptr) {
        node = node->getParent();
    }
    return node;
}

void ZelkPopupScene::releaseBackupTouchableAndKeypadable() {
    ZelkUtil::switchOnAndRelease(_disabledTouchables);
    ZelkUtil::switchOnAndRelease(_disabledKeypadables);
}

void ZelkPopupScene::setCompletionAction(glanport::CallFunc* action) {
    // Retains the new action and lets go of the previous one; null just clears it.
    _completionAction.reset(action);
}
