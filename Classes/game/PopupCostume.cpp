/*
 * Offers costumes in three slots, marks the tapped one and stores it as earned and worn once the
 * popup is answered. The first onEnter builds the display: a dimmed background, the layout that
 * pops in, and a dressed character per slot, taken from the list getRewardCostumeIdxs draws up. A
 * tap runs through onTouchEvent to chooseSlot, which records the slot and reveals the two menu
 * buttons. Both end in answer, which saves the costume, tells the base scene and closes. The slot
 * number ties this together: it indexes _choices and is part of the node tags.
 */
#include "Classes/game/PopupCostume.h"

#include "Classes/app/UserDataManager.h"
#include "Classes/game/GameBaseScene.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TargetedAction.h"
#include "engine/base/RetainPtr.h"
#include "engine/layer/LayerColor.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

using glanport::Node;

namespace {

constexpr const char* kTag = "PopupCostume";
constexpr const char* kLayoutFile = "popup/popup/popup_dress_ui.ccbi";
constexpr const char* kCharacterFileFormat = "character/c_%s.ccbi";
constexpr const char* kChosenBackground = "popup/popup/popup_dress_choice.png";
constexpr const char* kSlotBackground = "popup/popup/popup_dress_bg_02.png";
constexpr const char* kVoiceFormat = "sound/reward/%s.mp3";
constexpr const char* kTagSlot = "btn";
constexpr const char* kTagSelected = "selected";
constexpr uint8_t kDimOpacity = 128;
constexpr float kCharacterScale = 0.7f;

// A Fisher-Yates pass over the app's random generator, so that a seeded generator gives a known order.
void shuffle(std::vector<int>& values) {
    // The cast to int matters: an empty list starts at -1 and the loop does not run. Position i
    // swaps with one from 0 to i, itself included, and stopping at 1 suffices because the last
    // value has no partner left.
    for (int i = static_cast<int>(values.size()) - 1; i > 0; --i) {
        std::swap(values[static_cast<size_t>(i)], values[static_cast<size_t>(ZelkUtil::random_int(i + 1))]);
    }
}

// Logs a missing tag but still returns null, so callers keep their own check and a layout lacking
// one node loses just that part.
Node* child(Node* root, const std::string& tag) {
    Node* found = ZelkUtil::findFirstChildByTag(root, tag, true);
    if (found == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "the layout has no node tagged \"%s\"",
                      tag.c_str());
    }
    return found;
}

void setPicture(Node* node, const char* file) {
    if (auto* sprite = dynamic_cast<glanport::Sprite*>(node)) {
        sprite->setTextureWithFile(file);
    }
}

}  // namespace

