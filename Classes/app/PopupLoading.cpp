#include "Classes/app/PopupLoading.h"

#include <vector>

#include "base/Log.h"
#include "engine/layer/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkUtil.h"

PopupLoading* PopupLoading::create() {
    return glanport::createInitialized<PopupLoading>();
}

void PopupLoading::onEnter() {
    ZelkPopupScene::onEnter();
    // A colour layer, so the dimming is drawn: the plain layer takes colour and opacity but draws nothing.
    const glanport::Size window = glanport::Director::getInstance()->getWinSize();
    addChild(
        glanport::LayerColor::create(glanport::Color4B(0, 0, 0, kDimOpacity), window.width, window.height));
    addLoadingLayout();
}

void PopupLoading::addLoadingLayout() {
    glanport::Node* layout = ZelkUtil::loadLayout(kLayoutFile, this);
    if (layout == nullptr) {
        // The resource pack may not carry the animation; the dimming alone still tells the child to wait.
        glanport::log(glanport::LogPriority::Warn, "PopupLoading", "%s not read: showing the dim layer only",
                      kLayoutFile);
        return;
    }
    // Fading the layout must fade every part of it.
    std::vector<glanport::Node*> nodes;
    ZelkUtil::findAllChildsByClass(layout, nodes, kCascadeDepth, true);
    for (glanport::Node* node : nodes) {
        node->setCascadeOpacityEnabled(true);
    }
    ZelkUtil::runAnimationForSequenceName(layout, kTimeline, false);
    layout->setAnchorPoint(glanport::Vec2(0.5f, 0.5f));
    layout->setPosition(ZelkUtil::getCenterOfContentSize(this));
    addChild(layout);
    _loadingLayout = layout;
}

void PopupLoading::onExit() {
    ZelkPopupScene::onExit();
    removeAllChildren();
    _loadingLayout = nullptr;
}
