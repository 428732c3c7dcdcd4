/*
 * Shows a small settings layout and passes two of its buttons on to the main menu by name. Layout
 * callbacks are resolved to members here; the social and rate handlers go through askMenu, while
 * closing is done by the popup itself.
 */
#include "Classes/menu/PopupSettings.h"

#include "Classes/menu/MainMenuScene.h"
#include "Classes/menu/PopupEntrance.h"
#include "base/Log.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kTag = "PopupSettings";
constexpr glanport::Color4B kBackdropColor(0, 0, 0, 128);

}  // namespace

PopupSettings* PopupSettings::create(MainMenuScene* scene) {
    auto* popup = new PopupSettings();
    if (!popup->initWithMainScene(scene)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool PopupSettings::initWithMainScene(MainMenuScene* scene) {
    // A null scene is accepted: the popup still opens and closes, and askMenu then drops the
    // request.
    _mainScene = scene;
    return ZelkPopupScene::init();
}

void PopupSettings::onEnter() {
    ZelkPopupScene::onEnter();
    _layout = ZelkUtil::loadLayout(kLayoutFile, this);
    if (_layout == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kLayoutFile);
    }
    PopupEntrance::present(this, _layout, kBackdropColor, kBackdropColor.a);
}

glanport::SEL_MenuHandler PopupSettings::onResolveMenuItemSelector(glanport::Ref* target,
                                                                   const std::string& selectorName) {
    // The members below are cast to the engine's general handler type, which is valid for calls on
    // this class only, hence the refusal of other targets.
    if (target != this) {
        return nullptr;
    }
    if (selectorName == "onClickClose") {
        return static_cast<glanport::SEL_MenuHandler>(&PopupSettings::onClickClose);
    }
    if (selectorName == "onClickSocial") {
        return static_cast<glanport::SEL_MenuHandler>(&PopupSettings::onClickSocial);
    }
    if (selectorName == "onClickRate") {
        return static_cast<glanport::SEL_MenuHandler>(&PopupSettings::onClickRate);
    }
    return nullptr;
}

// The sender is not used, which lets keyBackClicked pass null and close with the same sound.
void PopupSettings::onClickClose(glanport::Ref*) {
    ZelkSoundManager::playEffect(kButtonSound);
    closePopup();
}

void PopupSettings::onClickSocial(glanport::Ref*) {
    ZelkSoundManager::playEffect(kButtonSound);
    askMenu("social");
}

void PopupSettings::onClickRate(glanport::Ref*) {
    ZelkSoundManager::playEffect(kButtonSound);
    // The string is the main menu's key for this action and must match what its handler expects.
    // The popup does not close itself here.
    askMenu("review");
}

void PopupSettings::askMenu(const std::string& button) {
    if (_mainScene != nullptr) {
        _mainScene->popupButtonHandler(button);
    }
}

// The interface demands this method; results are ignored.
void PopupSettings::onKivGameMsgBoxResult(int, int) {}

void PopupSettings::keyBackClicked() {
    onClickClose(nullptr);
}
