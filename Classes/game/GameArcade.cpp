/*
 * Runs the rounds as a chain of timelines and delays whose ends call the next step. Setup checks
 * the nodes and shuffles the lesson's four words, and the end of the entering transition starts
 * the first round. A round goes from startGame through playStartWord to initUI, which opens the
 * buttons; a right press leads through the hit effect to showStar, which starts the next round or
 * finishes. _ready tells whether a press counts as an answer, and _position picks both the current
 * word and the star to award.
 */
#include "Classes/game/GameArcade.h"

#include <algorithm>

#include "Classes/app/LocalUtil.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkString.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "GameArcade";

// Four words per sub-index, numbered 0..23 in this order.
constexpr const char* kWordList =
    "cat|mat|hat|pat|hen|den|pen|ten|bin|pin|tin|fin|fun|run|sun|bun|clock|duck|lock|rock|white|whale|wheel|"
    "whistle";
constexpr const char* kLessonList = "1|6|9|15|21|24";
// "tin" is never offered beside "bin": the picture of a bin would fit both.
constexpr int kWordBin = 8;
// These are "pin", "fin" and "bin" itself, so the right answer is already among them.
constexpr int kBinChoices[GameArcade::kButtonCount] = {9, 11, 8};

constexpr const char* kFieldFile = "game/01/ui.ccbi";
constexpr const char* kPictureFormat = "game/01/i_%02d.png";
// Numbered by sub-index, unlike the picture, which is numbered by word: word 8 of sub-index 2
// shows i_09.png over i_03_bg.png.
constexpr const char* kPictureBackgroundFormat = "game/01/i_%02d_bg.png";
constexpr const char* kButtonWordFormat = "game/01/w_%02d.png";
constexpr const char* kHitEffectFile = "game/01/effect_pang_mov.ccbi";
constexpr const char* kMusic = "sound/arcade/bgm_game1.mp3";
constexpr const char* kRobotSound = "sound/arcade/robot.mp3";
constexpr const char* kRightSound = "sound/arcade/right.mp3";
constexpr const char* kWrongSound = "sound/arcade/wrong.mp3";
constexpr const char* kStarSound = "sound/arcade/star.mp3";
constexpr const char* kFinishSound = "sound/arcade/dingx4.mp3";
constexpr const char* kSpeechFormat = "sound/arcade/word/%02d/%s.mp3";

constexpr const char* kTagBackground = "spBG";
constexpr const char* kTagSleep = "ccbZZZ";
constexpr const char* kTagImage = "ccbImage";
constexpr const char* kTagPicture = "spImage";
constexpr const char* kTagPictureBackground = "spBGImage";
constexpr const char* kTagFrame = "ccbFrame";
constexpr const char* kButtonTagFormat = "ccbBtn%i";
constexpr const char* kTagButtonWord = "spWord";
constexpr const char* kTagTouchArea = "toucharea";
constexpr const char* kStarTagFormat = "ccbStar%i";
constexpr const char* kTagStarLayer = "layerStar";
constexpr const char* kUserWord = "wordidx";

constexpr float kWordDelaySeconds = 0.5f;
constexpr float kRightWordDelaySeconds = 0.5f;
constexpr float kWrongWordDelaySeconds = 0.3f;
constexpr float kStarSoundDelaySeconds = 0.75f;
constexpr Vec2 kHitEffectOffset{1, -8};

// The list is split on the first call and kept, so the reference stays valid for later callers.
const std::vector<std::string>& words() {
    static const std::vector<std::string> list = strutil::split(kWordList, "|");
    return list;
}

// The standard random shuffle, done `times` times over.
void shuffle(std::vector<int>& values, int times) {
    for (int i = 0; i < times; ++i) {
        LocalUtil::shuffle(values.data(), static_cast<int>(values.size()));
    }
}

glanport::FiniteTimeAction* call(std::function<void()> step) {
    return glanport::CallFunc::create(std::move(step));
}

}  // namespace

