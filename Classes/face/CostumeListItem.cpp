/*
 * Builds one costume's picture, frames and face, and turns a short touch on it into a call to the
 * running face select scene. Whether the costume is earned decides both which children exist and
 * what a tap does. A touch passes through touchBegan, which sets _pressed, and touchEnded, which
 * acts only if _pressed is still set and the finger hardly moved. The selected look is switched
 * from outside through refreshLayout.
 */
#include "Classes/face/CostumeListItem.h"

#include <vector>

#include "Classes/app/UserDataManager.h"
#include "Classes/face/CharacterFace.h"
#include "Classes/face/FaceSelect.h"
#include "Classes/game/GameBaseScene.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "engine/input/Touch.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkCommand.h"
#include "framework/ZelkCommandSet.h"
#include "framework/ZelkScrollView.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkString.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "CostumeListItem";
constexpr float kPointsPerInch = 72.0f;
constexpr float kCharacterScale = 0.68f;
const Vec2 kCharacterPosition(106.5f, 90.0f);
const Vec2 kFramePosition(106.5f, 50.0f);
constexpr float kSilhouetteY = 55.0f;

}  // namespace

CostumeListItem* CostumeListItem::create(int index) {
    auto* item = new CostumeListItem();
    if (!item->initWithIdx(index)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

void CostumeListItem::registerButton(Node* node, const std::string& type) {
    if (node == nullptr) {
        return;
    }
    node->addTagStr(kTagButton);
    node->setUserObject(kUserObjectButtonType, ZelkString::create(type));
}

bool CostumeListItem::initWithIdx(int index) {
    if (!Layer::init()) {
        return false;
    }
    setContentSize(glanport::Size(kWidth, kHeight));
    setAnchorPoint(Vec2::zero());
    ignoreAnchorPointForPosition(false);
    setTouchPriority(0);
    setSwallowsTouches(false);

    UserDataManager* data = UserDataManager::it();
    _index = index;
    // Read once here and not again, so an item made for a locked costume stays locked; showing a
    // newly won costume takes a new item.
    _earned = data->isGotCostumeIdx(index);
    const std::string name = data->getImageName(index);

    // A missing silhouette, character or frame doesn't fail the item. An unreadable touch area
    // does, because taps are tested against it.
    if (!_earned) {
        if (auto* silhouette =
                glanport::Sprite::create(strutil::format(kLockedPictureFormat, name.c_str()))) {
            silhouette->setAnchorPoint(Vec2::zero());
            silhouette->setPosition(0, kSilhouetteY);
            addChild(silhouette);
        } else {
            glanport::log(glanport::LogPriority::Error, kTag, "no silhouette of the costume \"%s\"",
                          name.c_str());
        }
    } else {
        // The item passes itself as the assigner, so onAssignMember can run during this call,
        // before _character is set.
        _character = ZelkUtil::loadLayout(strutil::format(kCharacterFileFormat, name.c_str()), this);
        if (_character != nullptr) {
            _character->setPosition(kCharacterPosition);
            _character->setScale(kCharacterScale);
            addChild(_character);
            GameBaseScene::playLayoutTimeline(_character, "stop", nullptr);
        } else {
            glanport::log(glanport::LogPriority::Error, kTag, "no character for the costume \"%s\"",
                          name.c_str());
        }
        _onFrame = glanport::Sprite::create(kSelectedFrame);
        if (_onFrame != nullptr) {
            _onFrame->setPosition(kFramePosition);
            _onFrame->setVisible(false);
            addChild(_onFrame);
        }
        setFace();
    }

    _offFrame = glanport::Sprite::create(kUnselectedFrame);
    if (_offFrame != nullptr) {
        _offFrame->setPosition(kFramePosition);
        addChild(_offFrame);
    }
    _touchArea = glanport::Sprite::create(kTouchAreaPicture);
    if (_touchArea == nullptr || _touchArea->getContentSize().width <= 0 ||
        _touchArea->getContentSize().height <= 0) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kTouchAreaPicture);
        return false;
    }
    _touchArea->setColor(glanport::Color3B(255, 0, 0));
    // Stretches the picture over the whole item: one 10 points wide gets an X scale of 213 / 10 =
    // 21.3. The check above keeps both divisors greater than zero.
    _touchArea->setScaleX(kWidth / _touchArea->getContentSize().width);
    _touchArea->setScaleY(kHeight / _touchArea->getContentSize().height);
    _touchArea->setOpacity(0);
    _touchArea->setAnchorPoint(Vec2::zero());
    addChild(_touchArea);
    registerButton(_touchArea, "");
    // A name per costume, so that a launcher script can tap one.
    _touchArea->addTagStr(strutil::format("costume%d", index));

    // The parts above start out in the unselected look, so only the selected costume needs a
    // refresh here.
    if (index == data->getSelectedCostumeIdx()) {
        refreshLayout(true);
    }
    return true;
}

