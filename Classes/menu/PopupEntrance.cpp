/*
 * Puts a colour layer, a centring holder and the given layout into a popup as nested children,
 * then fades the layer and springs the holder open. The layer carries a private tag, by which
 * backdropOf finds it again among the popup's direct children. The popup's content size must be
 * set before present runs, because layer size, centre and scale are all computed from it there,
 * once.
 */
#include "Classes/menu/PopupEntrance.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TargetedAction.h"
#include "engine/layer/LayerColor.h"
#include "engine/scene/Node.h"
#include "framework/ZelkPopupScene.h"
#include "framework/ZelkScene.h"

namespace {
constexpr const char* kBackdropTag = "#popup_backdrop#";
}

glanport::Node* PopupEntrance::present(ZelkPopupScene* popup, glanport::Node* layout,
                                       const glanport::Color4B& color, uint8_t fadeToOpacity) {
    const glanport::Size size = popup->getContentSize();
    glanport::LayerColor* backdrop = glanport::LayerColor::create(color, size.width, size.height);
    // A touchable backdrop is the topmost touchable node under any finger that hits nothing else of the
    // popup, so no touch reaches what lies behind.
    backdrop->addTagStr(ZelkScene::kTagTouchable);
    backdrop->addTagStr(kBackdropTag);
    popup->addChild(backdrop);

    glanport::Node* holder = glanport::Node::create();
    holder->setPosition(size.width * 0.5f, size.height * 0.5f);
    backdrop->addChild(holder);
    if (layout != nullptr) {
        // A popup 1536 points high gives 1536 / 768 = 2, so the layout doubles; the width plays no
        // part.
        layout->setScale(size.height / kDesignHeight);
        layout->setPosition(0, 0);
        holder->addChild(layout);
    }

    holder->setScale(0);
    // The sequence runs on the layer, and TargetedAction turns its second step onto the holder, so
    // the scaling waits for the fade.
    backdrop->runAction(glanport::Sequence::create(
        glanport::FadeTo::create(kFadeSeconds, fadeToOpacity),
        glanport::TargetedAction::create(
            holder, glanport::EaseBackOut::create(glanport::ScaleTo::create(kScaleSeconds, 1.0f)))));
    return holder;
}

glanport::LayerColor* PopupEntrance::backdropOf(ZelkPopupScene* popup) {
    for (glanport::Node* child : popup->getChildren()) {
        if (child->hasTagStr(kBackdropTag)) {
            return dynamic_cast<glanport::LayerColor*>(child);
        }
    }
    return nullptr;
}
