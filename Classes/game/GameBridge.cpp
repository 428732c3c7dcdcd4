/*
 * Runs a four-question word game in which right answers build a bridge box by box. A question is a
 * chain of timed actions and timeline callbacks: initWords picks the words, showQuestion and
 * showBox present them, onTouchEvent judges the tap, and the right box passes through
 * moveSuccessBox, moveFailBox and moveCharacter to resetGame, which starts the next question or
 * the ending. _questionNumber selects both the words and the gap, so it moves on only in
 * resetGame, after the jump. _boxesReady is the gate for answers: showBox opens it and a right tap
 * closes it. Leaving the scene cuts the chain through stopEverything.
 */
#include "Classes/game/GameBridge.h"

#include "Classes/app/LocalUtil.h"
#include "Classes/app/UserDataManager.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/input/Touch.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "GameBridge";

// Word numbers 0..23, four per family in the order of the sub-indices.
constexpr const char* kWords =
    "tap|cap|lap|clap|met|vet|pet|wet|pop|hop|stop|top|bee|knee|tree|see|fish|swish|push|dish|mouth|teeth|"
    "thumb|"
    "thigh";
// Indexed by sub-index, like kLessonNumbers, so both lists and the groups of four in kWords must
// keep the same order.
constexpr const char* kFamilies = "ap|et|op|ee|sh|th";
// The lesson of each sub-index, as the game base's table for this kind has it.
constexpr const char* kLessonNumbers = "2|7|12|17|19|23";
// "teeth" ends in the "th" family's sound but its "ee" would make it a right answer in the "ee" lesson.
constexpr int kWordTeeth = 21;
constexpr int kSubIndexEe = 3;
// "thumb" and "thigh" start with "th"; their bubble shows the family before the blank.
constexpr int kFirstWordWithFamilyFirst = 22;

constexpr const char* kFieldFile = "game/02/ui.ccbi";
constexpr const char* kQuestionPictureFormat = "game/02/q_%i.png";
// File numbers start at 1 while slots and word numbers start at 0: slot 0 loads box_01.ccbi, and
// word 12 ("bee") shows w_13.png.
constexpr const char* kBoxFileFormat = "game/02/box_%02d.ccbi";
constexpr const char* kWordPictureFormat = "game/02/w_%02d.png";
constexpr const char* kLandingEffectFile = "game/01/effect_pang_mov.ccbi";
constexpr const char* kCostumeFileFormat = "character/c_%s.ccbi";
constexpr const char* kMusic = "sound/bridge/bgm_game2.mp3";
constexpr const char* kWhistleSound = "sound/bridge/whistle.mp3";
constexpr const char* kPopSound = "sound/bridge/pop.mp3";
constexpr const char* kBoxSound = "sound/bridge/box.mp3";
constexpr const char* kTreasureSound = "sound/bridge/pop1.mp3";
constexpr const char* kVoiceFormat = "sound/bridge/%s.mp3";
constexpr const char* kSpeechFormat = "sound/bridge/word/%02d_%s/%s.mp3";

constexpr const char* kTagBox = "box";
// Names a box by its slot, so that getBox can look it up among the children of _boxLayer.
constexpr const char* kTagBoxSlotFormat = "ccbBox%i";
constexpr const char* kTagCharacter = "ccbCharacter";

// Bubble beside the character's head; raised once the character stands on the bridge's boxes.
constexpr Vec2 kQuestionOffset{122, 57};
constexpr float kQuestionRaise = 30;
constexpr float kBridgeStep = 158;
constexpr Vec2 kIslandPosition{321, 139};
constexpr float kBoxBob = 9;
constexpr float kBridgeBoxScale = 0.765f;
// The costume's 300 x 460 frame standing in the holder's 130 x 200 body.
constexpr float kCostumeScale = 0.42f;

// Gaps lie 158 apart on one level: question 0 gives (-250, -65) and question 3 gives (224, -65).
Vec2 gapPosition(int question) {
    return Vec2(question * kBridgeStep - 250, -65);
}