// --- words and paths
// -----------------------------------------------------------------------------------------

std::string GameArcade::wordOf(int wordNumber) {
    // The empty text for a number out of range is what playSoundWord tests before it builds a
    // path.
    if (wordNumber < 0 || wordNumber >= static_cast<int>(words().size())) {
        return std::string();
    }
    return words()[static_cast<size_t>(wordNumber)];
}

// Sub-index 2 gives lesson 9. Outside the list the result is 0, which is not one of the lessons.
int GameArcade::lessonOf(int subIndex) {
    const std::vector<std::string> lessons = strutil::split(kLessonList, "|");
    if (subIndex < 0 || subIndex >= static_cast<int>(lessons.size())) {
        return 0;
    }
    return strutil::parseString<int>(lessons[static_cast<size_t>(subIndex)]);
}

std::string GameArcade::picturePath(int wordNumber) {
    // Word numbers start at 0 but file numbers at 1, so word 0 is i_01.png.
    return strutil::format(kPictureFormat, wordNumber + 1);
}

std::string GameArcade::buttonWordPath(int wordNumber) {
    return strutil::format(kButtonWordFormat, wordNumber + 1);
}

// Sub-index 1 with word 5 gives sound/arcade/word/06/den.mp3: the folder is the lesson number, not
// the sub-index.
std::string GameArcade::speechPath(int subIndex, int wordNumber) {
    return strutil::format(kSpeechFormat, lessonOf(subIndex), wordOf(wordNumber).c_str());
}

// --- building
// ------------------------------------------------------------------------------------------------

GameArcade* GameArcade::create(int subIndex) {
    return initialisedOrNull(new GameArcade(), subIndex);
}

bool GameArcade::initWithIndex(int subIndex) {
    // The order matters: the play field is loaded only once initGame has accepted the sub-index.
    if (!initGame({kTag, GameId{kKindArcade, subIndex}, kSubIndexCount, "no arcade game of sub-index"}) ||
        !loadPlayField(kFieldFile)) {
        return false;
    }
    _subIndex = subIndex;
    Node* background = layoutChild(_playField, kTagBackground);
    _image = layoutChild(_playField, kTagImage);
    _frame = layoutChild(_playField, kTagFrame);
    _sleep = layoutChild(_playField, kTagSleep);
    _starLayer = layoutChild(_playField, kTagStarLayer);
    for (int i = 0; i < kButtonCount; ++i) {
        _buttons.push_back(layoutChild(_playField, strutil::format(kButtonTagFormat, i)));
    }
    // The rest of the class uses these nodes without testing them again, so one that is absent
    // fails the setup. Stars and touch areas are not checked here; the code that looks them up
    // copes without them.
    if (background == nullptr || _image == nullptr || _frame == nullptr || _sleep == nullptr ||
        _starLayer == nullptr || std::count(_buttons.begin(), _buttons.end(), nullptr) > 0) {
        return false;
    }
    fitPlayField(background);

    // Each sub-index owns four consecutive numbers: sub-index 2 gives 8, 9, 10 and 11, which are
    // bin, pin, tin and fin.
    for (int k = 0; k < kWordsPerGame; ++k) {
        _wordOrder.push_back(kWordsPerGame * subIndex + k);
    }
    shuffle(_wordOrder, 3 + ZelkUtil::random_int(4));

    // Puts the field in its sleeping state, which lasts until startGame runs after the entering
    // transition.
    resetGame();
    // Touches beside the buttons still reach the game, for the touch effect.
    registerTouchableNode(background);
    setOnCompleteNode();
    return true;
}

int GameArcade::getCurrentWord() const {
    // _position becomes 4 after the last star, one past the end of the order, and then there is no
    // current word.
    if (_position < 0 || _position >= static_cast<int>(_wordOrder.size())) {
        return -1;
    }
    return _wordOrder[static_cast<size_t>(_position)];
}

Node* GameArcade::getButton(int i) const {
    return i >= 0 && i < static_cast<int>(_buttons.size()) ? _buttons[static_cast<size_t>(i)] : nullptr;
}

