/*
 * Plays a matching game in which three cars roll in with word labels and pictures appear one at a
 * time to be dragged to the car with the same word number. Callbacks chain the steps: arriving
 * cars start play, a matched picture rides for a while, and the end of each ride brings the next
 * picture or the finale. The word numbers are kept as text on the nodes, while _currentObject,
 * _targetCar and _draggedObject hold the state of the turn. The end of the finale timeline
 * completes the game and replays the ride once. Leaving sets _leaving, which touch and finale
 * callbacks check first.
 */
#include "Classes/game/GameRoller.h"

#include <cmath>
#include <functional>

#include "Classes/app/LocalUtil.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"
#include "engine/layout/AnimationManager.h"
#include "engine/scene/Director.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkString.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "GameRoller";

// Three words per lesson, in the order their pictures come.
constexpr const char* kWords =
    "jam|ham|yam|pig|fig|wig|dog|frog|log|bug|mug|pug|nut|donut|coconut|zarbing|king|ring";
// kFamilies and kLessons run in parallel by sub-index, and kWords holds three entries for each of
// them. Sub-index 2, for example, gives "og", lesson 11 and words 6 to 8: dog, frog, log.
constexpr const char* kFamilies = "am|ig|og|ug|ut|ng";
constexpr const char* kLessons = "4|8|11|14|16|20";

constexpr const char* kFieldFile = "game/04/ui.ccbi";
// Word numbers count from 0 but picture files from 1, so the callers add one: word 6 takes
// game04_txt_07.png and game04_07.ccbi.
constexpr const char* kLabelFormat = "game/04/game04_txt_%02d.png";
constexpr const char* kWordPictureFormat = "game/04/game04_%02d.ccbi";
constexpr const char* kFinaleFile = "game/04/game04_last_motion.ccbi";
constexpr const char* kParticleFile = "game_last/game_last_bg_particle.ccbi";
constexpr const char* kLandingEffectFile = "game/01/effect_pang_mov.ccbi";

constexpr const char* kMusic = "sound/roller/bgm_game4.mp3";
constexpr const char* kChugSound = "sound/roller/chug.mp3";
constexpr const char* kSlideInSound = "sound/roller/pogak.mp3";
constexpr const char* kPickUpSound = "sound/roller/mover.mp3";
constexpr const char* kWrongSound = "sound/roller/wrong.mp3";
constexpr const char* kMatchSound = "sound/roller/dingling.mp3";
constexpr const char* kTrainSound = "sound/roller/trainend.mp3";
// Filled with lesson, family and word. Word 7 in sub-index 2 becomes
// sound/roller/word/11_og/frog.mp3, and lesson 4 is padded to 04.
constexpr const char* kSpeechFormat = "sound/roller/word/%02d_%s/%s.mp3";

constexpr const char* kTagBackground = "spBG";
constexpr const char* kTagLayerAll = "layerAll";
constexpr const char* kTagRail = "spRail";
constexpr const char* kTagLabel = "spWord";
constexpr const char* kTagPassengers = "layerObj";
constexpr const char* kTagNewObject = "newobj";
constexpr const char* kTagRide = "ride";
// A car keeps its word number under this key and a picture keeps its own under kUserIndex. Both
// count through the whole of kWords, which lets setRollerEnable compare them directly.
constexpr const char* kUserWordIndex = "wordidx";
constexpr const char* kUserRestX = "posX";
constexpr const char* kUserRestY = "posY";
constexpr const char* kUserIndex = "idx";

// Cars wait off the right edge, 300 points apart, and roll in to stand 300 points apart around the middle.
constexpr float kCarY = 389;
// The cars start at x 700, 1000 and 1300 and stop at -300, 0 and 300. Each covers the same 1000
// points in the same time, so the gaps between them hold while they roll.
constexpr float kCarStartX = 700;
constexpr float kCarEndX = -300;
constexpr float kCarSpacing = 300;
constexpr float kCarRollInSeconds = 0.3f;
// The seat of a car, from its position: where a passenger sits and a dragged picture is matched.
constexpr Vec2 kSeatOffset{20, -70};
constexpr float kPassengerX = 20;
// Each picture rests at the bottom middle of the field; it waits off to the right until it slides in.
constexpr Vec2 kRestPlace{0, 60};
// With x = 0 in the middle, the right edge lies at half the field's width, so 0.6 places a waiting
// picture a tenth of the width beyond it.
constexpr float kWaitingXOfFieldWidth = 0.6f;
constexpr float kSlideInSeconds = 0.5f;
constexpr float kRideSeconds = 2.0f;
constexpr float kFinaleWaitSeconds = 1.0f;