// Uses the same step as gapPosition, 5 further left and 110 higher, so the character ends up
// standing on the box of that question.
Vec2 characterPositionOnGap(int question) {
    return Vec2(question * kBridgeStep - 255, 45);
}

// Wraps a step as an action, so that it can take its place in a Sequence or run when a timeline
// ends.
glanport::FiniteTimeAction* call(std::function<void()> step) {
    return glanport::CallFunc::create(std::move(step));
}

// The standard shuffle, repeated as often as the game asks.
void shuffleTimes(std::vector<int>& values, int times) {
    for (int i = 0; i < times; ++i) {
        LocalUtil::shuffle(values.data(), static_cast<int>(values.size()));
    }
}

int shuffleRepeats() {
    return 5 + ZelkUtil::random_int(5);
}

// Gives an empty string for an index outside the list, which lets callers such as wordName pass
// any number.
std::string listItem(const char* list, int index) {
    const std::vector<std::string> items = strutil::split(list, "|");
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : "";
}

}  // namespace

GameBridge* GameBridge::create(int subIndex) {
    return initialisedOrNull(new GameBridge(), subIndex);
}

// --- words
// ---------------------------------------------------------------------------------------------------

std::string GameBridge::wordName(int word) {
    return listItem(kWords, word);
}

// The range check must come before the division: -1 / 4 is 0 in C++, so without it word -1 would
// count as a word of family 0.
bool GameBridge::belongsToFamily(int word, int subIndex) {
    return word >= 0 && word < kWordCount && word / kWordsPerFamily == subIndex;
}

// Sub-indices 0 to 5 use pictures 1 to 6. In the last family "mouth" and "teeth" give 5 + 1 = 6,
// while "thumb" and "thigh" give 5 + 2 = 7.
int GameBridge::questionPictureNumber(int subIndex, int word) {
    return word >= kFirstWordWithFamilyFirst ? subIndex + 2 : subIndex + 1;
}

std::string GameBridge::familyName() const {
    return listItem(kFamilies, _subIndex);
}

// Builds the folder from lesson and family: sub-index 3 with "bee" gives
// sound/bridge/word/17_ee/bee.mp3. Passing the family itself as the text gives the speech of the
// family.
std::string GameBridge::speechPath(const std::string& text) const {
    const int lesson = strutil::parseString<int>(listItem(kLessonNumbers, _subIndex));
    return strutil::format(kSpeechFormat, lesson, familyName().c_str(), text.c_str());
}

// Splits the words into the four right ones and the wrong ones, 20 of them or 19 in the "ee"
// lesson. The shuffled order is then fixed for the whole game: initWords walks through both lists
// by question number and doesn't draw again.
void GameBridge::buildWordLists() {
    _familyWords.clear();
    _otherWords.clear();
    for (int w = 0; w < kWordCount; ++w) {
        if (w / kWordsPerFamily == _subIndex) {
            _familyWords.push_back(w);
        } else if (!(_subIndex == kSubIndexEe && w == kWordTeeth)) {
            _otherWords.push_back(w);
        }
    }
    shuffleTimes(_familyWords, shuffleRepeats());
    shuffleTimes(_otherWords, shuffleRepeats());
}

// --- building the play field
// ---------------------------------------------------------------------------------

