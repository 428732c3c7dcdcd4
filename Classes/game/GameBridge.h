#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"

namespace glanport {
class Node;
class Touch;
}  // namespace glanport

// The bridge game of the lessons 2, 7, 12, 17, 19 and 23 (sub-index 0..5). The character stands on a cliff
// by the sea with the lesson's word family in a speech bubble; three boxes with word pictures float below.
// The box whose word belongs to the family flies into the next gap of a rope bridge, the character jumps onto
// it and the word is spoken. After four right boxes the character reaches the treasure island and the game
// completes.
class GameBridge : public GameBaseScene {
public:
    static constexpr int kLessonCount = 6;
    static constexpr int kWordCount = 24;
    static constexpr int kWordsPerFamily = 4;
    static constexpr int kQuestionCount = 4;
    static constexpr int kBoxCount = 3;

    static GameBridge* create(int subIndex);
    virtual bool initWithIndex(int subIndex);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // The word of a word number 0..23 ("" outside), and whether it belongs to the family of a sub-index.
    static std::string wordName(int word);
    static bool belongsToFamily(int word, int subIndex);
    // The number of the bubble's picture "game/02/q_%i.png" for a question whose right word is `word`.
    static int questionPictureNumber(int subIndex, int word);
    // Speech of a word or of the family.
    std::string speechPath(const std::string& text) const;
    std::string familyName() const;

    // What a test or a script needs to see of the game's state.
    int getSubIndex() const { return _subIndex; }
    int getCurrentWord() const { return _currentWord; }
    int getQuestionNumber() const { return _questionNumber; }
    int getFinishStep() const { return _finishStep; }
    bool areBoxesReady() const { return _boxesReady; }
    const std::vector<int>& getFamilyWords() const { return _familyWords; }
    const std::vector<int>& getOtherWords() const { return _otherWords; }
    const std::vector<int>& getChoices() const { return _choices; }
    glanport::Node* getCharacter() const { return _character; }
    glanport::Node* getTreasure() const { return _treasure; }
    glanport::Node* getGuide() const { return _guide; }
    glanport::Node* getQuestion() const { return _question; }
    glanport::Node* getBoxLayer() const { return _boxLayer; }
    glanport::Node* getFinishLayer() const { return _finishLayer; }
    // The floating box of a slot 0..2, null when it is not (or no longer) floating.
    glanport::Node* getBox(int slot) const;

protected:
    void onTouchEvent(glanport::Node* node, glanport::Touch* touch, int phase) override;

private:
    GameBridge() = default;

    void showGuide();
    void initWords();
    void showQuestion();
    void playSoundWhistle();
    void playSoundQuestion();
    void showBox();
    void boxMove(glanport::Node* box);
    void boxLightUp(glanport::Node* light);
    void moveSuccessBox(glanport::Node* box);
    void moveFailBox(glanport::Node* box);
    void moveCharacter();
    void playSoundWord();
    void resetGame();
    void finishGameAnimation();

    void buildWordLists();
    void dressCharacter();
    void playWrongVoice();
    void after(float seconds, std::function<void()> step);
    void stopEverything();

    int _subIndex = 0;
    int _currentWord = -1;
    bool _boxesReady = false;
    // Nodes of the play field, in the scene's tree.
    glanport::Node* _character = nullptr;
    glanport::Node* _treasure = nullptr;
    glanport::Node* _guide = nullptr;
    glanport::Node* _question = nullptr;
    glanport::Node* _boxLayer = nullptr;
    glanport::Node* _finishLayer = nullptr;
    glanport::Node* _particleLayer = nullptr;
    int _questionNumber = 0;
    int _finishStep = 0;
    std::vector<int> _familyWords;
    std::vector<int> _otherWords;
    std::vector<int> _choices;
};
