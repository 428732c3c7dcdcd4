#pragma once

#include <string>

#include "framework/ZelkPopupScene.h"

class FaceSelect;

namespace glanport {
class Node;
}

// Shown when the child taps a costume not yet earned: a picture of how costumes are won (five finished games
// give a costume), with a Close button. Back closes it too.
class PopupReward : public ZelkPopupScene {
public:
    static constexpr const char* kLayoutFile = "popup/popup_reward.ccbi";
    static constexpr float kDesignHeight = 768.0f;

    // Null when the popup cannot be set up.
    static PopupReward* create(FaceSelect* scene);
    using ZelkPopupScene::init;
    virtual bool initWithScene(FaceSelect* scene);

    void onEnter() override;
    void keyBackClicked() override;
    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;
    void onClickClose(glanport::Ref* sender);

    FaceSelect* getScene() const { return _scene; }
    glanport::Node* getLayout() const { return _layout; }
    glanport::Node* getHolder() const { return _holder; }

private:
    PopupReward() = default;
    void close();

    FaceSelect* _scene = nullptr;       // the scene the popup is shown on
    glanport::Node* _layout = nullptr;  // in the popup's tree
    glanport::Node* _holder = nullptr;  // in the popup's tree
    // The first close wins: a second tap or Back before the popup has gone does nothing.
    bool _closed = false;
};
