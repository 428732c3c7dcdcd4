/*
 * Builds one panel of the strip and turns a tap on it into a call on the home screen. The slot
 * decides what is built: a chick, the banner or a lesson. While building, registerButton hangs a
 * command string on nodes; touchBegan remembers the command of the button under the finger, and
 * touchEnded runs it if the finger hardly travelled. runCommand splits the string and calls the
 * running MainMenuScene, so a panel keeps no pointer to it. refreshLayout redraws a lesson's
 * download state from the album data.
 */
#include "Classes/menu/MainMenuItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/app/UserDataManager.h"
#include "Classes/menu/MainMenuScene.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "data/DataManager.h"
#include "engine/draw/ColorNode.h"
#include "engine/input/Touch.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkString.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Size;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "MainMenuItem";
constexpr const char* kBirdSoundFormat = "sound/main/%s.mp3";
// MainMenuList.cpp has a constant of the same name and value. The two must change together, or
// list and panel disagree on which slot is the banner.
constexpr int kBannerSlot = 29;
constexpr float kPointsPerInch = 72.0f;
// Also serves as a marker: refreshLayout compares the panel's colour with it to tell whether the
// panel is greyed.
const glanport::Color3B kMissingGrey(128, 128, 128);

struct ChickSlot {
    int slot;
    const char* vowel;
};
// With 30 slots in the strip, five chicks and one banner, 24 slots are left for lessons, which is
// the count MainMenuList::kLessons gives.
constexpr ChickSlot kChickSlots[] = {{0, "a"}, {6, "e"}, {9, "i"}, {13, "o"}, {17, "u"}};

}  // namespace

