/*
 * Shows the agreement and lets the intro go on once three boxes are ticked. Clicks arrive as
 * command names registered in findMembers, and onClickEvent sorts them into ticking, reading a
 * text and confirming. A link first asks the parental gate, whose answer comes back through
 * onKidsLockProxy_OnKidsLockResult with the link's name as its reason. The ticks decide
 * _confirmEnabled, and closePopup refuses to work without it.
 */
#include "Classes/menu/PopupServiceAgree.h"

#include "Classes/menu/Intro.h"
#include "Classes/menu/PopupEntrance.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/KidsLockProxy.h"
#include "bridge/KivGameProperty.h"
#include "bridge/MembershipProxy.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkCommand.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kTag = "PopupServiceAgree";
constexpr const char* kCheckboxPrefix = "checkbox_";
constexpr const char* kReadMorePrefix = "read_more_";
constexpr const char* kOpenPrefix = "open_";
constexpr const char* kConfirmMember = "btn_confirm";
constexpr const char* kConfirmCommand = "confirm";
constexpr glanport::Color4B kBackdropColor(146, 219, 251, 255);

// Changes the texture of an existing sprite in place. A null node, or one that is no sprite, is
// logged and left alone.
void showPicture(glanport::Node* node, const char* file) {
    auto* sprite = dynamic_cast<glanport::Sprite*>(node);
    if (sprite == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no sprite to show %s", file);
        return;
    }
    sprite->setTextureWithFile(file);
}

}  // namespace

PopupServiceAgree* PopupServiceAgree::create(Intro* intro) {
    auto* popup = new PopupServiceAgree();
    if (!popup->initWithIntroScene(intro)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool PopupServiceAgree::initWithIntroScene(Intro* intro) {
    // closePopup uses _intro without a null check, so a popup without an intro must fail here.
    if (intro == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "an agreement without an intro could lead nowhere");
        return false;
    }
    _intro = intro;
    return ZelkPopupScene::init();
}

void PopupServiceAgree::onEnter() {
    ZelkPopupScene::onEnter();
    _layout = ZelkUtil::loadLayout(kLayoutFile, this);
    if (_layout == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kLayoutFile);
    }
    PopupEntrance::present(this, _layout, kBackdropColor, kBackdropColor.a);
    findMembers();
}

// Tags count from 1 and the arrays from 0, so "checkbox_1" lands in _checkboxes[0]. A node that is
// not found stays null and gets no click event.
void PopupServiceAgree::findMembers() {
    for (int i = 0; i < kBoxes; ++i) {
        const std::string number = std::to_string(i + 1);
        _checkboxes[i] = ZelkUtil::findFirstChildByTag(_layout, kCheckboxPrefix + number, true);
        _readMores[i] = ZelkUtil::findFirstChildByTag(_layout, kReadMorePrefix + number, true);
        _opens[i] = ZelkUtil::findFirstChildByTag(_layout, kOpenPrefix + number, true);
        if (_checkboxes[i] != nullptr) {
            registerClickEvent(_checkboxes[i], kCheckboxPrefix + number);
        }
        // The link's text and its arrow open the same page.
        for (glanport::Node* link : {_readMores[i], _opens[i]}) {
            if (link != nullptr) {
                registerClickEvent(link, kReadMorePrefix + number);
            }
        }
    }
    _confirm = ZelkUtil::findFirstChildByTag(_layout, kConfirmMember, true);
    if (_confirm != nullptr) {
        registerClickEvent(_confirm, kConfirmCommand);
    }
}

void PopupServiceAgree::onExit() {
    ZelkPopupScene::onExit();
    // The gate was given this popup as its listener; taking it back on leaving keeps a late answer
    // from reaching a popup that may be gone.
    KidsLockProxy::sharedInstance()->removeCallbacks(this);
}

