/*
 * Lays the panels out from left to right in a scroll view and links its scrolling to the scene's
 * parallax. initWithIndex scales everything to the window height, walks through the slots with a
 * running x and then sets the first scroll offset from the index. Scroll events pass through
 * scrollViewDidScroll to scrollMove, which hands the scene a fraction. Lesson panels are also kept
 * in _lessons by lesson index, and the refresh methods reach them there.
 */
#include "Classes/menu/MainMenuList.h"

#include <algorithm>

#include "Classes/app/AppController.h"
#include "Classes/menu/MainMenuItem.h"
#include "Classes/menu/MainMenuScene.h"
#include "base/Log.h"
#include "bridge/KivGameProperty.h"
#include "engine/scene/Director.h"
#include "framework/ZelkOnlyInScreenDrawNode.h"
#include "framework/ZelkScrollView.h"

using glanport::Size;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "MainMenuList";
constexpr float kFirstChickWidth = 130.0f;
constexpr float kChickWidth = 210.0f;
// Being the last slot, it is also the number of slots in a strip without the banner: slots 0 to
// 28.
constexpr int kBannerSlot = 29;

bool isKidsSubscription() {
    AppController* app = AppController::sharedApplication();
    return app != nullptr && app->isForFlindle();
}

}  // namespace