bool GameBridge::initWithIndex(int subIndex) {
    // The order of the tests matters: the field is loaded only after initGame has accepted the
    // sub-index.
    if (!initGame({kTag, GameId{kKindBridge, subIndex}, kLessonCount, "no bridge game for sub-index"}) ||
        !loadPlayField(kFieldFile)) {
        return false;
    }
    // Has to be set before buildWordLists, which sorts the words by it.
    _subIndex = subIndex;
    Node* background = layoutChild(_playField, "spBG");
    _character = layoutChild(_playField, kTagCharacter);
    _treasure = layoutChild(_playField, "ccbTreasure");
    _guide = layoutChild(_playField, "ccbGuide");
    _question = layoutChild(_playField, "ccbQuestion");
    _boxLayer = layoutChild(_playField, "layerBox");
    _finishLayer = layoutChild(_playField, "layerFinish");
    _particleLayer = layoutChild(_playField, "layerParticle");
    // Later steps use these nodes without checking them, so a field that lacks one is refused
    // here. The cloud and sea layouts are decoration and are not part of the check.
    if (background == nullptr || _character == nullptr || _treasure == nullptr || _guide == nullptr ||
        _question == nullptr || _boxLayer == nullptr || _finishLayer == nullptr ||
        _particleLayer == nullptr) {
        return false;
    }
    fitPlayField(background);

    registerTouchableNode(_character);
    dressCharacter();
    _guide->setVisible(false);
    _question->setVisible(false);

    buildWordLists();

    playLayoutTimeline(layoutChild(_playField, "ccbCloud"), "normal", nullptr);
    for (int i = 0; i < 2; ++i) {
        playLayoutTimeline(layoutChild(_playField, strutil::format("ccbSea%i", i)), "normal", nullptr);
    }
    // Touches that hit no box and not the character still reach the game, for the touch effect.
    registerTouchableNode(background);
    setOnCompleteNode();
    return true;
}

// The character wears the child's costume and face, as on the home screen and the completion screen.
void GameBridge::dressCharacter() {
    UserDataManager* data = UserDataManager::it();
    const std::string file =
        strutil::format(kCostumeFileFormat, data->getImageName(data->getSelectedCostumeIdx()).c_str());
    Node* holder = layoutChild(_character, "layerCharacter");
    Node* costume = holder ? ZelkUtil::loadLayout(file, this) : nullptr;
    // A missing costume is logged but does not stop the game; the character's own node still moves
    // and plays its timelines.
    if (costume == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "the character has no costume %s", file.c_str());
        return;
    }
    // At 0.42 the 300 x 460 frame becomes 126 x 193.2, just inside the 130 x 200 body.
    costume->setScale(kCostumeScale);
    holder->addChild(costume);
    playLayoutTimeline(costume, "stop", nullptr);
    putFaceOn(costume, true);
}

// --- start of play
// -------------------------------------------------------------------------------------------

void GameBridge::onEnter() {
    GameBaseScene::onEnter();
    setOnCompleteSoundEffects();
}

void GameBridge::onEnterTransitionDidFinish() {
    GameBaseScene::onEnterTransitionDidFinish();
    ZelkSoundManager::playBackgroundMusic(kMusic);
    // The game proper hangs on this callback: the guide, and after it the first question, wait for
    // the end of the character's "start" timeline.
    playLayoutTimeline(_character, "start", call([this] { showGuide(); }));
    playLayoutTimeline(_treasure, "start", nullptr);
}

void GameBridge::showGuide() {
    playLayoutTimeline(_guide, "start", nullptr);
    // The first question follows after a fixed two seconds, whatever the length of the guide's
    // timeline.
    after(2.0f, [this] { initWords(); });
}

// --- a question
// ----------------------------------------------------------------------------------------------

void GameBridge::initWords() {
    // Prepares the words of the current question. Clearing the layer also drops boxes of the
    // previous question that are still playing their "end" timeline.
    _choices.clear();
    _boxLayer->removeAllChildren();
    const size_t q = static_cast<size_t>(_questionNumber);
    // Guards the indexing below. The last question, q = 3, reads other words 6 and 7 and so needs
    // 8 of them.
    if (_familyWords.size() < kWordsPerFamily || _otherWords.size() < 2 * q + 2) {
        glanport::log(glanport::LogPriority::Error, kTag, "not enough words for question %d",
                      _questionNumber);
        return;
    }
    // One right word and two wrong ones. Question q takes the wrong words 2q and 2q + 1, so
    // question 1 uses entries 2 and 3 and no wrong entry comes back within a game.
    _choices.push_back(_familyWords[q % kWordsPerFamily]);
    _choices.push_back(_otherWords[2 * q]);
    _choices.push_back(_otherWords[2 * q + 1]);
    // Without this shuffle the right word would sit in slot 0 every time. From here on the index
    // in _choices is the slot of the box.
    shuffleTimes(_choices, shuffleRepeats());
    showQuestion();
}