constexpr float kRailY = 1147;
constexpr Vec2 kScrollTo{0, -750};
constexpr float kScrollSeconds = 2.0f;
// The cars need 1.5 seconds to leave and the scroll started with them needs 2, so they have
// finished moving before the scroll's callback shows the finale.
constexpr Vec2 kCarsLeave{-1200, 0};
constexpr float kCarsLeaveSeconds = 1.5f;
constexpr float kReplayWaitSeconds = 1.0f;
constexpr const char* kFinaleTimeline = "Default Timeline";

glanport::FiniteTimeAction* call(std::function<void()> step) {
    return glanport::CallFunc::create(std::move(step));
}

// A null node, a missing entry or an object of another type all read as an empty string. Callers
// build on that: wordNumberOf turns it into -1 and returnDraggedObject falls back to kRestPlace.
std::string userText(Node* node, const char* name) {
    auto* text = node != nullptr ? dynamic_cast<ZelkString*>(node->getUserObject(name)) : nullptr;
    return text != nullptr ? text->getString() : std::string();
}

// The node must not be null here, unlike in userText.
void setUserText(Node* node, const char* name, const std::string& text) {
    node->setUserObject(name, ZelkString::create(text));
}

// The standard shuffle, done over again a few times as the game's lists are.
void shuffleRepeatedly(std::vector<int>& values, int times) {
    for (int i = 0; i < times; ++i) {
        LocalUtil::shuffle(values.data(), static_cast<int>(values.size()));
    }
}

}  // namespace

GameRoller* GameRoller::create(int subIndex) {
    return initialisedOrNull(new GameRoller(), subIndex);
}

// Withdraws the scene as delegate so that a manager outliving it cannot call a destroyed object.
// The comparison leaves a delegate set by someone else alone. stopEverything does the same on
// leaving, and this covers a scene destroyed without that step.
GameRoller::~GameRoller() {
    if (_finaleNode) {
        if (glanport::AnimationManager* manager = ZelkUtil::getAnimationManager(_finaleNode.get())) {
            if (manager->getDelegate() == this) {
                manager->setDelegate(nullptr);
            }
        }
    }
}

std::vector<std::string> GameRoller::wordsOf(int subIndex) {
    if (subIndex < 0 || subIndex >= kLessonCount) {
        return {};
    }
    const std::vector<std::string> all = strutil::split(kWords, "|");
    // Sub-index 4 starts at entry 12 and yields nut, donut and coconut. The range check above
    // tests kLessonCount, not the length of the list, so a further lesson needs its three words in
    // kWords or these iterators run past the end.
    const auto first = all.begin() + subIndex * kCarCount;
    return std::vector<std::string>(first, first + kCarCount);
}

// Gives 0 outside the list, which is no lesson number in kLessons.
int GameRoller::lessonOf(int subIndex) {
    const std::vector<std::string> lessons = strutil::split(kLessons, "|");
    if (subIndex < 0 || subIndex >= static_cast<int>(lessons.size())) {
        return 0;
    }
    return strutil::parseString<int>(lessons[static_cast<size_t>(subIndex)]);
}

std::string GameRoller::familyOf(int subIndex) {
    const std::vector<std::string> families = strutil::split(kFamilies, "|");
    if (subIndex < 0 || subIndex >= static_cast<int>(families.size())) {
        return std::string();
    }
    return families[static_cast<size_t>(subIndex)];
}

// The word number counts through all lessons, while the folder comes from this game's own
// sub-index. The path is therefore consistent only for one of this lesson's three words. A number
// outside the list is logged and gives an empty path.
std::string GameRoller::speechPath(int wordNumber) const {
    const std::vector<std::string> all = strutil::split(kWords, "|");
    if (wordNumber < 0 || wordNumber >= static_cast<int>(all.size())) {
        glanport::log(glanport::LogPriority::Error, kTag, "no word number %d", wordNumber);
        return std::string();
    }
    return strutil::format(kSpeechFormat, lessonOf(_subIndex), familyOf(_subIndex).c_str(),
                           all[static_cast<size_t>(wordNumber)].c_str());
}

