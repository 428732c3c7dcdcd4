#pragma once

#include <string>

#include "bridge/KivGameMsgBoxHandler.h"
#include "framework/ZelkPopupScene.h"

class MainMenuScene;

namespace glanport {
class Node;
class Ref;
}  // namespace glanport

// The partner edition's smaller settings: a store rating button and a social button, which the main menu
// carries out.
class PopupSettings : public ZelkPopupScene, public KivGameMsgBoxHandler {
public:
    static constexpr const char* kLayoutFile = "popup/popup_restore.ccbi";
    static constexpr const char* kButtonSound = "sound/main/button.mp3";

    static PopupSettings* create(MainMenuScene* scene);

    virtual bool initWithMainScene(MainMenuScene* scene);
    virtual void onClickClose(glanport::Ref* sender);
    virtual void onClickSocial(glanport::Ref* sender);
    virtual void onClickRate(glanport::Ref* sender);
    void onKivGameMsgBoxResult(int tag, int button) override;

    void keyBackClicked() override;
    void onEnter() override;
    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;

    glanport::Node* getLayout() const { return _layout; }

private:
    // The main menu's popup-button handler: "review" opens the store page, "social" does nothing.
    void askMenu(const std::string& button);

    MainMenuScene* _mainScene = nullptr;  // the opener, which holds the popup
    glanport::Node* _layout = nullptr;
};
