/*
 * Runs a game of four turns in which objects rise from holes and the child taps the balloon whose
 * word belongs to the lesson's family. initBalloon builds and shuffles a turn's objects and
 * showObjs raises some of them; a right tap goes through checkTouchObj, checkObjs, showWord and
 * resetObj to resetBalloon, which starts the next turn or ends the game. Tags on the objects carry
 * their state: what they are, and whether a tap may still count. An object's number tag is its
 * index in _objects, so that list keeps its order during a turn. _ready blocks answers between a
 * right tap and the next turn.
 */
#include "Classes/game/GameMole.h"

#include <algorithm>

#include "Classes/app/LocalUtil.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"
#include "engine/layout/AnimationManager.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkString.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "GameMole";

// Word numbers 0..23, four per family.
constexpr const char* kWords[GameMole::kWordCount] = {
    "can", "van", "fan", "pan", "sad", "bad", "glad", "dad", "zip",  "ship",   "sip",   "tip",
    "fox", "box", "fox", "box", "zoo", "moo", "boo",  "too", "choo", "crunch", "munch", "chomp"};
constexpr const char* kFamilies[GameMole::kSubIndexCount] = {"an", "ad", "ip", "ox", "oo", "ch"};
// Lesson number of each sub-index, used in the speech folder names; the order must match
// kFamilies.
constexpr int kLessons[GameMole::kSubIndexCount] = {3, 5, 10, 13, 18, 22};

constexpr Vec2 kHoles[GameMole::kHoleCount] = {{-260, 27},   {0, 20},   {256, 26},
                                               {-295, -150}, {0, -154}, {289, -147}};
// The hole's front is drawn a little below the object that rises from it.
constexpr Vec2 kHoleFrontOffset = {-1, -89};

// "oo" words are the decoys of every other lesson; in the "oo" lesson itself "choo" would be a right answer.
constexpr int kSubIndexOo = 4;
constexpr int kWordChoo = 20;
// In the "ch" lesson the family stands at the end of "crunch" and "munch", at the start of the others.
constexpr int kSubIndexCh = 5;
constexpr int kWordCrunch = 21;
constexpr int kWordMunch = 22;

constexpr const char* kFieldFile = "game/03/ui.ccbi";
constexpr const char* kFamilyTextFormat = "game/03/game03_main_txt_%02d.png";
constexpr const char* kFamilyTextSecondFormat = "game/03/game03_main_txt_%02d_02.png";
constexpr const char* kHoleFrontFile = "game/03/game03_mask_3.png";
constexpr const char* kBalloonFiles[] = {"game/03/game03_balloon_b.ccbi", "game/03/game03_balloon_o.ccbi",
                                         "game/03/game03_balloon_p.ccbi", "game/03/game03_balloon_r.ccbi"};
constexpr int kBalloonKinds = static_cast<int>(sizeof(kBalloonFiles) / sizeof(kBalloonFiles[0]));
// Word pictures are numbered from 1, so word 0 ("can") has game03_txt_01.png.
constexpr const char* kBalloonWordFormat = "game/03/game03_txt_%02d.png";
constexpr const char* kShownWordFormat = "game/03/game03_txt2_%02d.png";
constexpr const char* kFigureFormat = "game/03/game03_bv_%i.ccbi";
// The touch effect shows above the rising objects.
constexpr int kTouchEffectZOrder = 10;

constexpr const char* kMusic = "sound/mole/bgm_game3.mp3";
constexpr const char* kRightSound = "sound/mole/right.mp3";
constexpr const char* kBoingSound = "sound/mole/boing.mp3";
constexpr const char* kGiggleSound = "sound/mole/hehe.mp3";
constexpr const char* kYikesSound = "sound/mole/yikes.mp3";
constexpr const char* kVoiceFormat = "sound/mole/%s.mp3";
constexpr const char* kSpeechFormat = "sound/mole/word/%02d_%s/%s.mp3";

// Timelines of the objects and the field's little layouts.
constexpr const char* kTimelineStop = "stop";
constexpr const char* kTimelineUp = "up";
constexpr const char* kTimelineNormal = "normal";
constexpr const char* kTimelinePop = "pop";
constexpr const char* kTimelineNo = "no";
constexpr const char* kTimelineHide = "hide";
constexpr const char* kTimelineLightRight = "o";

