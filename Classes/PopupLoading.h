#pragma once

#include "framework/ZelkPopupScene.h"

// The loading indicator: a popup that dims the screen and holds everything beneath it while a scene
// change or a long step is under way.
class PopupLoading : public ZelkPopupScene {
public:
    static constexpr uint8_t kDimOpacity = 128;

    static PopupLoading* create();

    void onEnter() override;
    void onExit() override;
    // The indicator goes away when the work is done, not when the child presses Back.
    void keyBackClicked() override {}
};
