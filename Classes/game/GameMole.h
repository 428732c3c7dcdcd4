#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"
#include "engine/base/RetainPtr.h"

namespace glanport {
class Node;
class Sprite;
class Touch;
}  // namespace glanport

// The balloon game of one of six lessons (sub-index 0..5). Six holes make the play field; each turn three or
// four balloons rise from them, each carrying a word, and sometimes a little figure peeks out of a hole too.
// The family is spoken and the child pops the balloon whose word belongs to it: a wrong balloon deflates
// with a "boing" and a kind voice, the right one pops, its word is spoken and shown in place of the family,
// and the next turn begins. After four right words the game completes.
class GameMole : public GameBaseScene {
public:
    static constexpr int kHoleCount = 6;
    static constexpr int kWrongBalloonsPerTurn = 4;
    static constexpr int kWordsPerFamily = 4;
    static constexpr int kWordCount = 24;
    static constexpr int kSubIndexCount = 6;

    // String tags of a turn's objects.
    static constexpr const char* kTagRight = "o";
    static constexpr const char* kTagWrong = "x";
    static constexpr const char* kTagFigure = "bv";
    static constexpr const char* kTagObject = "touchobj";
    static constexpr const char* kTagTouched = "touched";
    static constexpr const char* kUserWordIndex = "wordidx";

    static GameMole* create(int subIndex);
    virtual bool initWithIndex(int subIndex);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // The word of a word number (0..23), "" outside.
    static std::string wordOf(int word);
    // The hole position of a hole number in the play field.
    static glanport::Vec2 holePosition(int hole);

    // Speech of a word, or (empty text) of the family.
    std::string speechPath(const std::string& text) const;

    // What a test or a script needs to see of the game's state.
    int getSubIndex() const { return _subIndex; }
    int getLessonNumber() const;
    std::string getFamily() const;
    bool isReady() const { return _ready; }
    int getShownCount() const { return _shownCount; }
    int getFoundCount() const { return _foundCount; }
    int getCurrentWord() const { return _currentWord; }
    int getRightPickCount() const { return _rightPickCount; }
    int getDecoyPickCount() const { return _decoyPickCount; }
    const std::vector<int>& getRightWords() const { return _rightWords; }
    const std::vector<int>& getDecoys() const { return _decoys; }
    // The six objects of the turn, by hole.
    std::vector<glanport::Node*> getObjects() const;
    glanport::Node* getFamilyText() const { return _familyText; }
    glanport::Sprite* getShownWord() const { return _shownWord; }
    glanport::Node* getLight() const { return _light; }
    glanport::Node* getStar() const { return _star; }
    glanport::Node* getObjectLayer() const { return _objectLayer; }
    // The picture the family text shows now.
    const std::string& getFamilyPicture() const { return _familyPicture; }

protected:
    void onTouchEvent(glanport::Node* node, glanport::Touch* touch, int phase) override;

private:
    GameMole() = default;

    void initWordLists();
    void initBalloon();
    glanport::Node* getRandomBalloon();
    glanport::Vec2 returnObjPos(int hole) const;
    void showObjs();
    void rise(glanport::Node* object);
    void checkTouchObj(int hole);
    void checkObjs(glanport::Node* object);
    void playSoundRight();
    void playSoundWrong();
    void playSoundWord();
    void showWord();
    void resetObj();
    void resetBalloon();
    void resetWord();
    void gameFinish();

    void setFamilyPicture(const std::string& file);
    void putWordOn(glanport::Node* object, int word);
    void after(float seconds, std::function<void()> step);
    // Leaving the game: nothing more moves or sounds.
    void stopPlay();

    int _subIndex = 0;
    bool _ready = false;
    int _rightPickCount = 0;
    int _decoyPickCount = 0;
    int _shownCount = 0;
    int _foundCount = 0;
    // Nodes of the play field, in the scene's tree.
    glanport::Node* _familyText = nullptr;
    glanport::Sprite* _shownWord = nullptr;
    glanport::Node* _light = nullptr;
    glanport::Node* _star = nullptr;
    glanport::Node* _holeLayer = nullptr;
    glanport::Node* _objectLayer = nullptr;
    int _currentWord = -1;
    std::vector<int> _rightWords;
    std::vector<int> _decoys;
    std::vector<glanport::RetainPtr<glanport::Node>> _objects;
    int _balloonCounter = 0;
    std::string _familyPicture;
};