int PopupServiceAgree::numberAfter(const std::string& command, const std::string& prefix) {
    // The name must be the prefix plus exactly one character. "checkbox_2" gives 2, while
    // "checkbox_12" is too long and "checkbox_4" lies past kBoxes, so both give 0. Callers use 0
    // as "not this kind of command".
    if (command.size() != prefix.size() + 1 || command.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    const char digit = command.back();
    return digit >= '1' && digit <= '0' + kBoxes ? digit - '0' : 0;
}

void PopupServiceAgree::onClickEvent(glanport::Node* node, ZelkCommand* command, glanport::Touch* touch) {
    const std::string name = command->getParam(0);
    if (const int box = numberAfter(name, kCheckboxPrefix)) {
        // Ticking the boxes one after another is quick, so the boxes do not ask the double-click guard.
        ZelkSoundManager::playEffect(kButtonSound);
        changeAgree(box);
        return;
    }
    if (const int link = numberAfter(name, kReadMorePrefix)) {
        // The pending flag is tested first, so a tap made while the gate is open does not reach
        // the double-click guard.
        if (!_gatePending && ZelkUtil::isSafeFromDoubleClick()) {
            ZelkSoundManager::playEffect(kButtonSound);
            readMore(link);
        }
        return;
    }
    if (name == kConfirmCommand) {
        if (!_busy && ZelkUtil::isSafeFromDoubleClick()) {
            ZelkSoundManager::playEffect(kButtonSound);
            closePopup();
        }
        return;
    }
    // Names not known here go on to the base class.
    ZelkPopupScene::onClickEvent(node, command, touch);
}

void PopupServiceAgree::changeAgree(int n) {
    if (n < 1 || n > kBoxes) {
        return;
    }
    // While _busy is set, confirming is refused, because the tick and the confirm button are out
    // of step until updateConfirm has run.
    _busy = true;
    _agreed[n - 1] = !_agreed[n - 1];
    updateCheckbox(n, _agreed[n - 1]);
    updateConfirm();
    _busy = false;
}

void PopupServiceAgree::updateCheckbox(int n, bool on) {
    if (n >= 1 && n <= kBoxes && _checkboxes[n - 1] != nullptr) {
        showPicture(_checkboxes[n - 1], on ? kCheckOnPicture : kCheckOffPicture);
    }
}

void PopupServiceAgree::updateConfirm() {
    // The three boxes are named one by one, so a change of kBoxes needs a change here too. The
    // flag is kept even when the button is missing from the layout.
    _confirmEnabled = _agreed[0] && _agreed[1] && _agreed[2];
    if (_confirm != nullptr) {
        showPicture(_confirm, _confirmEnabled ? kConfirmOnPicture : kConfirmOffPicture);
    }
}

void PopupServiceAgree::readMore(int n) {
    // The flag is raised before the gate is asked. Raised afterwards, it would overwrite the reset
    // made by an answer arriving within the call, and the links would stay dead.
    _gatePending = true;
    KidsLockProxy::sharedInstance()->showKidsLock(kReadMorePrefix + std::to_string(n), this);
}

void PopupServiceAgree::onKidsLockProxy_OnKidsLockResult(bool passed, std::string reason) {
    if (passed) {
        MembershipProxy* pages = MembershipProxy::sharedInstance();
        // These names must match what readMore builds from kReadMorePrefix and the box number;
        // another reason opens no page.
        if (strutil::equalsIgnoreCase(reason, "read_more_1")) {
            pages->serviceAgree1();
        } else if (strutil::equalsIgnoreCase(reason, "read_more_2")) {
            pages->serviceAgree2();
        } else if (strutil::equalsIgnoreCase(reason, "read_more_3")) {
            pages->serviceAgree3();
        }
    }
    // Cleared for a refusal as well as a pass, so the links work again and the gate can be
    // retried.
    _gatePending = false;
}

void PopupServiceAgree::closePopup() {
    // Any call before all boxes are ticked does nothing, and _closed keeps a second one from
    // moving the intro on twice.
    if (!_confirmEnabled || _closed) {
        return;
    }
    _closed = true;
    // Stored before goNextScene, so whatever the intro does next already finds the agreement on
    // record.
    KivGameProperty::sharedInstance()->setBool(kAgreementProperty, true);
    ZelkPopupScene::closePopup();
    _intro->goNextScene();
}