Node* GameArcade::getTouchArea(int i) const {
    // The area's tag carries its button's number, so the search goes by tag and not by the place
    // in the list.
    for (Node* area : _touchAreas) {
        if (area->getTag() == i) {
            return area;
        }
    }
    return nullptr;
}

int GameArcade::wordOfButton(Node* button) {
    // The cast also gives null when the button holds no object or one of another type, and all
    // these cases end as -1.
    auto* text = button ? dynamic_cast<ZelkString*>(button->getUserObject(kUserWord)) : nullptr;
    return text ? strutil::parseString<int>(text->getString()) : -1;
}

bool GameArcade::isRepeatScheduled() const {
    return isScheduled(schedule_selector(GameArcade::playRightWordAuto));
}

// --- entering and leaving
// ------------------------------------------------------------------------------------

void GameArcade::onEnter() {
    GameBaseScene::onEnter();
    setOnCompleteSoundEffects();
}

void GameArcade::onEnterTransitionDidFinish() {
    GameBaseScene::onEnterTransitionDidFinish();
    ZelkSoundManager::playBackgroundMusic(kMusic);
    std::vector<Node*> areas;
    ZelkUtil::findAllChildsByTag(_playField, kTagTouchArea, areas);
    // Without this, a second entrance would find the list already full and keep the old pointers.
    _touchAreas.clear();
    for (Node* area : areas) {
        if (static_cast<int>(_touchAreas.size()) == kButtonCount) {
            break;
        }
        registerTouchableNode(area);
        _touchAreas.push_back(area);
    }
    if (static_cast<int>(_touchAreas.size()) < kButtonCount) {
        glanport::log(glanport::LogPriority::Error, kTag, "the play field has %d touch areas of %d",
                      static_cast<int>(_touchAreas.size()), kButtonCount);
    }
    // With too few areas the game still starts, but a button without an area cannot be pressed.
    startGame();
}

void GameArcade::onExitTransitionDidStart() {
    stopPlay();
    GameBaseScene::onExitTransitionDidStart();
}

void GameArcade::onExit() {
    // Runs again here although the start of the leaving transition already did it, to catch
    // whatever was started in between.
    stopPlay();
    GameBaseScene::onExit();
    ZelkSoundManager::stopAllEffects();
}

void GameArcade::stopPlay() {
    // From here on a press only shows the touch effect and can no longer lead to a star.
    _ready = false;
    unschedule(schedule_selector(GameArcade::playRightWordAuto));
    if (_playField != nullptr) {
        stopActionsBelow(_playField);
    }
    stopGameEffects();
}

// --- one picture
// ---------------------------------------------------------------------------------------------

void GameArcade::resetGame() {
    _sleep->setVisible(true);
    playEffect(kRobotSound);
    playLayoutTimeline(_frame, "normal", nullptr);
    for (Node* button : _buttons) {
        playLayoutTimeline(button, "end", nullptr);
    }
    // The background depends only on the lesson, so it is the same picture in all four rounds.
    setPicture(layoutChild(_image, kTagPictureBackground),
               strutil::format(kPictureBackgroundFormat, _subIndex + 1));
}

// Needs _position to be on a word that is still to come; showStar calls this only while fewer than
// four are done.
void GameArcade::startGame() {
    _sleep->setVisible(false);
    playLayoutTimeline(_image, "start", call([this] { playStartWord(); }));
    setPicture(layoutChild(_image, kTagPicture), picturePath(getCurrentWord()));
}

void GameArcade::playStartWord() {
    playSoundWord(getCurrentWord());
    playLayoutTimeline(_image, "normal", nullptr);
    // The buttons come half a second after the word begins, so the child hears it before choosing.
    after(kWordDelaySeconds, &GameArcade::initUI);
}

