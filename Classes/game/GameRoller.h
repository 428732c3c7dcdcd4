#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"
#include "engine/base/RetainPtr.h"
#include "engine/layout/AnimationManagerDelegate.h"

namespace glanport {
class Node;
class Touch;
}  // namespace glanport

// The roller-coaster game of six lessons (sub-index 0..5: lessons 4, 8, 11, 14, 16 and 20). Three cars roll
// in, each labelled with one of the lesson's three words in a random order. The words' pictures come one
// after another, in word-list order, and each is spoken; the child drags it into the car whose label names
// it. When all three cars have a passenger, the scene scrolls up to a high rail, the train rides it and the
// game completes while the ride plays once more.
class GameRoller : public GameBaseScene, public glanport::AnimationManagerDelegate {
public:
    static constexpr int kCarCount = 3;
    static constexpr int kLessonCount = 6;
    // A dragged picture is matched when it is this close to the car's seat in both x and y.
    static constexpr float kMatchDistance = 80.0f;

    static GameRoller* create(int subIndex);
    ~GameRoller() override;
    virtual bool initWithIndex(int subIndex);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onSequenceCompleted(glanport::AnimationManager* manager, const std::string& sequenceName) override;

    // The lesson's words, its lesson number and family, by sub-index; empty or 0 outside 0..5.
    static std::vector<std::string> wordsOf(int subIndex);
    static int lessonOf(int subIndex);
    static std::string familyOf(int subIndex);
    // The speech of a word number (0..17) in this game's lesson.
    std::string speechPath(int wordNumber) const;

    // What a test or a script needs to see of the game's state.
    int getSubIndex() const { return _subIndex; }
    glanport::Node* getLayerAll() const { return _layerAll; }
    glanport::Node* getCar(int i) const;
    glanport::Node* getObject(int i) const;
    glanport::Node* getTargetCar() const { return _targetCar; }
    glanport::Node* getDraggedObject() const { return _draggedObject; }
    glanport::Node* getFinaleNode() const { return _finaleNode.get(); }
    const std::vector<int>& getCarWords() const { return _carWords; }
    const std::vector<std::string>& getPlacedWords() const { return _placedWords; }
    int getCurrentObject() const { return _currentObject; }
    int getPlacedCount() const { return _placedCount; }
    int getFinaleCompletions() const { return _finaleCompletions; }
    bool isFinished() const { return _finished; }
    // The point a picture must come close to for a car: the car's seat.
    glanport::Vec2 matchPointOf(glanport::Node* car) const;

protected:
    void onTouchEvent(glanport::Node* node, glanport::Touch* touch, int phase) override;

private:
    GameRoller() = default;

    void checkStart();
    void startGame();
    void setRollerEnable();
    void showObj();
    void playSoundWord(glanport::Node* object);
    void checkPosition(const glanport::Vec2& point);
    void checkFinish();
    void finalMoveDelay(float dt);
    void finalMove();
    void showFinish();
    void playChugSound();

    void returnDraggedObject();
    void rideCar(glanport::Node* car, glanport::Node* object);
    glanport::Node* loadWordPicture(int wordNumber);
    void after(glanport::Node* node, float seconds, std::function<void()> step);
    void stopEverything();
    static int wordNumberOf(glanport::Node* node, const char* name);

    int _subIndex = 0;
    bool _finished = false;
    int _carCount = kCarCount;
    int _currentObject = 0;
    int _placedCount = 0;
    // Nodes of the play field, in the scene's tree.
    glanport::Node* _draggedObject = nullptr;
    glanport::Node* _targetCar = nullptr;
    std::vector<glanport::Node*> _objects;
    std::vector<std::string> _placedWords;
    std::vector<int> _carWords;
    // Kept so the delegate of its timelines can be cleared whenever this scene goes.
    glanport::RetainPtr<glanport::Node> _finaleNode;
    int _finaleCompletionsExpected = 1;
    int _finaleCompletions = 0;
    int _carsArrived = 0;

    std::vector<glanport::Node*> _cars;
    glanport::Node* _layerAll = nullptr;
    glanport::Node* _rail = nullptr;  // removed once the train rides
    // Set when the scene starts to leave: nothing of the game may sound or move after it.
    bool _leaving = false;
};