void GameBridge::showQuestion() {
    // Measured from where the character stands now, so the bubble follows it along the bridge. For
    // question 1 the character is at (-255, 45), which puts the bubble at (-133, 132) with the
    // raise.
    Vec2 at = _character->getPosition() + kQuestionOffset;
    if (_questionNumber > 0) {
        at.y += kQuestionRaise;
    }
    _question->setPosition(at);
    playLayoutTimeline(_question, "start", nullptr);
    // Must pick the same entry as initWords, or the bubble would show the blank for another word.
    const int right = _familyWords[static_cast<size_t>(_questionNumber % kWordsPerFamily)];
    setPicture(layoutChild(_question, "spWord"),
               strutil::format(kQuestionPictureFormat, questionPictureNumber(_subIndex, right)));
    // The whistle comes first; one second later the family is spoken and the boxes appear in the
    // same step. Taps get no answer until then, because _boxesReady is still false.
    runAction(glanport::Sequence::create(call([this] { playSoundWhistle(); }),
                                         glanport::DelayTime::create(1.0f),
                                         call([this] { playSoundQuestion(); }), call([this] { showBox(); })));
}

void GameBridge::playSoundWhistle() {
    playEffect(kWhistleSound);
}

void GameBridge::playSoundQuestion() {
    playEffect(speechPath(familyName()));
}

void GameBridge::showBox() {
    for (int i = 0; i < kBoxCount; ++i) {
        const std::string file = strutil::format(kBoxFileFormat, i + 1);
        Node* box = ZelkUtil::loadLayout(file, this);
        if (box == nullptr) {
            glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", file.c_str());
            continue;
        }
        // Slots stand 248 apart with the middle one 13 higher: (-256, -277), (-8, -264) and (240,
        // -277).
        box->setPosition(i * 248.0f - 256, (i % 2) * 13.0f - 277);
        // The tag is the slot number. onTouchEvent uses it as the index into _choices, and boxMove
        // uses it to stagger the lights.
        box->setTag(i);
        setPicture(layoutChild(box, "spWord"),
                   strutil::format(kWordPictureFormat, _choices[static_cast<size_t>(i)] + 1));
        box->addTagStr(strutil::format(kTagBoxSlotFormat, i));
        box->addTagStr(kTagBox);
        _boxLayer->addChild(box);
        playLayoutTimeline(box, "start", call([this, box] { boxMove(box); }));
        registerTouchableNode(box);
    }
    // Set once the boxes are placed, without waiting for their "start" timelines, so a quick tap
    // already counts.
    _boxesReady = true;
}

// Bobs the box up and down by 9 in a two-second cycle and then calls itself for the next one. The
// cycle lives in the box's own actions, so stopAllActions on the box ends it.
void GameBridge::boxMove(Node* box) {
    box->runAction(glanport::Sequence::create(glanport::MoveBy::create(1.0f, Vec2(0, kBoxBob)),
                                              glanport::MoveBy::create(1.0f, Vec2(0, -kBoxBob)),
                                              call([this, box] { boxMove(box); })));
    Node* light = ZelkUtil::findFirstChildByTag(box, "ccbLight", false);
    // The lights start 0, 0.1 and 0.2 seconds into the cycle for slots 0, 1 and 2, which makes a
    // wave from left to right.
    box->runAction(glanport::Sequence::create(glanport::DelayTime::create(box->getTag() * 0.1f),
                                              call([this, light] { boxLightUp(light); })));
}

void GameBridge::boxLightUp(Node* light) {
    playLayoutTimeline(light, "light", nullptr);
}

// Searches _boxLayer alone, so the right box is no longer found once moveSuccessBox has put it in
// _finishLayer, though it keeps its slot tag.
Node* GameBridge::getBox(int slot) const {
    return _boxLayer
               ? ZelkUtil::findFirstChildByTag(_boxLayer, strutil::format(kTagBoxSlotFormat, slot), false)
               : nullptr;
}

