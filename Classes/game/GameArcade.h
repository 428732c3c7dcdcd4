#pragma once

#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"

namespace glanport {
class Node;
class Touch;
}  // namespace glanport

// The arcade game of six lessons (sub-index 0..5). A friendly robot shows a picture on its screen and says
// its word; three buttons show written words of the same family and the child presses the one that
// matches, telling rhyming words apart by their first sounds. The word is said again every 4 s until the
// child answers. Each right answer earns a star; after four stars, one for each word of the family, the
// game completes.
class GameArcade : public GameBaseScene {
public:
    static constexpr int kSubIndexCount = 6;
    static constexpr int kWordsPerGame = 4;
    static constexpr int kButtonCount = 3;
    static constexpr float kRepeatSeconds = 4.0f;

    // Null (logged) for a sub-index outside 0..5.
    static GameArcade* create(int subIndex);
    virtual bool initWithIndex(int subIndex);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // The word number (0..23) and its text, the lesson number of a sub-index, and the paths of a word's
    // picture, button word and speech.
    static std::string wordOf(int wordNumber);
    static int lessonOf(int subIndex);
    static std::string picturePath(int wordNumber);
    static std::string buttonWordPath(int wordNumber);
    static std::string speechPath(int subIndex, int wordNumber);

    // What a test or a script needs to see of the game's state.
    int getSubIndex() const { return _subIndex; }
    bool isReady() const { return _ready; }
    const std::vector<int>& getWordOrder() const { return _wordOrder; }
    int getPosition() const { return _position; }
    // The word of the picture shown now; -1 once all four are done.
    int getCurrentWord() const;
    glanport::Node* getButton(int i) const;
    // The word number a button offers (its "wordidx"); -1 when it has none.
    static int wordOfButton(glanport::Node* button);
    // The touch area of button i, where a press on it lands.
    glanport::Node* getTouchArea(int i) const;
    bool isRepeatScheduled() const;

protected:
    void onTouchEvent(glanport::Node* node, glanport::Touch* touch, int phase) override;

private:
    GameArcade() = default;

    void resetGame();
    void startGame();
    void playStartWord();
    void initUI();
    std::vector<int> choicesFor(int word) const;
    void playSoundWord(int word);
    void playRightWordAuto(float dt);
    void playSoundRight();
    void playSoundWrong();
    std::string getSoundWord(glanport::Node* button) const;
    void pressRight(glanport::Node* touchArea, glanport::Node* button);
    void pressWrong(glanport::Node* touchArea, glanport::Node* button);
    void showStar(glanport::Node* effect);
    void playSoundStar();
    void checkFinish();
    void after(float seconds, void (GameArcade::*step)());
    // Leaving stops what the game still has running, so nothing of it sounds over the next scene.
    void stopPlay();

    int _subIndex = 0;
    bool _ready = false;
    std::vector<int> _wordOrder;
    int _position = 0;

    // Nodes of the play field, in the scene's tree.
    glanport::Node* _image = nullptr;
    glanport::Node* _frame = nullptr;
    glanport::Node* _sleep = nullptr;
    glanport::Node* _starLayer = nullptr;
    std::vector<glanport::Node*> _buttons;
    std::vector<glanport::Node*> _touchAreas;
};