Node* GameRoller::getCar(int i) const {
    return i >= 0 && i < static_cast<int>(_cars.size()) ? _cars[static_cast<size_t>(i)] : nullptr;
}

// _currentObject moves past the last picture once all are seated, so an index out of range must
// give null rather than read beyond the vector.
Node* GameRoller::getObject(int i) const {
    return i >= 0 && i < static_cast<int>(_objects.size()) ? _objects[static_cast<size_t>(i)] : nullptr;
}

// A car standing at (0, 389) is matched at (20, 319). The point follows the car, in the
// coordinates of the car's parent.
Vec2 GameRoller::matchPointOf(Node* car) const {
    return car != nullptr ? car->getPosition() + kSeatOffset : Vec2();
}

int GameRoller::wordNumberOf(Node* node, const char* name) {
    const std::string text = userText(node, name);
    return text.empty() ? -1 : strutil::parseString<int>(text);
}

// --- building the play field
// ---------------------------------------------------------------------------------

bool GameRoller::initWithIndex(int subIndex) {
    if (!initGame({kTag, GameId{kKindRoller, subIndex}, kLessonCount, "no roller game for sub-index"}) ||
        !loadPlayField(kFieldFile, FieldPlacement::CentreAcross)) {
        return false;
    }
    _subIndex = subIndex;
    _carCount = kCarCount;
    Node* background = layoutChild(_playField, kTagBackground);
    _layerAll = layoutChild(_playField, kTagLayerAll);
    _rail = layoutChild(_layerAll, kTagRail);
    if (background == nullptr || _layerAll == nullptr || _rail == nullptr) {
        return false;
    }
    fitPlayField(background);

    const int first = subIndex * kCarCount;
    // Only the order of the cars is shuffled; the pictures below keep the order of kWords. If {6,
    // 7, 8} becomes {8, 6, 7}, the first picture is still word 6 and belongs to the second car.
    // The finale reads _carWords again to repeat this order.
    _carWords = {first, first + 1, first + 2};
    shuffleRepeatedly(_carWords, 3 + ZelkUtil::random_int(4));

    for (int i = 0; i < kCarCount; ++i) {
        Node* car = layoutChild(_playField, strutil::format("roller%i", i));
        if (car == nullptr) {
            return false;
        }
        const int word = _carWords[static_cast<size_t>(i)];
        car->setPosition(kCarStartX + kCarSpacing * static_cast<float>(i), kCarY);
        setUserText(car, kUserWordIndex, strutil::format("%i", word));
        setPicture(layoutChild(car, kTagLabel), strutil::format(kLabelFormat, word + 1));
        _cars.push_back(car);

        Node* object = loadWordPicture(first + i);
        if (object == nullptr) {
            return false;
        }
        object->setPosition(_fieldSize.width * kWaitingXOfFieldWidth, kRestPlace.y);
        object->addTagStr(strutil::format("spObj%i", i));
        object->addTagStr(kTagNewObject);
        // The resting place travels with the picture as text, and returnDraggedObject parses it
        // back when a drag ends without a match.
        setUserText(object, kUserRestX, strutil::format("%f", kRestPlace.x));
        setUserText(object, kUserRestY, strutil::format("%f", kRestPlace.y));
        setUserText(object, kUserIndex, strutil::format("%i", first + i));
        // All pictures are registered for touch from the start, so visibility decides which can be
        // dragged: showObj reveals one, and rideCar hides it again.
        object->setVisible(false);
        _playField->addChild(object);
        registerTouchableNode(object);
        _objects.push_back(object);
    }

    // The height must be set before the finale copies the rail's position below. The copy is made
    // now because showFinish later removes the rail.
    _rail->setPosition(_rail->getPosition().x, kRailY);
    _rail->setVisible(false);
    Node* finale = ZelkUtil::loadLayout(kFinaleFile, this);
    if (finale == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kFinaleFile);
        return false;
    }
    finale->setVisible(false);
    finale->setPosition(_rail->getPosition());
    _layerAll->addChild(finale);
    _finaleNode = glanport::RetainPtr<Node>(finale);
    _finaleCompletionsExpected = 1;

    registerTouchableNode(background);
    setOnCompleteNode();
    return true;
}

