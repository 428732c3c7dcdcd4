#pragma once

#include <string>
#include <vector>

#include "framework/ZelkPopupScene.h"

class GameBaseScene;

namespace glanport {
class Node;
class Touch;
}  // namespace glanport

// The reward of every fifth completed game: three costumes dressed on the character, each with the child's
// face. The child picks one, which is earned and worn from then on, and then either sees it in the face
// select scene (Show) or goes on to the next lesson's game (Close). Costumes not yet earned are offered
// first; when fewer than three remain, earned ones fill the row. Back does nothing here.
class PopupCostume : public ZelkPopupScene {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kCostumeCount = 12;

    // Null when the popup cannot be set up.
    static PopupCostume* create(GameBaseScene* base);
    virtual bool initWithBaseScene(GameBaseScene* base);

    // Costume indices, not yet earned ones first; at least three.
    static std::vector<int> getRewardCostumeIdxs();

    void onEnter() override;
    void keyBackClicked() override;
    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;

    void onClickShow(glanport::Ref* sender);
    void onClickClose(glanport::Ref* sender);

    const std::vector<int>& getChoices() const { return _choices; }
    int getChosenSlot() const { return _chosenSlot; }

protected:
    void onTouchEvent(glanport::Node* node, glanport::Touch* touch, int phase) override;

private:
    PopupCostume() = default;

    void setCostumeSelect();
    void setFace(glanport::Node* character);
    void answer(const char* text);
    void chooseSlot(int slot);

    glanport::Node* _layout = nullptr;  // in the popup's tree
    GameBaseScene* _base = nullptr;     // the scene the popup is shown on
    glanport::Node* _selectedButton = nullptr;
    int _chosenSlot = -1;
    std::vector<int> _choices;
    // The first answer wins: a second tap before the popup has gone delivers nothing.
    bool _ended = false;
};
