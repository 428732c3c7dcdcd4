/*
 * Draws three digits, shows them as word pictures and compares them with the numerals tapped.
 * Creation fixes the handler, the reason and the digits; entering the scene loads the layout, and
 * refreshLayout fills it and starts an attempt. Taps advance _inputPos until the third one hands
 * over to judgeAttempt, which leads to success, to a fresh attempt or to failure. Success, failure
 * and cancelling all meet in end, where _ended lets the first of them through.
 */
#include "Classes/menu/PopupKidsLock.h"

#include <cmath>
#include <cstdio>

#include "Classes/menu/PopupEntrance.h"
#include "base/Log.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RetainPtr.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kTag = "PopupKidsLock";
constexpr const char* kSelectorClose = "onClickClose";
constexpr const char* kSelectorNum = "onClickNum";
// The order is the order of entry: the node tagged by entry i becomes _inputs[i] and shows the
// numeral compared with _answer[i].
const char* const kInputTags[PopupKidsLock::kDigits] = {"inp_1", "inp_2", "inp_3"};
constexpr const char* kQuestionHolderTag = "wordnum_placeholder";
constexpr glanport::Color4B kBackdropColor(0, 0, 0, 128);

// The shake of a wrong attempt: out, three times across, back (0.49 s, ending where it started).
constexpr float kShakeHalfStep = 10.0f;
constexpr float kShakeHalfSeconds = 0.035f;
constexpr int kShakeCrossings = 3;

// The buffer holds 95 characters and the terminator, and snprintf cuts anything longer. The
// numeral format with digit 7 gives "kidslock/kidslock_num_7.png".
std::string numbered(const char* format, int digit) {
    char path[96];
    std::snprintf(path, sizeof path, format, digit);
    return path;
}

}  // namespace

PopupKidsLock* PopupKidsLock::create(std::string reason, KidsLockProxyHandler* handler) {
    auto* popup = new PopupKidsLock();
    if (!popup->initWithListener(std::move(reason), handler)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool PopupKidsLock::initWithListener(std::string reason, KidsLockProxyHandler* handler) {
    // end calls the handler without a null check, so a gate without one is refused here.
    if (handler == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "a gate without a handler could answer nobody");
        return false;
    }
    _handler = handler;
    // The digits are drawn once per popup, so a retry after a wrong attempt asks for the same
    // three. Each draw is independent, and a digit may repeat.
    for (int& digit : _answer) {
        digit = ZelkUtil::random_int(10);
    }
    _reason = std::move(reason);
    return ZelkPopupScene::init();
}

void PopupKidsLock::setAnswer(const std::array<int, kDigits>& digits) {
    for (int i = 0; i < kDigits; ++i) {
        // A digit outside 0 to 9 becomes 0, so {4, 12, -1} is stored as {4, 0, 0}.
        _answer[i] = digits[i] >= 0 && digits[i] <= 9 ? digits[i] : 0;
    }
    // Before onEnter there is no question holder and storing the digits is enough. Later the
    // question must be redrawn, which also throws away a half-entered attempt but leaves _failures
    // as it is.
    if (_questionHolder != nullptr) {
        refreshLayout();
    }
}

void PopupKidsLock::onEnter() {
    ZelkPopupScene::onEnter();
    if (glanport::Renderer* renderer = glanport::Director::getInstance()->getRenderer()) {
        // Unused textures are dropped before the layout loads its own, so the old and the new need
        // not be held together.
        renderer->getTextureCache().removeUnusedTextures();
    }
    _layout = ZelkUtil::loadLayout(kLayoutFile, this);
    if (_layout == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s; the gate shows only its backdrop",
                      kLayoutFile);
    }
    // The question is filled in before present adds the layout to the popup, so it is complete
    // when the entrance starts.
    refreshLayout();
    PopupEntrance::present(this, _layout, kBackdropColor, kBackdropColor.a);
}