constexpr float kRightToWordSeconds = 1.0f;
constexpr float kWordFadeSeconds = 0.1f;
constexpr float kWordShownSeconds = 1.5f;
constexpr float kHideToNextTurnSeconds = 1.0f;

// Gives an empty string for a node without an animation manager. That equals no timeline name, so
// checkTouchObj refuses a tap on such a node.
std::string runningTimelineOf(const Node* node) {
    glanport::AnimationManager* manager = ZelkUtil::getAnimationManager(node);
    return manager ? manager->getRunningSequenceName() : std::string();
}

// The app's standard shuffle, run `times` times over the list.
void shuffleTimes(std::vector<int>& values, int times) {
    for (int i = 0; i < times; ++i) {
        LocalUtil::shuffle(values.data(), static_cast<int>(values.size()));
    }
}

glanport::FiniteTimeAction* call(std::function<void()> step) {
    return glanport::CallFunc::create(std::move(step));
}

}  // namespace

GameMole* GameMole::create(int subIndex) {
    return initialisedOrNull(new GameMole(), subIndex);
}

// Any number outside the list gives an empty string, including the -1 that checkTouchObj stores
// when a balloon carries no word.
std::string GameMole::wordOf(int word) {
    return word >= 0 && word < kWordCount ? kWords[word] : "";
}

Vec2 GameMole::holePosition(int hole) {
    return hole >= 0 && hole < kHoleCount ? kHoles[hole] : Vec2(0, 0);
}

int GameMole::getLessonNumber() const {
    return kLessons[_subIndex];
}

std::string GameMole::getFamily() const {
    return kFamilies[_subIndex];
}

// Sub-index 0 with "van" gives sound/mole/word/03_an/van.mp3. An empty text stands for the family
// itself and gives 03_an/an.mp3, which is how showObjs asks the question.
std::string GameMole::speechPath(const std::string& text) const {
    const std::string family = getFamily();
    return strutil::format(kSpeechFormat, getLessonNumber(), family.c_str(),
                           text.empty() ? family.c_str() : text.c_str());
}

// The pointers come in hole order and are borrowed: _objects holds the references and is emptied
// at the next turn and in onExit.
std::vector<Node*> GameMole::getObjects() const {
    std::vector<Node*> found;
    for (const auto& object : _objects) {
        found.push_back(object.get());
    }
    return found;
}

// --- building the play field
// ---------------------------------------------------------------------------------

bool GameMole::initWithIndex(int subIndex) {
    if (!initGame({kTag, GameId{kKindBalloon, subIndex}, kSubIndexCount, "no balloon game for sub-index"}) ||
        !loadPlayField(kFieldFile)) {
        return false;
    }
    // Set before the family picture and initWordLists, which both depend on it.
    _subIndex = subIndex;
    Node* background = layoutChild(_playField, "spBG");
    _familyText = layoutChild(_playField, "spWord");
    _light = layoutChild(_playField, "ccbLight");
    _star = layoutChild(_playField, "ccbStar");
    _holeLayer = layoutChild(_playField, "posObj");
    _objectLayer = layoutChild(_playField, "layerObj");
    // The light and the star are left out of this check, so a field without them still loads.
    if (background == nullptr || _familyText == nullptr || _holeLayer == nullptr || _objectLayer == nullptr) {
        return false;
    }
    fitPlayField(background);

    setFamilyPicture(strutil::format(kFamilyTextFormat, _subIndex + 1));
    // The "ch" lesson's family text depends on each turn's word, so it waits for the first turn.
    _familyText->setVisible(_subIndex != kSubIndexCh);
    playLayoutTimeline(_light, kTimelineNormal, nullptr);
    playLayoutTimeline(_star, "0", nullptr);

    for (int hole = 0; hole < kHoleCount; ++hole) {
        glanport::Sprite* front = glanport::Sprite::create(kHoleFrontFile);
        if (front == nullptr) {
            glanport::log(glanport::LogPriority::Error, kTag, "cannot show %s", kHoleFrontFile);
            continue;
        }
        front->setPosition(kHoles[hole] + kHoleFrontOffset);
        _holeLayer->addChild(front);
    }

    // Done once per game; the turns then walk through the shuffled lists with running counters.
    initWordLists();
    // Touches beside every balloon still reach the game, for the touch effect.
    registerTouchableNode(background);
    setOnCompleteNode();
    return true;
}