PopupCostume* PopupCostume::create(GameBaseScene* base) {
    auto* popup = new PopupCostume();
    if (!popup->initWithBaseScene(base)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool PopupCostume::initWithBaseScene(GameBaseScene* base) {
    // A null base is refused at the start because answer later calls into _base without a check.
    if (base == nullptr || !ZelkPopupScene::init()) {
        return false;
    }
    _base = base;
    return true;
}

// Splits the indices 0 to 11 by whether they are earned and shuffles each group separately, so
// those not yet earned stay in front. With three or more of them the whole shuffled group is
// returned, and onEnter shows its first three. With only 4 and 9 left, the result is those two in
// some order plus the first of the ten shuffled earned ones.
std::vector<int> PopupCostume::getRewardCostumeIdxs() {
    UserDataManager* data = UserDataManager::it();
    std::vector<int> notEarned;
    std::vector<int> earned;
    for (int i = 0; i < kCostumeCount; ++i) {
        (data->isGotCostumeIdx(i) ? earned : notEarned).push_back(i);
    }
    if (notEarned.size() >= 2) {
        const int passes = 3 + ZelkUtil::random_int(4);
        for (int pass = 0; pass < passes; ++pass) {
            shuffle(notEarned);
        }
    }
    if (notEarned.size() >= kSlotCount) {
        return notEarned;
    }
    const int passes = 2 + ZelkUtil::random_int(6);
    for (int pass = 0; pass < passes; ++pass) {
        shuffle(earned);
    }
    std::vector<int> offer = notEarned;
    for (size_t i = 0; offer.size() < kSlotCount && i < earned.size(); ++i) {
        offer.push_back(earned[i]);
    }
    return offer;
}

void PopupCostume::onEnter() {
    ZelkPopupScene::onEnter();
    if (_layout != nullptr) {
        return;  // built on the first entrance
    }
    const glanport::Size window = glanport::Director::getInstance()->getWinSize();
    glanport::LayerColor* dim = glanport::LayerColor::create(glanport::Color4B(0, 0, 0, kDimOpacity));
    dim->addTagStr(kTagTouchable);
    addChild(dim);

    _layout = ZelkUtil::loadLayout(kLayoutFile, this);
    if (_layout == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kLayoutFile);
        return;
    }
    // A popup 768 high shows the layout at its own size; one 1080 high scales it by 1.40625.
    _layout->setScale(getContentSize().height / 768.0f);
    // The wrapper carries the pop-in from 0 to 1, so the animation does not overwrite the fitting
    // scale set on the layout itself.
    Node* holder = Node::create();
    holder->setPosition(window.width / 2, window.height / 2);
    holder->setScale(0);
    holder->addChild(_layout);
    dim->addChild(holder);
    dim->runAction(glanport::Sequence::create(
        glanport::FadeTo::create(0.1f, kDimOpacity),
        glanport::TargetedAction::create(
            holder, glanport::EaseBackOut::create(glanport::ScaleTo::create(0.3f, 1.0f)))));

    _choices = getRewardCostumeIdxs();
    UserDataManager* data = UserDataManager::it();
    for (int i = 0; i < kSlotCount && i < static_cast<int>(_choices.size()); ++i) {
        if (Node* slot = child(_layout, strutil::format("spBtn%i", i))) {
            slot->addTagStr(kTagSlot);
            registerTouchableNode(slot);
        }
        Node* holderOfSlot = child(_layout, strutil::format("ccb%i", i));
        const std::string name = data->getImageName(_choices[static_cast<size_t>(i)]);
        Node* character = ZelkUtil::loadLayout(strutil::format(kCharacterFileFormat, name.c_str()), this);
        if (holderOfSlot == nullptr || character == nullptr) {
            glanport::log(glanport::LogPriority::Error, kTag, "no character for the costume \"%s\"",
                          name.c_str());
            continue;
        }
        character->setScale(kCharacterScale);
        setFace(character);
        // The sample node only marks where the character stands; its position is read before the
        // removal, which may free it.
        if (Node* sample = ZelkUtil::findFirstChildByTag(holderOfSlot, "sample", false)) {
            character->setPosition(sample->getPosition());
            sample->removeFromParent();
        }
        holderOfSlot->addChild(character);
        character->addTagStr(strutil::format("character%i", i));
        GameBaseScene::playLayoutTimeline(character, "stop", nullptr);
    }
    // Both buttons stay hidden until chooseSlot reveals them, so there is nothing to answer with
    // before a costume is picked.
    if (Node* show = child(_layout, "btnShow")) {
        show->setVisible(false);
    }
    if (Node* close = child(_layout, "btnClose")) {
        close->setVisible(false);
    }
}

void PopupCostume::setFace(Node* character) {
    GameBaseScene::putFaceOn(character, false);
}

glanport::SEL_MenuHandler PopupCostume::onResolveMenuItemSelector(glanport::Ref* target,
                                                                  const std::string& selectorName) {
    if (selectorName == "onClickShow") {
        return menu_selector(PopupCostume::onClickShow);
    }
    if (selectorName == "onClickClose") {
        return menu_selector(PopupCostume::onClickClose);
    }
    return ZelkPopupScene::onResolveMenuItemSelector(target, selectorName);
}

void PopupCostume::onTouchEvent(Node* node, glanport::Touch*, int phase) {
    if (phase != TouchPhase::Began || _layout == nullptr || !node->hasTagStr(kTagSlot)) {
        return;
    }
    // The slot number comes from the node's integer tag, which the layout has to set to 0, 1 or 2
    // to match the numbers in the string tags.
    chooseSlot(node->getTag());
}

void PopupCostume::chooseSlot(int slot) {
    Node* button = child(_layout, strutil::format("btn%i", slot));
    if (button == nullptr || button->hasTagStr(kTagSelected)) {
        return;
    }
    button->addTagStr(kTagSelected);
    if (Node* show = child(_layout, "btnShow")) {
        show->setVisible(true);
    }
    if (Node* close = child(_layout, "btnClose")) {
        close->setVisible(true);
    }
    // The previous choice is undone while _selectedButton and _chosenSlot still name it; updating
    // them first would reset the new button and stop the new character.
    if (_selectedButton != nullptr) {
        _selectedButton->removeTagStr(kTagSelected);
        setPicture(_selectedButton, kSlotBackground);
        GameBaseScene::playLayoutTimeline(
            ZelkUtil::findFirstChildByTag(_layout, strutil::format("character%i", _chosenSlot), false),
            "stop", nullptr);
    }
    _selectedButton = button;
    setPicture(button, kChosenBackground);
    GameBaseScene::playLayoutTimeline(
        ZelkUtil::findFirstChildByTag(_layout, strutil::format("character%i", slot), false),
        "Default Timeline", nullptr);
    _chosenSlot = slot;

    const float r = ZelkUtil::random(1.0f);
    // Values below 0.3 give the first clip, from 0.3 up to 0.6 the second and the rest the third;
    // 0.45 plays "looksgreat".
    const char* voice = r < 0.3f ? "awesome" : (r < 0.6f ? "looksgreat" : "amazing");
    ZelkSoundManager::playEffect(strutil::format(kVoiceFormat, voice));
}

void PopupCostume::onClickShow(glanport::Ref*) {
    answer("show");
}

void PopupCostume::onClickClose(glanport::Ref*) {
    answer("next");
}

void PopupCostume::answer(const char* text) {
    // The double-click check comes last, so it is asked only for a press that could count: no
    // answer given yet and a valid slot chosen.
    if (_ended || _chosenSlot < 0 || _chosenSlot >= static_cast<int>(_choices.size()) ||
        !ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    _ended = true;
    // Saved before the base is told, so a scene it opens from costumePopupHandler already finds
    // the new costume.
    setCostumeSelect();
    ZelkSoundManager::playEffect(GameBaseScene::kButtonSound);
    // The base may replace its scene; this popup stays alive until it has closed itself.
    glanport::RetainPtr<PopupCostume> keep(this);
    _base->costumePopupHandler(text);
    closePopup();
}

void PopupCostume::setCostumeSelect() {
    UserDataManager* data = UserDataManager::it();
    const int costume = _choices[static_cast<size_t>(_chosenSlot)];
    const int count = data->getCostumeCnt();
    if (count < kCostumeCount) {
        data->setCostumeCnt(count + 1);
    }
    data->setGotCostumeIdx(costume);
    data->setSelectedCostumeIdx(costume);
}

void PopupCostume::keyBackClicked() {
    // The reward is answered with Show or Close only.
}
