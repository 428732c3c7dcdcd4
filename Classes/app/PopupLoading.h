#pragma once

#include "framework/ZelkPopupScene.h"

namespace glanport {
class Node;
}

// The loading indicator: a popup that dims the screen and holds everything beneath it while a scene
// change or a long step is under way. Its animation comes from a layout file; without the file it is the
// dimming alone.
class PopupLoading : public ZelkPopupScene {
public:
    static constexpr uint8_t kDimOpacity = 128;
    static constexpr const char* kLayoutFile = "popup/loading.ccbi";
    static constexpr const char* kTimeline = "Default Timeline";
    // Deep enough for any indicator layout.
    static constexpr int kCascadeDepth = 9999;

    static PopupLoading* create();

    void onEnter() override;
    void onExit() override;
    // The indicator goes away when the work is done, not when the child presses Back.
    void keyBackClicked() override {}

    // The layout shown while the indicator is up, or null when its file could not be read.
    glanport::Node* getLoadingLayout() const { return _loadingLayout; }

private:
    void addLoadingLayout();

    glanport::Node* _loadingLayout = nullptr;  // a child while shown
};