// Leaves four right words and 20 decoys, or 19 in the "oo" lesson, where "choo" goes into neither
// list.
void GameMole::initWordLists() {
    _rightWords.clear();
    _decoys.clear();
    for (int w = 0; w < kWordCount; ++w) {
        if (w / kWordsPerFamily == _subIndex) {
            _rightWords.push_back(w);
        } else if (!(_subIndex == kSubIndexOo && w == kWordChoo)) {
            _decoys.push_back(w);
        }
    }
    shuffleTimes(_rightWords, 5 + ZelkUtil::random_int(5));
    shuffleTimes(_decoys, 5 + ZelkUtil::random_int(5));
}

void GameMole::setFamilyPicture(const std::string& file) {
    // Remembers the file name as well as showing it.
    _familyPicture = file;
    setPicture(_familyText, file);
}

// --- start and end of play
// -----------------------------------------------------------------------------------

void GameMole::onEnter() {
    GameBaseScene::onEnter();
    setOnCompleteSoundEffects();
}

void GameMole::onEnterTransitionDidFinish() {
    GameBaseScene::onEnterTransitionDidFinish();
    ZelkSoundManager::playBackgroundMusic(kMusic);
    // The first turn waits for the end of the transition, so nothing rises or speaks while the
    // scene is still sliding in.
    initBalloon();
    _ready = true;
}

// Play stops as soon as the leaving transition starts, while the nodes still exist; onExit repeats
// this and then lets go of them.
void GameMole::onExitTransitionDidStart() {
    GameBaseScene::onExitTransitionDidStart();
    stopPlay();
}

void GameMole::onExit() {
    // Comes before the pointers are cleared, because stopPlay needs _playField to reach the
    // running actions.
    stopPlay();
    GameBaseScene::onExit();
    _objects.clear();
    // The null pointer also tells onTouchEvent to ignore touches that arrive after this.
    _playField = nullptr;
    _familyText = nullptr;
    _shownWord = nullptr;
    _light = nullptr;
    _star = nullptr;
    _holeLayer = nullptr;
    _objectLayer = nullptr;
}

void GameMole::stopPlay() {
    _ready = false;
    // Allows a call without a play field, since stopPlay runs from two places on the way out.
    if (_playField != nullptr) {
        stopActionsBelow(_playField);
    }
    stopGameEffects();
}

// --- a turn
// ------------------------------------------------------------------------------------------------