Node* GameRoller::loadWordPicture(int wordNumber) {
    const std::string file = strutil::format(kWordPictureFormat, wordNumber + 1);
    Node* picture = ZelkUtil::loadLayout(file, this);
    if (picture == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", file.c_str());
    }
    return picture;
}

// --- start of play
// -------------------------------------------------------------------------------------------

void GameRoller::onEnter() {
    GameBaseScene::onEnter();
    setOnCompleteSoundEffects();
}

void GameRoller::onEnterTransitionDidFinish() {
    GameBaseScene::onEnterTransitionDidFinish();
    ZelkSoundManager::playBackgroundMusic(kMusic);
    // Each car reports its own arrival, and checkStart counts the reports, so play does not depend
    // on which car's callback comes first.
    for (int i = 0; i < kCarCount; ++i) {
        Node* car = _cars[static_cast<size_t>(i)];
        car->runAction(glanport::Sequence::create(
            glanport::MoveTo::create(kCarRollInSeconds,
                                     Vec2(kCarEndX + kCarSpacing * static_cast<float>(i), kCarY)),
            call([this] { checkStart(); })));
    }
    playChugSound();
}

void GameRoller::checkStart() {
    ++_carsArrived;
    if (_carsArrived == _carCount) {
        startGame();
    }
}

void GameRoller::startGame() {
    // The target is chosen before the picture appears, because checkPosition ignores a drag while
    // there is no target car.
    setRollerEnable();
    showObj();
}

void GameRoller::setRollerEnable() {
    const std::string wanted = userText(getObject(_currentObject), kUserIndex);
    // Cleared first so that, if no car carries the wanted word, the car of the previous turn
    // cannot be matched again.
    _targetCar = nullptr;
    for (Node* car : _cars) {
        if (strutil::equalsIgnoreCase(userText(car, kUserWordIndex), wanted)) {
            _targetCar = car;
            return;
        }
    }
    glanport::log(glanport::LogPriority::Error, kTag, "no car for picture %d", _currentObject);
}

void GameRoller::showObj() {
    Node* object = getObject(_currentObject);
    if (object == nullptr) {
        return;
    }
    object->setVisible(true);
    object->runAction(glanport::MoveTo::create(kSlideInSeconds, kRestPlace));
    ZelkSoundManager::playEffect(kSlideInSound);
    playSoundWord(object);
}

void GameRoller::playSoundWord(Node* object) {
    const int word = wordNumberOf(object, kUserIndex);
    if (word < 0) {
        return;
    }
    ZelkSoundManager::playEffect(speechPath(word));
}

// --- dragging
// ------------------------------------------------------------------------------------------------

void GameRoller::onTouchEvent(Node* node, glanport::Touch* touch, int phase) {
    if (_leaving || _playField == nullptr) {
        return;
    }
    // Converted to the play field's space, in which the pictures are placed, so the location can
    // be used directly as a position.
    const Vec2 location = _playField->convertTouchToNodeSpace(touch);
    if (phase == TouchPhase::Began) {
        // A picture still waiting or already seated is hidden but remains registered; touching it
        // counts as a tap on empty ground and starts no drag.
        if (!node->isVisible()) {
            showTouchEffect(location);
            return;
        }
        if (node->hasTagStr(kTagNewObject)) {
            _draggedObject = node;
            // The finger takes over from the slide-in, so the picture stays under it.
            node->stopAllActions();
            node->setPosition(location);
            ZelkSoundManager::playEffect(kPickUpSound);
        } else if (node->hasTagStr(kTagBackground)) {
            showTouchEffect(location);
            _draggedObject = nullptr;
        } else {
            _draggedObject = nullptr;
        }
        return;
    }
    // Also ends the handling of a finger that stays down after its picture was seated, since
    // rideCar clears _draggedObject in the middle of the touch.
    if (_draggedObject == nullptr) {
        return;
    }
    _draggedObject->setPosition(location);
    checkPosition(location);
    // checkPosition may just have seated the picture and cleared _draggedObject. Without the
    // second test, a release at the car would send a null object to returnDraggedObject.
    if ((phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) && _draggedObject != nullptr) {
        returnDraggedObject();
    }
}