MainMenuList* MainMenuList::create(int index, MainMenuScene* scene) {
    auto* list = new MainMenuList();
    if (!list->initWithIndex(index, scene)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

float MainMenuList::slotWidth(int slot) {
    if (slot == 0) {
        return kFirstChickWidth;
    }
    if (!MainMenuItem::vowelOfSlot(slot).empty()) {
        return kChickWidth;
    }
    return kPanelWidth;
}

bool MainMenuList::initWithIndex(int index, MainMenuScene* scene) {
    if (!Node::init()) {
        return false;
    }
    _scene = scene;
    _windowSize = glanport::Director::getInstance()->getWinSize();
    // Panel sizes are in points of a 768 high design; a window 384 high gives the scale 0.5.
    const float s = _windowSize.height / kDesignHeight;
    _listScale = s;
    _viewSize = _windowSize;
    // The target counts lessons from 1, so lesson index 23 is target 24.
    _target = index == 25 ? 24 : index;
    _halfViewWidth = _viewSize.width / 2;
    _panelWidth = kPanelWidth * s;

    const bool withBanner = !isKidsSubscription();
    // At 1024 x 768 the scale is 1 and x0 is 1.5. The content is then 1.5 + 970 for the chicks +
    // 9825 for 25 wide panels + 119 of tail, 10915.5 in all. These sums must match the widths
    // slotWidth hands to the loop below.
    const float x0 = -510.5f * s + _viewSize.width / 2;
    const int widePanels = withBanner ? 25 : 24;
    _contentWidth = x0 + s * (kFirstChickWidth + 4 * kChickWidth) + s * kPanelWidth * widePanels +
                    (_viewSize.width / 2 - kPanelWidth * s);

    _scrollView = ZelkScrollView::create(_viewSize, nullptr);
    if (_scrollView == nullptr) {
        return false;
    }
    _scrollView->addTagStr("scrollview");
    _scrollView->setDirection(ZelkScrollView::kHorizontal);
    Node* container = Node::create();
    container->setContentSize(Size(_contentWidth, _viewSize.height));
    container->setAnchorPoint(Vec2::zero());
    _scrollView->setContainer(container);
    _scrollView->setAnchorPoint(Vec2::zero());
    _scrollView->ignoreAnchorPointForPosition(false);
    _scrollView->setDelegate(this);
    _scrollView->setHeadBounceWidth(_halfViewWidth * 0.5f);
    _scrollView->setTailBounceWidth(_halfViewWidth * 0.5f);
    addChild(_scrollView);

    const int slots = withBanner ? kSlots : kBannerSlot;
    float x = x0;
    float targetRight = 0.0f;
    bool targetFound = false;
    for (int slot = 0; slot < slots; ++slot) {
        const float width = slotWidth(slot);
        const bool lesson = MainMenuItem::vowelOfSlot(slot).empty() && slot != kBannerSlot;
        // A lesson's index is the number of lessons made so far. Chicks and the banner get the
        // index of the lesson before them, which is -1 for slot 0.
        const int lessonIndex =
            lesson ? static_cast<int>(_lessons.size()) : static_cast<int>(_lessons.size()) - 1;
        MainMenuItem* item = MainMenuItem::create(slot, width, lessonIndex);
        if (item == nullptr) {
            glanport::log(glanport::LogPriority::Error, kTag, "slot %d could not be made", slot);
            // The slot's width is still used up, so the panels after it keep their places.
            x += width * s;
            continue;
        }
        item->setScale(s);
        item->setPosition(x, _viewSize.height * 0.18f);
        if (lesson) {
            // The vector holds plain pointers; the wrapper in the container is what keeps the
            // panel in the scene.
            _lessons.push_back(item);
        }
        if (auto* wrapper = ZelkOnlyInScreenDrawNode::create(item)) {
            container->addChild(wrapper);
        }
        x += width * s;
        // x has already moved past the panel, so this is its right edge.
        if (lesson && lessonIndex + 1 == _target) {
            targetRight = x;
            targetFound = true;
        }
    }

    if (_target >= 1 && targetFound) {
        // Brings the panel's right edge to x0 + 523 * s, just right of the window's middle. At
        // scale 1 and x0 1.5, lesson 1 ends at 524.5 and needs offset 0; lesson 2 ends at 917.5
        // and needs -393.
        _scrollView->setContentOffset(Vec2(x0 + 523 * s - targetRight, 0), false);
    } else if (_target < 0) {
        const int saved = KivGameProperty::sharedInstance()->getInt(kPositionKey, 0);
        _scrollView->setContentOffset(Vec2(static_cast<float>(saved), 0), false);
    }
    // Tells the scene the starting position, so its landscape is in place before the first scroll.
    // The scene must therefore have its strips ready before it creates the list.
    scrollViewDidScroll(_scrollView);
    return true;
}

void MainMenuList::scrollViewDidScroll(ZelkScrollView* view) {
    if (view != nullptr) {
        scrollMove(view->getContentOffset().x);
    }
}

// Offsets run from 0 down to minus the range: with a range of 2000, -500 gives -0.25. Bouncing
// past either end is held at 0 or -1, and content no wider than the view gives 0 instead of a
// division by zero.
void MainMenuList::scrollMove(float x) {
    const float range = _contentWidth - _viewSize.width;
    float fraction = range > 0 ? x / range : 0.0f;
    fraction = std::clamp(std::min(fraction, 0.0f), -1.0f, 0.0f);
    if (_scene != nullptr) {
        _scene->listScrollHandler(fraction);
    }
}

MainMenuItem* MainMenuList::getLesson(int lessonIndex) const {
    if (lessonIndex < 0 || lessonIndex >= static_cast<int>(_lessons.size())) {
        return nullptr;
    }
    return _lessons[lessonIndex];
}

void MainMenuList::refreshItemPanels() {
    for (MainMenuItem* item : _lessons) {
        // refreshLayout ignores the state, so its value does not matter.
        item->refreshLayout(static_cast<KivGameContentProxyHandler::DownloadState>(0));
    }
}

void MainMenuList::refreshItemPanel(int lessonIndex, KivGameContentProxyHandler::DownloadState state) {
    MainMenuItem* item = getLesson(lessonIndex);
    if (item == nullptr) {
        glanport::log(glanport::LogPriority::Warn, kTag, "no lesson panel %d to refresh", lessonIndex);
        return;
    }
    item->refreshLayout(state);
}

// The offset is cut to a whole number; a list created with a negative index reads it back.
void MainMenuList::savePosition() {
    KivGameProperty::sharedInstance()->setInt(kPositionKey,
                                              static_cast<int>(_scrollView->getContentOffset().x));
}