void PopupKidsLock::onExit() {
    ZelkPopupScene::onExit();
    ZelkSoundManager::stopAllEffects();
}

glanport::SEL_MenuHandler PopupKidsLock::onResolveMenuItemSelector(glanport::Ref* target,
                                                                   const std::string& selectorName) {
    // The handlers returned below are members of this class cast to the engine's general handler
    // type, so they may be called on a PopupKidsLock only. Refusing other targets keeps to that.
    if (target != this) {
        return nullptr;
    }
    if (selectorName == kSelectorClose) {
        return static_cast<glanport::SEL_MenuHandler>(&PopupKidsLock::onClickCloseBtn);
    }
    if (selectorName == kSelectorNum) {
        return static_cast<glanport::SEL_MenuHandler>(&PopupKidsLock::onClickNum);
    }
    return nullptr;
}

// Falls back on an empty sprite when the picture cannot be loaded, so callers add the result
// without a null check and a lost picture does not stop the gate.
glanport::Sprite* PopupKidsLock::pictureOrEmpty(const std::string& file) {
    glanport::Sprite* sprite = glanport::Sprite::create(file);
    if (sprite == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot show %s", file.c_str());
        sprite = glanport::Sprite::create();
    }
    return sprite;
}

// Starts an attempt: looks the nodes up again, clears the entered numerals and rebuilds the
// question from _answer. _failures is left alone, since the count has to survive from one attempt
// to the next.
void PopupKidsLock::refreshLayout() {
    for (int i = 0; i < kDigits; ++i) {
        _inputs[i] = ZelkUtil::findFirstChildByTag(_layout, kInputTags[i], true);
    }
    _questionHolder = ZelkUtil::findFirstChildByTag(_layout, kQuestionHolderTag, true);
    _allCorrect = true;
    // Going back to 0 also reopens onClickNum, which ignores taps while three digits stand
    // entered.
    _inputPos = 0;
    for (glanport::Node* slot : _inputs) {
        if (slot != nullptr) {
            slot->removeAllChildren();
        }
    }
    if (_questionHolder == nullptr) {
        return;
    }
    _questionHolder->removeAllChildren();
    // Commas go between the words, so 4, 0, 7 makes five pictures: 4, comma, 0, comma, 7.
    std::vector<glanport::Sprite*> pictures;
    for (int i = 0; i < kDigits; ++i) {
        if (i > 0) {
            pictures.push_back(pictureOrEmpty(kCommaPicture));
        }
        pictures.push_back(pictureOrEmpty(numbered(kWordPictureFormat, _answer[i])));
    }
    glanport::Node* row = makeQuestionRow(pictures);
    row->setPosition(0, 0);
    _questionHolder->addChild(row);
}

glanport::Node* PopupKidsLock::makeQuestionRow(const std::vector<glanport::Sprite*>& pictures) {
    float total = 0;
    for (glanport::Sprite* picture : pictures) {
        // Widths 40.6, 10.5 and 30.2 run to 40, 50 and 80. The placing loop below must cut in the
        // same way, or the last picture would not end at the container's edge.
        total = std::floor(total + picture->getContentSize().width);
    }
    glanport::Node* row = glanport::Node::create();
    row->setContentSize(glanport::Size(total, 0));
    row->setAnchorPoint(glanport::Vec2(0.5f, 0.5f));
    float x = 0;
    for (glanport::Sprite* picture : pictures) {
        // With the anchor at the left edge and half height, x is where the picture begins and y =
        // 0 is its middle line, which suits a row of height 0.
        picture->setAnchorPoint(glanport::Vec2(0, 0.5f));
        picture->setPosition(x, 0);
        row->addChild(picture);
        x = std::floor(x + picture->getContentSize().width);
    }
    return row;
}

