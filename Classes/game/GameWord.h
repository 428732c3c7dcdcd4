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

// The word bubble game of one lesson (index = menu index 0..23). A card shows the lesson's word family with
// a blank beside it; four floating balls carry the pieces that complete the family into words. A tapped ball
// pops into the blank, the two halves are spoken and zoomed one after the other, then the whole word; five
// bubbles with the word's picture rise across the screen; then the card resets and the other balls come
// back. After the fourth word the game completes.
class GameWord : public GameBaseScene {
public:
    static constexpr int kBallCount = 4;
    static constexpr int kBubblesPerWord = 5;
    // Placement of the piece: before the family, after it, or either side (decided per piece).
    static constexpr int kPieceFirst = -1;
    static constexpr int kFamilyFirst = 1;
    static constexpr int kEitherSide = 0;
    static constexpr int kPieceLeft = -2;
    static constexpr int kPieceRight = 2;
    static constexpr float kWordZoom = 1.4285f;

    static GameWord* create(int index);
    ~GameWord() override;
    virtual bool initWithIndex(int index);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // What a test or a script needs to see of the game's state.
    int getWordIndex() const { return _index; }
    const std::string& getFamily() const { return _family; }
    const std::vector<std::string>& getPieces() const { return _pieces; }
    int getPlacementMode() const { return _mode; }
    const std::string& getCurrentWord() const { return _currentWord; }
    int getWordsDone() const { return _wordsDone; }
    bool areBallsReady() const { return _ballsReady; }
    float getZoomFactor() const { return _zoomFactor; }
    float getFamilyZoomScale() const { return _familyZoomScale; }
    int getBubblesLaunched() const { return _bubblesLaunched; }
    int getBubblesGone() const { return _bubblesGone; }
    glanport::Node* getCard() const { return _card; }
    glanport::Node* getBallLayer() const { return _ballLayer; }
    glanport::Node* getWordLayer() const { return _wordLayer; }
    // The x the ball of this piece flies to, and the word width and card shift it builds; exposed because
    // the tests check the layout arithmetic of every lesson.
    struct WordPlacement {
        int mode = 0;
        int ballX = 0;
        float wordWidth = 0;
        float shift = 0;
    };
    WordPlacement placementFor(glanport::Node* ball);

    // Speech of a piece, a word, or (empty text) the family.
    std::string speechPath(const std::string& text) const;

protected:
    void onTouchEvent(glanport::Node* node, glanport::Touch* touch, int phase) override;

private:
    GameWord() = default;

    bool initWords();
    void showBall();
    void bubbleHangAround(glanport::Node* ball);
    void moveBalltoCenter(glanport::Node* ball);
    void playBallSound(glanport::Node* ball);
    void startBubblePop();
    void showBubble(float dt);
    glanport::Node* makeBubble();
    void checkFinish();
    void hideBalloons(bool hide);
    void resetCenterWord(glanport::Node* word);
    void resumeGame();
    void playWordSound();
    void playWordSound(const std::string& text);
    static void replaceStringInPlace(std::string& text, const std::string& from, const std::string& to);

    void fitPiecePicture(glanport::Node* ball, const std::string& piece);
    void resolveBlanks(const std::string& piece);
    void zoomUp(glanport::Node* part, bool isFamily, bool isLeft);
    void scalePart(glanport::Node* part, bool isFamily, bool up, float seconds);
    void after(float seconds, std::function<void()> step);
    glanport::Node* pieceOf(glanport::Node* ball) const;
    std::string pieceTextOf(glanport::Node* ball) const;
    glanport::Vec2 homeOf(glanport::Node* ball) const;
    int theme() const { return _index % 5 + 1; }

    int _index = 0;
    int _wordsDone = 0;
    int _mode = kPieceFirst;
    float _zoomFactor = kWordZoom;
    float _familyZoomScale = 1.0f;
    // Nodes of the play field, in the scene's tree.
    glanport::Node* _wordLayer = nullptr;
    bool _ballsReady = false;
    glanport::Node* _ballLayer = nullptr;
    glanport::Node* _card = nullptr;
    glanport::Node* _blank = nullptr;
    glanport::Node* _secondBlank = nullptr;
    int _speechStep = 0;
    std::vector<std::string> _pieces;
    std::string _family;
    std::string _currentWord;
    int _bubblesLaunched = 0;
    int _bubblesGone = 0;
    glanport::RetainPtr<glanport::Node> _builtBall;
};