MainMenuItem* MainMenuItem::create(int slot, float width, int lessonIndex) {
    auto* item = new MainMenuItem();
    if (!item->initWithData(slot, width, lessonIndex)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

// The empty result doubles as the test for "not a chick": initWithData and MainMenuList both
// branch on it, so a table entry must have a vowel that is not empty.
std::string MainMenuItem::vowelOfSlot(int slot) {
    for (const ChickSlot& chick : kChickSlots) {
        if (chick.slot == slot) {
            return chick.vowel;
        }
    }
    return "";
}

// The index counts from 0: index 1 gives 1, index 2 gives 2, and index 3 leaves rest 0 and gives
// 3. Index 7 would give 1 by its remainder, so its case has to come first.
int MainMenuItem::wordPictureNumber(int lessonIndex) {
    if (lessonIndex == 7) {
        return 3;
    }
    if (lessonIndex == 8) {
        return 2;
    }
    const int rest = lessonIndex % 3;
    return rest == 0 ? 3 : rest;
}

// Null is accepted, so callers can pass the result of a lookup unchecked. The tag lets buttonAt
// find the node and the user object carries the command that touchBegan reads.
void MainMenuItem::registerButton(Node* node, const std::string& command) {
    if (node == nullptr) {
        return;
    }
    node->addTagStr(kTagButton);
    node->setUserObject(kUserObjectButtonType, ZelkString::create(command));
}

bool MainMenuItem::initWithData(int slot, float width, int lessonIndex) {
    if (!Layer::init()) {
        return false;
    }
    // Both members are set before the build steps below, because buildLessonPanel reads
    // _lessonIndex for its pictures and commands.
    _slot = slot;
    _lessonIndex = lessonIndex;
    setVisible(false);
    setTouchPriority(0);
    // The touches must go on to the scroll view, or a drag that starts on a panel would not move
    // the strip.
    setSwallowsTouches(false);

    _container = Node::create();
    _container->setContentSize(Size(width, kHeight));
    _container->addTagStr("bg");
    _container->setAnchorPoint(Vec2::zero());
    setContentSize(_container->getContentSize());
    setAnchorPoint(Vec2::zero());
    ignoreAnchorPointForPosition(false);
    addChild(_container);

    const std::string vowel = vowelOfSlot(slot);
    // The build steps report nothing back. A panel whose picture or layout cannot be loaded still
    // succeeds and keeps its width in the strip, empty.
    if (!vowel.empty()) {
        buildChickPanel(vowel);
    } else if (slot == kBannerSlot) {
        buildBanner();
    } else {
        buildLessonPanel();
    }
    setVisible(true);
    return true;
}

void MainMenuItem::buildChickPanel(const std::string& vowel) {
    // The sign picture is the chick's touch area. It is made fully transparent below, but its size
    // and place still decide where the chick stands and where a finger hits.
    glanport::Sprite* sign = glanport::Sprite::create(strutil::format(kChickSignFormat, vowel.c_str()));
    if (sign == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "chick panel %s has no touch area", vowel.c_str());
        return;
    }
    const Size area = _container->getContentSize();
    sign->setAnchorPoint(Vec2(1, 0));
    sign->setPosition(area.width - 10, area.height * 0.425f);
    const Size signSize = sign->getContentSize();
    if (Node* chick = ZelkUtil::loadLayout(strutil::format(kChickLayoutFormat, vowel.c_str()), this)) {
        // The sign's position is its lower right corner, so half its width to the left and half
        // its height up is its middle. On a 210 wide panel the corner is at 200, and a sign 100
        // wide puts the chick at 150.
        chick->setPosition(sign->getPosition().x - signSize.width / 2,
                           sign->getPosition().y + signSize.height / 2);
        _container->addChild(chick);
    }
    _container->addChild(sign);
    sign->setOpacity(0);
    // For slot 0 this is "bird|a", which runCommand turns into the effect sound/main/a.mp3.
    registerButton(sign, "bird|" + vowel);
}

void MainMenuItem::buildBanner() {
    glanport::Sprite* banner = glanport::Sprite::create(kBannerPicture);
    if (banner == nullptr) {
        return;
    }
    banner->setAnchorPoint(Vec2(0.5f, 0.5f));
    banner->setPosition(ZelkUtil::getCenterOfContentSize(_container));
    _container->addChild(banner);
    // The second field travels through bannerHandler and the gate to
    // MainMenuScene::runOrInstallOtherApp, which accepts just this name.
    registerButton(banner, "banner|phonics");
}

void MainMenuItem::buildLessonPanel() {
    // Without the layout _playMarker stays null, so isLessonPanel answers false and refreshLayout
    // does nothing.
    _layout = ZelkUtil::loadLayout(kLayoutFile, this);
    if (_layout == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "lesson %d has no panel", _lessonIndex + 1);
        return;
    }
    _layout->setPosition(0, _container->getContentSize().height * 0.5f);
    _container->addChild(_layout);
    // Picture files count from 1 while the commands below carry the index from 0: lesson index 0
    // shows main/main_01.png but sends "word|0|-1".
    const int lesson = _lessonIndex + 1;
    showPicture(ZelkUtil::findFirstChildByTag(_layout, "spBG", true),
                strutil::format(kPanelPictureFormat, lesson));
    showPicture(ZelkUtil::findFirstChildByTag(_layout, "spWordImage", true),
                strutil::format(kWordPictureFormat, wordPictureNumber(_lessonIndex)));
    showPicture(ZelkUtil::findFirstChildByTag(_layout, "spGameImage", true),
                strutil::format(kGamePictureFormat, lesson));
    _playMarker = ZelkUtil::findFirstChildByTag(_layout, "ccbPlay", true);
    registerButton(ZelkUtil::findFirstChildByTag(_layout, "spWord", true),
                   strutil::format("word|%i|-1", _lessonIndex));
    // The first number is the game's kind and the second the lesson, the reverse of the word
    // command, whose lesson comes first. With game "4" and lesson index 2 the command is
    // "game|4|2".
    registerButton(ZelkUtil::findFirstChildByTag(_layout, "spGame", true),
                   strutil::format("game|%s|%i", UserDataManager::it()->returnGameIdx(_lessonIndex).c_str(),
                                   _lessonIndex));
    registerButton(ZelkUtil::findFirstChildByTag(_layout, "spMovie", true),
                   strutil::format("video|%i|-1", _lessonIndex));
    if (_playMarker != nullptr) {
        _playMarker->setVisible(false);
    } else {
        glanport::log(glanport::LogPriority::Error, kTag, "%s has no ccbPlay", kLayoutFile);
    }
    std::vector<Node*> coloured;
    // setColor on the panel reaches the pictures only through nodes that pass colour on. This runs
    // before buildDownloadBar, so the bar's nodes are not in the list.
    ZelkUtil::findAllChildsByClass(this, coloured);
    for (Node* node : coloured) {
        node->setCascadeColorEnabled(true);
    }
    buildDownloadBar(_layout);
    // The state passed here is ignored; the call gives the new panel its first look from the album
    // data.
    refreshLayout(KivGameContentProxyHandler::DownloadState::Progress);
}

