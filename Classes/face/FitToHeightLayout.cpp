/*
 * Loads a layout, measures its background and scales the root so that this picture is as high as
 * the window. The scale must come first, because the design size is derived from it. The scaled
 * root goes into the clip layer, and that layer into the scene.
 */
#include "Classes/face/FitToHeightLayout.h"

#include "base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkScene.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kTag = "FitToHeightLayout";

}  // namespace

// A background 1024 high in a window 768 high gives 0.75. A height of zero or less would give no
// usable scale, so the design height takes its place.
float FitToHeightLayout::scaleFor(float windowHeight, float backgroundHeight) {
    if (backgroundHeight <= 0) {
        return windowHeight / kDesignHeight;
    }
    return windowHeight / backgroundHeight;
}

FitToHeightLayout FitToHeightLayout::build(ZelkScene* scene, const std::string& file) {
    FitToHeightLayout layout;
    layout.windowSize = glanport::Director::getInstance()->getWinSize();
    layout.root = ZelkUtil::loadLayout(file, scene);
    if (layout.root == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", file.c_str());
        layout.root = glanport::Node::create();
    }
    layout.root->setPosition(layout.windowSize.width * 0.5f, layout.windowSize.height * 0.5f);

    // The height counts only the picture's own scale, not that of a node between it and the root.
    glanport::Node* background = ZelkUtil::findFirstChildByTag(layout.root, kBackgroundTag, true);
    const float backgroundHeight =
        background != nullptr ? background->getContentSize().height * background->getScaleY() : 0;
    if (backgroundHeight <= 0) {
        glanport::log(glanport::LogPriority::Error, kTag,
                      "%s has no background picture; scaled to %.0f points", file.c_str(), kDesignHeight);
    }
    layout.scale = scaleFor(layout.windowSize.height, backgroundHeight);
    // At scale 0.75 a window of 1024 by 768 shows about 1365 by 1024 layout points.
    layout.designSize = layout.windowSize / layout.scale;

    layout.clipLayer = ZelkClipLayer::create();
    layout.clipLayer->setContentSize(layout.windowSize);
    layout.root->setScale(layout.scale);
    layout.clipLayer->addChild(layout.root);
    scene->addChild(layout.clipLayer);
    return layout;
}