void GameMole::initBalloon() {
    // Sets up one turn: the old objects go, then one right balloon, the decoys and one figure are
    // made, shuffled and given their holes. A layout that can't be loaded is left out, and the
    // turn goes on with fewer objects.
    _objects.clear();
    _objectLayer->removeAllChildren();

    // The counter steps once per turn, so the four turns of a game show the four right words once
    // each.
    const int right = _rightWords[static_cast<size_t>(_rightPickCount % kWordsPerFamily)];
    ++_rightPickCount;
    if (Node* balloon = getRandomBalloon()) {
        putWordOn(balloon, right);
        balloon->addTagStr(kTagRight);
        playLayoutTimeline(balloon, kTimelineStop, nullptr);
        _objects.emplace_back(balloon);
    }

    if (_subIndex == kSubIndexCh) {
        // "crunch" and "munch" take game03_main_txt_06.png, with the family at the end; the other
        // two words take game03_main_txt_06_02.png.
        const bool familyLast = right == kWordCrunch || right == kWordMunch;
        setFamilyPicture(
            strutil::format(familyLast ? kFamilyTextFormat : kFamilyTextSecondFormat, _subIndex + 1));
        _familyText->setVisible(true);
    }

    // The decoy list is one shorter where a word is left out of it; the pick wraps at its own length.
    const int decoyCount = static_cast<int>(_decoys.size());
    for (int i = 0; i < kWrongBalloonsPerTurn && decoyCount > 0; ++i) {
        // The counter runs on from turn to turn, so no decoy returns before the list has been used
        // up. With 19 decoys, pick 19 wraps round to entry 0.
        const int wrong = _decoys[static_cast<size_t>(_decoyPickCount % decoyCount)];
        ++_decoyPickCount;
        if (Node* balloon = getRandomBalloon()) {
            putWordOn(balloon, wrong);
            balloon->addTagStr(kTagWrong);
            playLayoutTimeline(balloon, kTimelineStop, nullptr);
            _objects.emplace_back(balloon);
        }
    }

    const std::string figureFile = strutil::format(kFigureFormat, 1 + ZelkUtil::random_int(2));
    if (Node* figure = ZelkUtil::loadLayout(figureFile, this)) {
        figure->setVisible(false);
        figure->addTagStr(kTagFigure);
        _objects.emplace_back(figure);
    } else {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", figureFile.c_str());
    }

    // Shuffles a list of indices and rebuilds _objects from it, because shuffleTimes works on
    // numbers. The place in the new list is the hole.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(_objects.size()); ++i) {
        order.push_back(i);
    }
    shuffleTimes(order, 2 + ZelkUtil::random_int(3));
    std::vector<glanport::RetainPtr<Node>> shuffled;
    for (int i : order) {
        shuffled.push_back(_objects[static_cast<size_t>(i)]);
    }
    _objects = shuffled;
    for (int hole = 0; hole < static_cast<int>(_objects.size()); ++hole) {
        Node* object = _objects[static_cast<size_t>(hole)].get();
        object->setPosition(returnObjPos(hole));
        registerTouchableNode(object);
        object->addTagStr(kTagObject);
        // Every object starts out as touched, which means closed to taps; rise takes the tag off
        // those that come up, so the ones left in their holes can't be hit.
        object->addTagStr(kTagTouched);
        // checkTouchObj uses this number as the index into _objects.
        object->setTag(hole);
        object->setVisible(false);
        _objectLayer->addChild(object);
    }
    showObjs();
}

// Takes the balloon files in turn and draws nothing at random: counter 5 gives 5 % 4 = 1, the
// second file. The counter is shared by right and wrong balloons and isn't reset between turns, so
// the kind of balloon doesn't depend on the word.
Node* GameMole::getRandomBalloon() {
    const char* file = kBalloonFiles[_balloonCounter % kBalloonKinds];
    ++_balloonCounter;
    Node* balloon = ZelkUtil::loadLayout(file, this);
    if (balloon == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", file);
    }
    return balloon;
}

void GameMole::putWordOn(Node* object, int word) {
    setPicture(layoutChild(object, "spWord"), strutil::format(kBalloonWordFormat, word + 1));
    // The word number travels with the balloon as text; checkTouchObj parses it back when the
    // right balloon is hit.
    object->setUserObject(kUserWordIndex, ZelkString::create(strutil::format("%i", word)));
}

Vec2 GameMole::returnObjPos(int hole) const {
    return holePosition(hole);
}

void GameMole::showObjs() {
    // Counts the right balloon too: a draw of 0.7 gives 4, so three others rise with it, and a
    // draw of 0.5 or less gives 3.
    _shownCount = ZelkUtil::random(1.0f) > 0.5f ? 4 : 3;
    std::vector<int> others;
    for (int i = 0; i < static_cast<int>(_objects.size()); ++i) {
        Node* object = _objects[static_cast<size_t>(i)].get();
        if (object->hasTagStr(kTagRight)) {
            rise(object);
        } else {
            others.push_back(i);
        }
    }
    shuffleTimes(others, 2 + ZelkUtil::random_int(3));
    // Bounded by the list as well, since objects that failed to load make it shorter.
    for (int k = 0; k < _shownCount - 1 && k < static_cast<int>(others.size()); ++k) {
        rise(_objects[static_cast<size_t>(others[static_cast<size_t>(k)])].get());
    }
    playLayoutTimeline(_light, kTimelineNormal, nullptr);
    // The empty text asks for the speech of the family.
    playEffect(speechPath(std::string()));
    // Opens the turn for taps, after a right tap in the previous turn had closed it.
    _ready = true;
}

// Starts "up" and opens the object to taps. The taps still don't count until "normal" is running,
// which this method doesn't start itself.
void GameMole::rise(Node* object) {
    playLayoutTimeline(object, kTimelineUp, nullptr);
    object->removeTagStr(kTagTouched);
}