void MainMenuItem::buildDownloadBar(Node* layout) {
    _downloadBar = glanport::ColorNode::create();
    _downloadBar->setVisible(false);
    // Keeps the bar in its own colours while the rest of the panel is grey.
    _downloadBar->setCascadeColorEnabled(false);
    layout->addChild(_downloadBar);
    if (glanport::Sprite* empty = glanport::Sprite::create(kBarEmptyPicture)) {
        empty->setPosition(184, 100);
        empty->addTagStr("sliderEmpty");
        _downloadBar->addChild(empty);
    }
    Node* slider = Node::create();
    slider->setPosition(19, 86);
    slider->setContentSize(Size(kBarWidth, kBarHeight));
    slider->addTagStr("slider");
    _downloadBar->addChild(slider);
    // The gauge is a window over the fill picture. The fill keeps its full size, and refreshLayout
    // widens the gauge from 0 to uncover it from the left.
    _gauge = ZelkClipLayer::create();
    _gauge->addTagStr("sliderGauge");
    // Gauge and fill both hang from their upper left corner, so a change of the gauge's width
    // leaves the picture in place.
    _gauge->setAnchorPoint(Vec2(0, 1));
    _gauge->ignoreAnchorPointForPosition(false);
    _gauge->setPosition(0, kBarHeight);
    _gauge->setContentSize(Size(0, kBarHeight));
    slider->addChild(_gauge);
    if (glanport::Sprite* fill = glanport::Sprite::create(kBarFillPicture)) {
        fill->setAnchorPoint(Vec2(0, 1));
        fill->setPosition(0, kBarHeight);
        fill->addTagStr("sliderFill");
        _gauge->addChild(fill);
    }
}

void MainMenuItem::showPicture(Node* node, const std::string& file) {
    // The cast also gives null for a null node, so a missing node and one that is no sprite end in
    // the same log line.
    auto* sprite = dynamic_cast<glanport::Sprite*>(node);
    if (sprite == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no sprite to show %s", file.c_str());
        return;
    }
    sprite->setTextureWithFile(file);
}

// Chick and banner panels have no play marker and leave at once. Without an album record the panel
// stays as it was; with one the marker shows, whether or not the album is downloaded.
void MainMenuItem::refreshLayout(KivGameContentProxyHandler::DownloadState) {
    if (_playMarker == nullptr) {
        return;
    }
    AlbumData* album = DataManager::shareInstance()->getAlbumDataFromZeroIdx(_lessonIndex);
    if (album == nullptr) {
        return;
    }
    const bool missing = !album->isDownloaded();
    _playMarker->setVisible(true);
    if (_downloadBar != nullptr) {
        _downloadBar->setVisible(missing);
    }
    if (missing) {
        if (getColor() != kMissingGrey) {
            setColor(kMissingGrey);
        }
        if (_gauge != nullptr) {
            // A report beyond the total must not overfill the bar.
            const float progress = std::clamp(album->getProgress(), 0.0f, 1.0f);
            const float width =
                _gauge->getParent()->getContentSize().width * (std::isnan(progress) ? 0 : progress);
            _gauge->setContentSize(Size(width, _gauge->getContentSize().height));
        }
    } else if (getColor() == kMissingGrey) {
        setColor(glanport::Color3B::white());
    }
}

bool MainMenuItem::onAssignMember(glanport::Ref*, const std::string& memberName, Node* node) {
    // The panel reads its nodes by the names its layout gives them.
    node->addTagStr(memberName);
    return true;
}