// Returns three different words with the right one among them. For word 5 the others are 4, 6 and
// 7; if the shuffle gives 6, 4, 7, then 6 is dropped and 5 added, leaving 4, 7, 5 to be shuffled
// again.
std::vector<int> GameArcade::choicesFor(int word) const {
    std::vector<int> choices;
    if (word == kWordBin) {
        choices.assign(std::begin(kBinChoices), std::end(kBinChoices));
        shuffle(choices, 3 + ZelkUtil::random_int(4));
    } else {
        const int first = kWordsPerGame * _subIndex;
        for (int k = first; k < first + kWordsPerGame; ++k) {
            if (k != word) {
                choices.push_back(k);
            }
        }
        shuffle(choices, 3 + ZelkUtil::random_int(4));
        // After the shuffle the first entry is a random one, so the wrong word left out varies
        // from round to round.
        choices.erase(choices.begin());
        choices.push_back(word);
    }
    // Without this last shuffle the right word of the usual case would always be on the third
    // button.
    shuffle(choices, 5 + ZelkUtil::random_int(7));
    return choices;
}

void GameArcade::initUI() {
    const std::vector<int> choices = choicesFor(getCurrentWord());
    for (int i = 0; i < kButtonCount && i < static_cast<int>(choices.size()); ++i) {
        Node* button = _buttons[static_cast<size_t>(i)];
        const int word = choices[static_cast<size_t>(i)];
        // The number is stored as text on the button itself. wordOfButton reads it back both to
        // judge a press and to choose the speech file.
        button->setUserObject(kUserWord, ZelkString::create(strutil::format("%i", word)));
        playLayoutTimeline(button, "start", nullptr);
        setPicture(layoutChild(button, kTagButtonWord), buttonWordPath(word));
    }
    // Set after the loop, so that no press is judged while a button still carries the word of the
    // round before.
    _ready = true;
    schedule(schedule_selector(GameArcade::playRightWordAuto), kRepeatSeconds);
}

void GameArcade::playSoundWord(int word) {
    if (wordOf(word).empty()) {
        glanport::log(glanport::LogPriority::Error, kTag, "no word number %d to speak", word);
        return;
    }
    playEffect(speechPath(_subIndex, word));
}

void GameArcade::playRightWordAuto(float) {
    playSoundWord(getCurrentWord());
}

// --- pressing
// ------------------------------------------------------------------------------------------------

void GameArcade::onTouchEvent(Node* node, glanport::Touch* touch, int phase) {
    if (phase != TouchPhase::Began) {
        return;
    }
    const Vec2 location = _playField->convertTouchToNodeSpace(touch);
    // Covers presses on the background, presses before the buttons are open and presses after a
    // right answer: they get the effect but are not judged.
    if (!_ready || node == nullptr || !node->hasTagStr(kTagTouchArea)) {
        showTouchEffect(location);
        return;
    }
    Node* button = getButton(node->getTag());
    if (button == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "a touch area with no button %d", node->getTag());
        showTouchEffect(location);
        return;
    }
    // Stops the reminder before the answer is judged. After a wrong press playSoundWrong starts it
    // again; after a right one it stays off until the next initUI.
    unschedule(schedule_selector(GameArcade::playRightWordAuto));
    if (wordOfButton(button) == getCurrentWord()) {
        pressRight(node, button);
    } else {
        pressWrong(node, button);
    }
}

void GameArcade::pressRight(Node* touchArea, Node* button) {
    // Cleared before anything else, because a second press during the celebration would start
    // another showStar and move _position on twice.
    _ready = false;
    playLayoutTimeline(_image, "o", nullptr);
    for (Node* other : _buttons) {
        if (other != button) {
            playLayoutTimeline(other, "stop", nullptr);
            continue;
        }
        playLayoutTimeline(button, "o", nullptr);
        Node* effect = ZelkUtil::loadLayout(kHitEffectFile, this);
        if (effect == nullptr) {
            // Without the effect the star still comes, so the game goes on.
            glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kHitEffectFile);
            showStar(nullptr);
            continue;
        }
        effect->setPosition(button->getPosition() + kHitEffectOffset);
        _playField->addChild(effect);
        // The star waits for the end of the effect's timeline. The effect is passed along so that
        // showStar can remove it.
        playLayoutTimeline(effect, "Default Timeline", call([this, effect] { showStar(effect); }));
    }
    playLayoutTimeline(_frame, "o", nullptr);
    // The right sound comes first and the word half a second later. The word is read from the
    // button when that step runs, not at the press.
    touchArea->runAction(glanport::Sequence::create(
        call([this] { playSoundRight(); }), glanport::DelayTime::create(kRightWordDelaySeconds),
        call([this, button] { playEffect(getSoundWord(button)); })));
}