void CostumeListItem::setFace() {
    if (_earned && _character != nullptr) {
        // The sample is only hidden because refreshFace dresses the same character again: wear
        // measures the sample each time and returns null without it.
        CharacterFace::wear(_character, false);
    }
}

void CostumeListItem::refreshFace() {
    setFace();
}

void CostumeListItem::refreshLayout(bool selected) {
    if (_offFrame != nullptr) {
        _offFrame->setVisible(!selected);
    }
    // A locked item has just the off frame to switch; the on frame and the character's timelines
    // belong to earned ones.
    if (!_earned) {
        return;
    }
    if (_onFrame != nullptr) {
        _onFrame->setVisible(selected);
    }
    GameBaseScene::playLayoutTimeline(_character, selected ? "Default Timeline" : "stop", nullptr);
}

// Reads the member name as command text and gives the node each parameter of a "tag" command as a
// string tag; CharacterFace::wear looks up "spFace", "spMask" and "spSample" by tag. Other
// commands are skipped, and a name that yields no command set returns false.
bool CostumeListItem::onAssignMember(glanport::Ref*, const std::string& memberName, Node* node) {
    ZelkCommandSet* set = ZelkCommandSet::createFromZelkCommandText(
        memberName, static_cast<std::vector<std::string>*>(nullptr), node);
    if (set == nullptr) {
        return false;
    }
    for (ZelkCommand* command : set->getCommands()) {
        if (command->getName() != "tag") {
            continue;
        }
        for (const std::string& tag : command->getParams()) {
            node->addTagStr(tag);
        }
    }
    return true;
}

void CostumeListItem::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
}

// The strip shows a few of its items; the rest lie outside the scroll view and must not take taps.
bool CostumeListItem::isInsideScrollView(glanport::Touch* touch) const {
    // The nearest scroll view above the item decides. Without one there is nothing to clip the
    // item, so the point counts as inside.
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (auto* view = dynamic_cast<ZelkScrollView*>(node)) {
            return view->getViewRect().containsPoint(touch->getLocation());
        }
    }
    return true;
}

bool CostumeListItem::touchBegan(glanport::Touch* touch, glanport::Event*) {
    _pressed = false;
    if (!isVisible() || _touchArea == nullptr) {
        return false;
    }
    const Vec2 point = _touchArea->convertTouchToNodeSpace(touch);
    _pressed = ZelkUtil::isPositionInsideNode(_touchArea, point) && isInsideScrollView(touch);
    return _pressed;
}

void CostumeListItem::touchMoved(glanport::Touch*, glanport::Event*) {}

void CostumeListItem::touchCancelled(glanport::Touch*, glanport::Event*) {
    _pressed = false;
}

// A point is 1/72 inch, so at 160 DPI the slop is 160 / 72 * 8, about 17.8 pixels. The last step
// before lifting must also be that short, which rules out a finger still in a quick swipe.
bool CostumeListItem::isTap(const glanport::Touch* touch) {
    const float slop = static_cast<float>(glanport::Device::getDPI()) / kPointsPerInch * kTapSlopPoints;
    const Vec2 end = touch->getLocationInView();
    return touch->getStartLocationInView().distance(end) <= slop &&
           touch->getPreviousLocationInView().distance(end) <= slop;
}

void CostumeListItem::touchEnded(glanport::Touch* touch, glanport::Event*) {
    if (!isTap(touch) || !_pressed) {
        _pressed = false;
        return;
    }
    _pressed = false;
    // While another kind of scene is running, the cast gives null and the tap is dropped without a
    // sound.
    auto* scene = dynamic_cast<FaceSelect*>(glanport::Director::getInstance()->getRunningScene());
    if (scene == nullptr) {
        return;
    }
    ZelkSoundManager::playEffect(FaceSelect::kButtonSound);
    if (_earned) {
        scene->listHandler(_index);
    } else {
        scene->showRewardPopup();
    }
}