// --- touches
// -------------------------------------------------------------------------------------------------

void GameBridge::onTouchEvent(Node* node, glanport::Touch* touch, int phase) {
    if (phase != TouchPhase::Began) {
        return;
    }
    const Vec2 location = _playField->convertTouchToNodeSpace(touch);
    // While a question is being set up or an answer is being played out, a tap gives the touch
    // effect and nothing else.
    if (!_boxesReady) {
        showTouchEffect(location);
        return;
    }
    if (node->hasTagStr(kTagBox)) {
        const int slot = node->getTag();
        if (slot < 0 || slot >= static_cast<int>(_choices.size())) {
            glanport::log(glanport::LogPriority::Error, kTag, "a box of no slot (%d) was tapped", slot);
            return;
        }
        const int word = _choices[static_cast<size_t>(slot)];
        // A wrong box leaves _boxesReady and the other boxes as they are, so the child can go on
        // trying without limit.
        if (!belongsToFamily(word, _subIndex)) {
            playLayoutTimeline(node, "x", nullptr);
            playWrongVoice();
            return;
        }
        // Closed before the answer plays out, so a second tap can't start another flight for the
        // same question.
        _boxesReady = false;
        for (int i = 0; i < kBoxCount; ++i) {
            Node* box = getBox(i);
            if (box == nullptr) {
                continue;
            }
            // Ends the endless bobbing of boxMove, which would otherwise pull against the flight
            // to the bridge.
            box->stopAllActions();
            if (box != node) {
                playLayoutTimeline(box, "stop", nullptr);
                continue;
            }
            playLayoutTimeline(_question, "o", nullptr);
            playLayoutTimeline(box, "o", call([this, box] { moveSuccessBox(box); }));
            // The box stays touchable on the bridge. With this tag still on it, a tap during a
            // later question would be judged by its old slot against the new _choices.
            box->removeTagStr(kTagBox);
            // playSoundWord reads this, now and again after the jump, so it must be set before the
            // call.
            _currentWord = word;
            playSoundWord();
        }
    } else if (node->hasTagStr(kTagCharacter)) {
        // Tapping the character replays the bubble's opening timeline as a reminder of the
        // question.
        playLayoutTimeline(_question, "start", nullptr);
        playLayoutTimeline(_character, "touch", nullptr);
    } else {
        showTouchEffect(location);
    }
}

void GameBridge::playWrongVoice() {
    const float r = ZelkUtil::random(1.0f);
    // Picks by thresholds at 0.3 and 0.6: a draw of 0.45 plays "uum", and one of 0.6 or more plays
    // "keepgoing".
    const char* voice = r < 0.3f ? "tryagain" : (r < 0.6f ? "uum" : "keepgoing");
    playEffect(strutil::format(kVoiceFormat, voice));
}

// --- the right box flies into the bridge
// ---------------------------------------------------------------------

void GameBridge::moveSuccessBox(Node* box) {
    // Holds the box while it has no parent; removal from _boxLayer gives up the layer's reference
    // before _finishLayer takes its own.
    const glanport::RetainPtr<Node> keep(box);
    box->removeFromParentAndCleanup(false);
    _finishLayer->addChild(box);
    playEffect(kPopSound);
    auto* fly = glanport::Sequence::create(
        glanport::DelayTime::create(0.1f),
        glanport::EaseIn::create(glanport::MoveTo::create(0.3f, gapPosition(_questionNumber)), 2.0f));
    // The flight takes 0.1 + 0.3 seconds and the shrinking 0.5, so the box counts as landed after
    // half a second, when the longer of the two ends.
    box->runAction(glanport::Sequence::create(
        glanport::Spawn::create(fly, glanport::ScaleTo::create(0.5f, kBridgeBoxScale)),
        call([this, box] { moveFailBox(box); })));
    playLayoutTimeline(_question, "end", nullptr);
}