// _ready and _position are left alone, so the child can try another button at once for the same
// picture.
void GameArcade::pressWrong(Node* touchArea, Node* button) {
    playLayoutTimeline(button, "x", nullptr);
    touchArea->runAction(glanport::Sequence::create(
        call([this] { playSoundWrong(); }), glanport::DelayTime::create(kWrongWordDelaySeconds),
        call([this, button] { playEffect(getSoundWord(button)); })));
}

void GameArcade::playSoundRight() {
    playEffect(kRightSound);
}

void GameArcade::playSoundWrong() {
    playEffect(kWrongSound);
    // Begins a fresh wait, so the picture's word is repeated 4 s after the wrong sound and not at
    // the old rhythm.
    schedule(schedule_selector(GameArcade::playRightWordAuto), kRepeatSeconds);
}

// Speaks the word on the pressed button, so after a wrong press the child hears what was chosen,
// not the answer.
std::string GameArcade::getSoundWord(Node* button) const {
    return speechPath(_subIndex, wordOfButton(button));
}

// --- stars
// ---------------------------------------------------------------------------------------------------

void GameArcade::showStar(Node* effect) {
    if (effect != nullptr) {
        effect->removeFromParent();
    }
    Node* star = layoutChild(_playField, strutil::format(kStarTagFormat, _position));
    // The star is looked up before this step: the first right answer takes ccbStar0 and moves
    // _position to 1, the fourth takes ccbStar3 and moves it to 4.
    ++_position;
    if (star != nullptr) {
        // Holds the star while it has no parent. Without this reference, leaving the play field
        // could destroy it before the star layer takes it.
        const glanport::RetainPtr<Node> keep(star);
        star->removeFromParentAndCleanup(false);
        _starLayer->addChild(star);
    }
    // At 1, 2 or 3 another round follows once the star's timeline ends; at 4 the game finishes.
    if (_position >= kWordsPerGame) {
        playLayoutTimeline(star, "o", call([this] { checkFinish(); }));
    } else {
        playLayoutTimeline(star, "o", call([this] {
                               resetGame();
                               startGame();
                           }));
    }
    if (star == nullptr) {
        // A missing star must not stop the game: what its timeline would have done runs now.
        if (_position >= kWordsPerGame) {
            checkFinish();
        } else {
            resetGame();
            startGame();
        }
    }
    after(kStarSoundDelaySeconds, &GameArcade::playSoundStar);
}

void GameArcade::playSoundStar() {
    playEffect(kStarSound);
}

void GameArcade::checkFinish() {
    for (int i = 0; i < kWordsPerGame; ++i) {
        playLayoutTimeline(
            ZelkUtil::findFirstChildByTag(_playField, strutil::format(kStarTagFormat, i), false), "end",
            nullptr);
    }
    playEffect(kFinishSound);
    // Comes last, after the finish sound has been started, and is reached only from the fourth
    // star.
    onComplete();
}

// --- helpers
// -------------------------------------------------------------------------------------------------

void GameArcade::after(float seconds, void (GameArcade::*step)()) {
    // The wait is an action of the play field, not a scheduled timer, so unscheduling does not
    // cancel it; stopping that node's actions does.
    _playField->runAction(glanport::Sequence::create(glanport::DelayTime::create(seconds),
                                                     call([this, step] { (this->*step)(); })));
}