// Runs for a release or a cancelled touch anywhere away from the match point, not just over a
// wrong car. The picture jumps back at once, without a slide.
void GameRoller::returnDraggedObject() {
    Node* object = _draggedObject;
    const std::string x = userText(object, kUserRestX);
    const std::string y = userText(object, kUserRestY);
    object->setPosition(x.empty() ? kRestPlace.x : strutil::parseString<float>(x),
                        y.empty() ? kRestPlace.y : strutil::parseString<float>(y));
    ZelkSoundManager::playEffect(kWrongSound);
    _draggedObject = nullptr;
}

// The argument is not used: the picture's own position is compared, so the caller must move the
// picture first. Only the target car is tested, and dragging across another car has no effect. The
// ride tag stops a second match during the two seconds in which _targetCar still points to the
// occupied car.
void GameRoller::checkPosition(const Vec2&) {
    Node* object = _draggedObject;
    Node* car = _targetCar;
    if (object == nullptr || car == nullptr || car->hasTagStr(kTagRide)) {
        return;
    }
    const Vec2 seat = matchPointOf(car);
    const Vec2 at = object->getPosition();
    // Each axis is tested by itself, so the match area is a square around the seat. A difference
    // of exactly kMatchDistance is already a miss.
    if (std::fabs(at.x - seat.x) >= kMatchDistance || std::fabs(at.y - seat.y) >= kMatchDistance) {
        return;
    }
    ZelkSoundManager::playEffect(kMatchSound);
    playSoundWord(object);
    rideCar(car, object);
    after(this, kRideSeconds, [this] { checkFinish(); });
}

// The dragged picture does not move into the car. It is hidden, and a fresh copy of the same
// layout is loaded into the car's passenger layer, with a position relative to that layer.
void GameRoller::rideCar(Node* car, Node* object) {
    car->addTagStr(kTagRide);
    playLayoutTimeline(car, "normal", nullptr);
    if (Node* effect = ZelkUtil::loadLayout(kLandingEffectFile, this)) {
        effect->setPosition(car->getPosition());
        _layerAll->addChild(effect);
        playLayoutTimeline(effect, "Default Timeline", glanport::RemoveSelf::create());
    }
    // Moves on to the next picture already, though _targetCar stays until checkFinish has returned
    // the car to its "normal" timeline and calls setRollerEnable.
    ++_currentObject;
    const std::string word = userText(object, kUserIndex);
    _placedWords.push_back(word);
    if (Node* passenger = loadWordPicture(strutil::parseString<int>(word))) {
        passenger->setPosition(kPassengerX, 0);
        if (Node* seat = layoutChild(car, kTagPassengers)) {
            seat->addChild(passenger);
        }
        playLayoutTimeline(passenger, "mov", nullptr);
    }
    object->setVisible(false);
    _draggedObject = nullptr;
    playLayoutTimeline(car, "mov", nullptr);
}

void GameRoller::checkFinish() {
    playLayoutTimeline(_targetCar, "normal", nullptr);
    // Counts finished rides, whereas _currentObject counts started ones. Rides one and two bring
    // the next picture. On the third, the early return matters, because _currentObject is then 3
    // and names no picture.
    ++_placedCount;
    if (_placedCount == _carCount) {
        _finished = true;
        scheduleOnce(schedule_selector(GameRoller::finalMoveDelay), kFinaleWaitSeconds);
        return;
    }
    setRollerEnable();
    showObj();
}

// --- finale
// --------------------------------------------------------------------------------------------------

void GameRoller::finalMoveDelay(float) {
    finalMove();
}

void GameRoller::finalMove() {
    // The cars get their own move below, and the finale hangs on the end of this scroll alone.
    _layerAll->runAction(glanport::Sequence::create(glanport::MoveTo::create(kScrollSeconds, kScrollTo),
                                                    call([this] { showFinish(); })));
    if (_rail != nullptr) {
        _rail->setVisible(true);
    }
    playChugSound();
    for (Node* car : _cars) {
        car->runAction(glanport::MoveBy::create(kCarsLeaveSeconds, kCarsLeave));
    }
}