// The right box has landed in its gap; the others sink away.
void GameBridge::moveFailBox(Node* box) {
    playEffect(kBoxSound);
    playLayoutTimeline(box, "stop", nullptr);
    playLayoutTimeline(ZelkUtil::findFirstChildByTag(box, "ccbLight", false), "normal", nullptr);
    // Works on a copy of the list, because RemoveSelf takes boxes out of the layer. The right box
    // has already moved to _finishLayer, so the ones left here are wrong answers.
    const glanport::RefVector<Node*> floating = _boxLayer->getChildren();
    for (Node* other : floating) {
        playLayoutTimeline(other, "end", glanport::RemoveSelf::create());
    }
    moveCharacter();
}

// Starts the 0.4 second move and the "jump" timeline together. The word is spoken for the second
// time after 1.1 seconds, while the end of the timeline, not of the move, leads on to resetGame.
void GameBridge::moveCharacter() {
    _character->runAction(
        glanport::Sequence::create(glanport::MoveTo::create(0.4f, characterPositionOnGap(_questionNumber)),
                                   glanport::DelayTime::create(0.7f), call([this] { playSoundWord(); })));
    playLayoutTimeline(_character, "jump", call([this] { resetGame(); }));
    if (Node* effect = ZelkUtil::loadLayout(kLandingEffectFile, this)) {
        effect->setPosition(gapPosition(_questionNumber));
        _playField->addChild(effect);
        playLayoutTimeline(effect, "Default Timeline", glanport::RemoveSelf::create());
    } else {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kLandingEffectFile);
    }
}

void GameBridge::playSoundWord() {
    playEffect(speechPath(wordName(_currentWord)));
}

void GameBridge::resetGame() {
    // Keeps the number of the question just answered: 0 to 2 lead to another question, and 3
    // starts the ending with _questionNumber left at 4.
    const int answered = _questionNumber++;
    if (answered < kQuestionCount - 1) {
        playLayoutTimeline(_character, "normal", nullptr);
        initWords();
        return;
    }
    _character->runAction(glanport::MoveTo::create(0.5f, kIslandPosition));
    playLayoutTimeline(_character, "jump", nullptr);
    _finishStep = 0;
    // Makes a new action for each place in the sequence. The four calls fall at 0.3, 1.0, 1.3 and
    // 2.0 seconds.
    const auto step = [this] { return call([this] { finishGameAnimation(); }); };
    _playField->runAction(glanport::Sequence::create(
        {glanport::DelayTime::create(0.3f), step(), glanport::DelayTime::create(0.7f), step(),
         glanport::DelayTime::create(0.3f), step(), glanport::DelayTime::create(0.7f), step()}));
}

// Plays one stage of the ending per call and counts on by itself, so the stages depend on the
// order of calls and on resetGame having set _finishStep to 0.
void GameBridge::finishGameAnimation() {
    switch (_finishStep++) {
        case 0:
            playLayoutTimeline(_guide, "end", nullptr);
            break;
        case 1:
            playLayoutTimeline(_treasure, "end", nullptr);
            playEffect(kTreasureSound);
            break;
        case 2:
            _particleLayer->setVisible(true);
            break;
        case 3:
            playLayoutTimeline(_character, "end", nullptr);
            // Reports the game as completed, last of all, after the treasure and the particles
            // have been shown.
            onComplete();
            break;
        default:
            break;
    }
}

// --- effects and leaving
// -------------------------------------------------------------------------------------

void GameBridge::after(float seconds, std::function<void()> step) {
    // The delay runs on the scene itself and not on the play field.
    runAction(glanport::Sequence::create(glanport::DelayTime::create(seconds), call(std::move(step))));
}

void GameBridge::onExitTransitionDidStart() {
    GameBaseScene::onExitTransitionDidStart();
    stopEverything();
}

// Whichever way the child leaves, the game's steps, timelines and sounds end here, so the next scene hears
// nothing of this one and nothing keeps this scene alive.
void GameBridge::stopEverything() {
    unscheduleAllSelectors();
    stopActionsBelow(this);
    stopGameEffects();
}
