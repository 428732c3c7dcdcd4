#pragma once

#include <vector>

#include "bridge/KivGameContentProxyHandler.h"
#include "engine/base/Size.h"
#include "engine/scene/Node.h"
#include "framework/ZelkScrollViewDelegate.h"

class MainMenuItem;
class MainMenuScene;
class ZelkScrollView;

// The home screen's strip: chick panels, the 24 lesson panels and the companion-app banner side by side in a
// horizontal scroll view as wide as the window. It reports every scroll to the scene for the parallax, as a
// fraction from 0 (strip at its start) to -1 (strip at its end), and keeps its position across scenes.
class MainMenuList : public glanport::Node, public ZelkScrollViewDelegate {
public:
    static constexpr float kDesignHeight = 768.0f;
    static constexpr float kPanelWidth = 393.0f;
    static constexpr int kLessons = 24;
    static constexpr int kSlots = 30;
    static constexpr const char* kPositionKey = "mainlistposition";

    // An album number from 1 (25 counts as 24) centres that lesson's panel, 0 starts at the beginning, a
    // negative index restores the saved position.
    static MainMenuList* create(int index, MainMenuScene* scene);
    bool initWithIndex(int index, MainMenuScene* scene);

    void scrollViewDidScroll(ZelkScrollView* view) override;
    void scrollMove(float x);
    void refreshItemPanels();
    // An index outside the lesson panels is logged and ignored.
    void refreshItemPanel(int lessonIndex, KivGameContentProxyHandler::DownloadState state);
    void savePosition();

    // The width of a slot before scaling: chick panels, lessons and the banner.
    static float slotWidth(int slot);

    ZelkScrollView* getScrollView() const { return _scrollView; }
    const std::vector<MainMenuItem*>& getLessons() const { return _lessons; }
    MainMenuItem* getLesson(int lessonIndex) const;
    float getContentWidth() const { return _contentWidth; }
    float getListScale() const { return _listScale; }
    int getTarget() const { return _target; }

private:
    MainMenuScene* _scene = nullptr;  // not owned: the scene holds the list
    float _listScale = 1.0f;
    float _contentWidth = 0.0f;
    glanport::Size _windowSize;
    glanport::Size _viewSize;
    int _target = 0;
    ZelkScrollView* _scrollView = nullptr;  // child
    float _halfViewWidth = 0.0f;
    float _panelWidth = 0.0f;
    std::vector<MainMenuItem*> _lessons;  // inside the scroll view's container
};