void GameRoller::showFinish() {
    if (_leaving || !_finaleNode) {
        return;
    }
    Node* finale = _finaleNode.get();
    // The rail doubles as the mark of a first run. It is removed further down, so the second call,
    // made from onSequenceCompleted, finds it null and just plays the timeline again without
    // loading passengers or particles twice.
    if (_rail == nullptr) {
        // The ride again, under the completion screen.
        playLayoutTimeline(finale, kFinaleTimeline, nullptr);
        playChugSound();
        return;
    }
    // The delegate is set before the timeline starts, so that its end is reported to
    // onSequenceCompleted.
    if (glanport::AnimationManager* manager = ZelkUtil::getAnimationManager(finale)) {
        manager->setDelegate(this);
    }
    playLayoutTimeline(finale, kFinaleTimeline, nullptr);
    // The finale has cars of its own, filled from _carWords in the order in which the play cars
    // stood. Label and passenger use the same word, since every picture was matched to its car. A
    // car missing from the layout is skipped.
    for (int i = 0; i < kCarCount; ++i) {
        Node* car = layoutChild(finale, strutil::format("lastroller%i", i));
        if (car == nullptr) {
            continue;
        }
        const int word = _carWords[static_cast<size_t>(i)];
        if (Node* seat = layoutChild(car, kTagPassengers)) {
            if (Node* passenger = loadWordPicture(word)) {
                passenger->setPosition(kPassengerX, 0);
                seat->addChild(passenger);
                playLayoutTimeline(passenger, "mov", nullptr);
            }
        }
        setPicture(layoutChild(car, kTagLabel), strutil::format(kLabelFormat, word + 1));
    }
    _rail->removeFromParent();
    _rail = nullptr;
    finale->setVisible(true);
    ZelkSoundManager::playEffect(kTrainSound);
    if (Node* particles = ZelkUtil::loadLayout(kParticleFile, this)) {
        particles->setPosition(_windowSize.width / 2, _windowSize.height / 2);
        if (Node* background = layoutChild(particles, kTagBackground)) {
            // Scales the particles so that their background fills the window's height: a height of
            // 500 at scale 2 counts as 1000, and a window 1500 high gives 1.5. A height of zero is
            // left out to avoid dividing by it.
            const float height = background->getContentSize().height * background->getScaleY();
            if (height > 0) {
                particles->setScale(_windowSize.height / height);
            }
        }
        addChild(particles);
    }
    playChugSound();
}

void GameRoller::onSequenceCompleted(glanport::AnimationManager*, const std::string& sequenceName) {
    if (_leaving || !strutil::equalsIgnoreCase(sequenceName, kFinaleTimeline)) {
        return;
    }
    ++_finaleCompletions;
    // The expected count is 1, so the first end completes the game and asks for the replay. The
    // replay's own end raises the count to 2 and does nothing, which keeps the ride from looping
    // and onComplete from running again.
    if (_finaleCompletions == _finaleCompletionsExpected) {
        onComplete(0.0f);
        after(this, kReplayWaitSeconds, [this] { showFinish(); });
    }
}

void GameRoller::playChugSound() {
    ZelkSoundManager::playEffect(kChugSound);
}

// The wait is an action of the given node, so stopping that node's actions also drops the step.
void GameRoller::after(Node* node, float seconds, std::function<void()> step) {
    node->runAction(glanport::Sequence::create(glanport::DelayTime::create(seconds), call(std::move(step))));
}

// --- leaving
// -------------------------------------------------------------------------------------------------

void GameRoller::onExitTransitionDidStart() {
    stopEverything();
    GameBaseScene::onExitTransitionDidStart();
}

// The cars, pictures, effects and the ride run actions of their own; stopped here, none of them can sound or
// call back into the game while the next scene comes in.
void GameRoller::stopEverything() {
    // Set before anything is stopped, so a touch or finale callback that still arrives returns
    // early.
    _leaving = true;
    _draggedObject = nullptr;
    // The pause before the finale is a scheduled selector and not an action, so stopping actions
    // alone would not cancel finalMoveDelay.
    unscheduleAllSelectors();
    if (_finaleNode) {
        if (glanport::AnimationManager* manager = ZelkUtil::getAnimationManager(_finaleNode.get())) {
            if (manager->getDelegate() == this) {
                manager->setDelegate(nullptr);
            }
        }
    }
    stopActionsBelow(this);
}