// --- taps
// --------------------------------------------------------------------------------------------------

void GameMole::onTouchEvent(Node* node, glanport::Touch* touch, int phase) {
    if (phase != TouchPhase::Began || _playField == nullptr) {
        return;
    }
    // A tap on an object during play ends here even when checkTouchObj refuses it, so it shows no
    // touch effect. Between turns the same tap falls through to the effect.
    if (_ready && node->hasTagStr(kTagObject)) {
        checkTouchObj(node->getTag());
        return;
    }
    showTouchEffect(_playField->convertTouchToNodeSpace(touch), kTouchEffectZOrder);
}

void GameMole::checkTouchObj(int hole) {
    if (hole < 0 || hole >= static_cast<int>(_objects.size())) {
        return;
    }
    Node* object = _objects[static_cast<size_t>(hole)].get();
    // Only a risen object that stands still is taken: one still rising, falling or hidden is not.
    if (object->hasTagStr(kTagTouched) || runningTimelineOf(object) != kTimelineNormal) {
        return;
    }
    // Set at once, so a second tap can't count the same object twice while its timeline plays.
    object->addTagStr(kTagTouched);

    if (object->hasTagStr(kTagFigure)) {
        // Without its kind tag the figure is passed over by the loop that sends the others away
        // after a right tap, so its "pop" timeline isn't replaced by "no". Wrong balloons lose
        // their tag for the same reason.
        object->removeTagStr(kTagFigure);
        playLayoutTimeline(object, kTimelinePop, call([this, object] { checkObjs(object); }));
        playLayoutTimeline(_light, kTimelineNormal, nullptr);
        playEffect(ZelkUtil::random(1.0f) < 0.5f ? kGiggleSound : kYikesSound);
    } else if (object->hasTagStr(kTagRight)) {
        // Closes the turn until showObjs opens the next one. The right tag stays on the balloon,
        // because checkObjs and resetObj recognise it by that.
        _ready = false;
        auto* index = dynamic_cast<ZelkString*>(object->getUserObject(kUserWordIndex));
        // Without a stored word this is -1; wordOf then gives an empty text and the family is
        // spoken in place of the word.
        _currentWord = index ? strutil::parseString<int>(index->getString()) : -1;
        ++_foundCount;
        playLayoutTimeline(object, kTimelinePop, call([this, object] { checkObjs(object); }));
        playLayoutTimeline(_light, kTimelineLightRight, nullptr);
        // The star's timelines are named by the number of words found: "0" at the start, "1" after
        // the first right tap and so on up to "4".
        playLayoutTimeline(_star, std::to_string(_foundCount), nullptr);
        playSoundWord();
        // Sends away the other visible objects. Those already tapped have lost their kind tag and
        // are left to finish their own timeline.
        for (const auto& each : _objects) {
            Node* other = each.get();
            if (other == object || !other->isVisible()) {
                continue;
            }
            const bool wrong = other->hasTagStr(kTagWrong);
            const bool figure = other->hasTagStr(kTagFigure);
            if (!wrong && !figure) {
                continue;
            }
            other->removeTagStr(wrong ? kTagWrong : kTagFigure);
            other->addTagStr(kTagTouched);
            playLayoutTimeline(other, kTimelineNo, call([this, other] { checkObjs(other); }));
        }
    } else if (object->hasTagStr(kTagWrong)) {
        object->removeTagStr(kTagWrong);
        playLayoutTimeline(object, kTimelineNo, call([this, object] { checkObjs(object); }));
        playLayoutTimeline(_light, kTimelineNormal, nullptr);
        playSoundWrong();
    }
}

// Runs when a tapped or dismissed object has played its timeline. Wrong balloons and figures just
// vanish and the turn goes on; the right balloon starts the steps that lead to the next turn.
void GameMole::checkObjs(Node* object) {
    object->setVisible(false);
    if (!object->hasTagStr(kTagRight)) {
        return;
    }
    playLayoutTimeline(object, kTimelineNormal, nullptr);
    // The sound of success comes first and the word a second later, so the two don't overlap from
    // the start.
    object->runAction(glanport::Sequence::create(call([this] { playSoundRight(); }),
                                                 glanport::DelayTime::create(kRightToWordSeconds),
                                                 call([this] { showWord(); })));
}