void PopupKidsLock::onClickNum(glanport::Ref* sender) {
    // Numerals are entered quickly one after another, so they do not ask the double-click guard.
    if (_inputPos >= kDigits || _ended) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    auto* button = dynamic_cast<glanport::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    // The node's integer tag is the numeral it stands for; the layout has to set it.
    const int digit = button->getTag();
    // One wrong digit keeps the flag false for the rest of the attempt. With the answer 4, 0, 7
    // the entry 4, 1, 7 gives true, false, false, and the player learns of it after the third
    // digit.
    _allCorrect = _allCorrect && digit == _answer[_inputPos];
    if (glanport::Node* slot = _inputs[_inputPos]) {
        slot->addChild(pictureOrEmpty(numbered(kNumeralPictureFormat, digit)));
    }
    ++_inputPos;
    if (_inputPos == kDigits) {
        judgeAttempt();
    }
}

void PopupKidsLock::judgeAttempt() {
    // The actions run on the layout, so the popup's removal (with clean-up) stops them.
    glanport::Node* stage = _layout != nullptr ? _layout : this;
    if (_allCorrect) {
        // The delay leaves the third numeral on view for 0.3 s before the popup closes.
        stage->runAction(glanport::Sequence::create(glanport::DelayTime::create(kSuccessDelay),
                                                    glanport::CallFunc::create([this] { onSuccess(); })));
        return;
    }
    glanport::CallFunc* followUp = nullptr;
    // With kRetries = 2 the first wrong attempt takes _failures from 0 to 1 and the second from 1
    // to 2, both with a new attempt to follow; the third finds 2 and fails the gate.
    if (_failures < kRetries) {
        ++_failures;
        followUp = glanport::CallFunc::create([this] { refreshLayout(); });
    } else {
        followUp = glanport::CallFunc::create([this] { onFailed(); });
    }
    const float fullStep = 2 * kShakeHalfStep;
    const float fullSeconds = 2 * kShakeHalfSeconds;
    // The follow-up stands last, so the wrong numerals stay visible during the shake and are
    // cleared once the moves have cancelled out: -10, three times +20 and -20, then +10.
    stage->runAction(glanport::Sequence::create(
        glanport::MoveBy::create(kShakeHalfSeconds, glanport::Vec2(-kShakeHalfStep, 0)),
        glanport::Repeat::create(
            glanport::Sequence::create(glanport::MoveBy::create(fullSeconds, glanport::Vec2(fullStep, 0)),
                                       glanport::MoveBy::create(fullSeconds, glanport::Vec2(-fullStep, 0))),
            kShakeCrossings),
        glanport::MoveBy::create(kShakeHalfSeconds, glanport::Vec2(kShakeHalfStep, 0)), followUp));
}

void PopupKidsLock::onClickCloseBtn(glanport::Ref* sender) {
    // The Back key passes a null sender and so closes without the button sound.
    if (sender != nullptr) {
        ZelkSoundManager::playEffect(kButtonSound);
    }
    // Without a parent the popup is not on show, and there is nothing to cancel.
    if (getParent() != nullptr) {
        onCancel();
    }
}

void PopupKidsLock::keyBackClicked() {
    onClickCloseBtn(nullptr);
}

void PopupKidsLock::onCancel() {
    end(false);
}

// Reports the same false as onCancel, so the handler cannot tell a failed gate from a closed one.
void PopupKidsLock::onFailed() {
    end(false);
}

void PopupKidsLock::onSuccess() {
    end(true);
}

void PopupKidsLock::end(bool passed) {
    // A second close, Back or answer before the scheduled removal has run must not answer again.
    if (_ended) {
        return;
    }
    _ended = true;
    // The handler may drop the last reference the scene holds.
    const glanport::RetainPtr<PopupKidsLock> keep(this);
    // _handler and _reason are read after the popup has closed, so the reference held above has to
    // last to the end of this method.
    closePopup();
    _handler->onKidsLockProxy_OnKidsLockResult(passed, _reason);
}

void PopupKidsLock::closePopup() {
    ZelkPopupScene::closePopup();
}