void MainMenuItem::onEnter() {
    Layer::onEnter();
    setTouchEnabled(true);
}

// The point goes through world space into each button's own space, because buttons sit at
// different depths of the layout. Where buttons overlap, the first one found wins.
Node* MainMenuItem::buttonAt(const Vec2& pointInContainer) const {
    std::vector<Node*> buttons;
    ZelkUtil::findAllChildsByTag(_container, kTagButton, buttons, ZelkUtil::kDefaultSearchDepth, false);
    const Vec2 world = _container->convertToWorldSpace(pointInContainer);
    for (Node* button : buttons) {
        if (ZelkUtil::isPositionInsideNode(button, button->convertToNodeSpace(world))) {
            return button;
        }
    }
    return nullptr;
}

bool MainMenuItem::touchBegan(glanport::Touch* touch, glanport::Event*) {
    const Vec2 point = _container->convertTouchToNodeSpace(touch);
    if (!ZelkUtil::isPositionInsideNode(_container, point)) {
        _tapArmed = false;
        return false;
    }
    // A touch between the buttons arms the tap too, with an empty command that runCommand drops.
    // Clearing first keeps an earlier command from being run by this touch.
    _tapArmed = true;
    _command.clear();
    if (Node* button = buttonAt(point)) {
        if (auto* text = dynamic_cast<ZelkString*>(button->getUserObject(kUserObjectButtonType))) {
            _command = text->getString();
        }
    }
    return true;
}

void MainMenuItem::touchMoved(glanport::Touch*, glanport::Event*) {}

void MainMenuItem::touchCancelled(glanport::Touch*, glanport::Event*) {
    _tapArmed = false;
    _command.clear();
}

// Travel is the straight line from start to end, so a finger that wanders off and returns can
// still tap, provided its last step was short as well. At 320 dpi the limit is 320 / 72 * 8, about
// 35.6.
bool MainMenuItem::isTapTravel(const glanport::Touch* touch) {
    const float limit = static_cast<float>(glanport::Device::getDPI()) / kPointsPerInch * kTapSlopPoints;
    const float travel = touch->getStartLocationInView().distance(touch->getLocationInView());
    const float lastStep = touch->getPreviousLocationInView().distance(touch->getLocationInView());
    return travel <= limit && lastStep <= limit;
}

void MainMenuItem::touchEnded(glanport::Touch* touch, glanport::Event*) {
    if (!isTapTravel(touch)) {
        _tapArmed = false;
        _command.clear();
        return;
    }
    if (!_tapArmed) {
        return;
    }
    _tapArmed = false;
    // The command is copied and the touch state reset before it runs, since the handler may
    // replace the whole scene.
    const std::string command = _command;
    _command.clear();
    runCommand(command);
}

void MainMenuItem::runCommand(const std::string& command) {
    // While a scene of another type is running, the tap has no effect.
    auto* scene = dynamic_cast<MainMenuScene*>(glanport::Director::getInstance()->getRunningScene());
    if (scene == nullptr || command.empty()) {
        return;
    }
    const std::vector<std::string> fields = strutil::split(command, "|");
    // A field that is not there reads as an empty string instead of reaching past the end of the
    // vector.
    auto field = [&fields](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    const std::string kind = field(0);
    if (strutil::equalsIgnoreCase(kind, "bird")) {
        ZelkSoundManager::playEffect(strutil::format(kBirdSoundFormat, field(1).c_str()));
    } else if (strutil::equalsIgnoreCase(kind, "video")) {
        scene->videoHandler(strutil::parseString<int>(field(1)));
    } else if (strutil::equalsIgnoreCase(kind, "word")) {
        scene->listHandler("word", strutil::parseString<int>(field(1)), strutil::parseString<int>(field(2)));
    } else if (strutil::equalsIgnoreCase(kind, "game")) {
        scene->listHandler("game", strutil::parseString<int>(field(1)), strutil::parseString<int>(field(2)));
    } else if (strutil::equalsIgnoreCase(kind, "banner")) {
        scene->bannerHandler("banner", field(1));
    }
}