void GameMole::playSoundRight() {
    playEffect(kRightSound);
}

void GameMole::playSoundWrong() {
    playEffect(kBoingSound);
    const float r = ZelkUtil::random(1.0f);
    // The thresholds are 0.3 and 0.6: a draw of 0.2 plays "tryagain", one of 0.5 plays "uum" and
    // one of 0.8 plays "keepgoing".
    const char* voice = r < 0.3f ? "tryagain" : r < 0.6f ? "uum" : "keepgoing";
    playEffect(strutil::format(kVoiceFormat, voice));
}

// Reads _currentWord, so it must come after checkTouchObj has set it. The word is heard twice, at
// the tap and again with its picture.
void GameMole::playSoundWord() {
    playEffect(speechPath(wordOf(_currentWord)));
}

// --- the word found, and the next turn
// -----------------------------------------------------------------------

void GameMole::showWord() {
    playSoundWord();
    _familyText->setVisible(false);
    // Takes away a word picture that is still there, so that two never lie on top of each other.
    if (_shownWord != nullptr) {
        _shownWord->removeFromParent();
        _shownWord = nullptr;
    }
    const std::string file = strutil::format(kShownWordFormat, _currentWord + 1);
    _shownWord = glanport::Sprite::create(file);
    if (_shownWord == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot show %s", file.c_str());
        // Waits 0.1 + 1.5 = 1.6 seconds, as long as the picture would have taken, so a missing
        // picture doesn't stop the game or change its pace.
        after(kWordFadeSeconds + kWordShownSeconds, [this] { resetObj(); });
        return;
    }
    _shownWord->setPosition(_familyText->getPosition());
    _shownWord->setOpacity(0);
    // Put beside the family text, in the same place and at the same depth, because it stands in
    // for that text while it is hidden.
    _familyText->getParent()->addChild(_shownWord, _familyText->getZOrder());
    _shownWord->runAction(glanport::Sequence::create(glanport::FadeIn::create(kWordFadeSeconds),
                                                     glanport::DelayTime::create(kWordShownSeconds),
                                                     call([this] { resetObj(); })));
}

// Looks for a right balloon that is still visible and sends it off. If there is one, the next turn
// waits a second for its "hide" timeline; otherwise it starts at once.
void GameMole::resetObj() {
    bool hidden = false;
    for (const auto& each : _objects) {
        Node* object = each.get();
        if (!object->isVisible() || !object->hasTagStr(kTagRight)) {
            continue;
        }
        object->removeTagStr(kTagRight);
        // RemoveSelf takes the balloon out of the layer, but _objects still holds it until
        // initBalloon clears the list.
        playLayoutTimeline(object, kTimelineHide, glanport::RemoveSelf::create());
        hidden = true;
    }
    if (hidden) {
        after(kHideToNextTurnSeconds, [this] { resetBalloon(); });
    } else {
        resetBalloon();
    }
}

void GameMole::resetBalloon() {
    // True once _foundCount reaches 4. The last word picture then stays on the screen, as the game
    // completes without calling resetWord.
    if (_foundCount > kWordsPerFamily - 1) {
        gameFinish();
        return;
    }
    if (_shownWord != nullptr) {
        // The fade of 0.1 seconds runs alongside the set-up of the next turn, and the family text
        // comes back when it ends.
        _shownWord->runAction(glanport::Sequence::create(glanport::FadeOut::create(kWordFadeSeconds),
                                                         call([this] { resetWord(); })));
    } else {
        resetWord();
    }
    playLayoutTimeline(_light, kTimelineNormal, nullptr);
    initBalloon();
}

// Undoes showWord: the family text shows again and the word picture goes. The pointer is cleared
// with it, so that a later showWord doesn't touch a removed sprite.
void GameMole::resetWord() {
    _familyText->setVisible(true);
    if (_shownWord != nullptr) {
        _shownWord->removeFromParent();
        _shownWord = nullptr;
    }
}

void GameMole::gameFinish() {
    onComplete();
}

// --- helpers
// -------------------------------------------------------------------------------------------------

void GameMole::after(float seconds, std::function<void()> step) {
    _playField->runAction(
        glanport::Sequence::create(glanport::DelayTime::create(seconds), call(std::move(step))));
}
