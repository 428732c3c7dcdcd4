/*
 * Plays the word game through taps and stepped time, then checks its state, node positions, sounds
 * and store calls. A round follows a fixed path: the balls come out, a tapped ball joins the card
 * and its word is spoken, five bubbles rise, and the card resets for the next ball. The helpers
 * wait for one stage each and must be called in that order, because they poll a ready flag and
 * bubble counters whose meaning depends on the stage. Their loops have a step limit, so a game
 * that hangs leads to a failed check instead of blocking the run.
 */
#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameWord.h"
#include "engine/scene/TransitionScene.h"
#include "tests/game/GameSceneTestSupport.h"

namespace gametest {
namespace {

using glanport::Node;

class GameWordTest : public GameSceneTest {
protected:
    GameWord* start(int index) { return startGame<GameWord>(GameBaseScene::kKindWord, index); }

    // From the start of play until the four balls are out and ready.
    void untilBallsOut(GameWord* game) {
        // The fixed wait covers the card's opening speech, and the loop takes up what is left
        // until the ready flag is set. The last 0.7 s let the balls settle near their homes.
        // Nothing is asserted here, so a game that is not ready shows up in the caller's next
        // check.
        stepSeconds(4.1f);
        for (int i = 0; i < 120 && !game->areBallsReady(); ++i) {
            step();
        }
        stepSeconds(0.7f);
    }

    // Searches the ball layer, which a tapped ball leaves for the word layer. The count therefore
    // drops by one with each word, from 4 to 3 after the first.
    static std::vector<Node*> balls(GameWord* game) {
        std::vector<Node*> found;
        ZelkUtil::findAllChildsByTag(game->getBallLayer(), "ccbBall", found, ZelkUtil::kDefaultSearchDepth,
                                     false);
        return found;
    }

    static Node* ball(GameWord* game, int k) {
        for (Node* candidate : balls(game)) {
            if (candidate->getTag() == k) {
                return candidate;
            }
        }
        return nullptr;
    }

    // The point where the ball's picture is drawn: the centre of its bubble sprite on the screen.
    static glanport::Vec2 pictureCentre(Node* ball) {
        Node* picture = ZelkUtil::findFirstChildByTag(ball, "spBubble", false);
        return glanport::NodeFinder::worldCentre(picture);
    }

    // Taps ball k and steps until its word is spoken and the bubbles rise.
    void buildWord(GameWord* game, int k) {
        // Looked up before the tap, while the ball is still in the ball layer. An ASSERT in this
        // helper ends the helper alone and the calling test goes on, so one failure here can bring
        // others after it.
        Node* target = ball(game, k);
        ASSERT_NE(target, nullptr) << "no ball " << k;
        tapAt(pictureCentre(target));
        // The flag falls at once when a ball is taken, so a missed tap fails here and not after
        // 600 idle steps.
        ASSERT_FALSE(game->areBallsReady());
        // The first bubble of this word starts the count again.
        for (int i = 0; i < 600 && game->getBubblesLaunched() != 1; ++i) {
            step();
        }
        ASSERT_EQ(game->getBubblesLaunched(), 1) << "no bubbles after the word";
    }

    // Lets every bubble of the word rise off the screen without a tap, then the card resets.
    void letBubblesGo(GameWord* game) {
        // Needs buildWord first. Popped bubbles count as gone too, so this also works after some
        // were tapped. The schedule stops at five, so a bubble left uncounted would run the loop
        // to its limit.
        for (int i = 0; i < 900 && game->getBubblesGone() < GameWord::kBubblesPerWord; ++i) {
            step();
        }
        ASSERT_EQ(game->getBubblesGone(), GameWord::kBubblesPerWord);
    }

    // Call this after letBubblesGo. The ready flag is already true while the bubbles rise and
    // falls when the fifth one ends, so an earlier call would return at once with the card not yet
    // reset.
    void untilReady(GameWord* game) {
        for (int i = 0; i < 300 && !game->areBallsReady(); ++i) {
            step();
        }
        ASSERT_TRUE(game->areBallsReady());
    }

    // Builds the path of a spoken sound: speech(1, "at", "cat") gives
    // sound/word/word/01_at/cat.mp3. The lesson counts from 1 while start() takes an index from 0,
    // so start(12) goes with lesson 13.
    std::string speech(int lesson, const std::string& family, const std::string& text) {
        char path[128];
        std::snprintf(path, sizeof path, "sound/word/word/%02d_%s/%s.mp3", lesson, family.c_str(),
                      text.c_str());
        return path;
    }
};

TEST_F(GameWordTest, TheCardSpeaksItsFamilyThenFourBallsComeOutWithTheirPieces) {
    GameWord* game = start(0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(runningTimeline(game->getCard()), "start");
    EXPECT_EQ(sounds("playBackgroundMusic"), std::vector<std::string>{"sound/word/bgm_word1.mp3"});
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"wordbgmcnt\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"wordbgmcnt\", 1)"});
    // The two waits bracket the family's speech between 1.7 s and 1.9 s after the start. The balls
    // must be out and ready by 4.3 s.
    stepSeconds(1.7f);
    EXPECT_TRUE(spoken().empty());
    stepSeconds(0.2f);
    EXPECT_EQ(spoken(), std::vector<std::string>{speech(1, "at", "at")});
    EXPECT_TRUE(balls(game).empty());
    stepSeconds(2.4f);
    ASSERT_EQ(balls(game).size(), 4u);
    EXPECT_TRUE(game->areBallsReady());
    EXPECT_EQ(sounds("playEffect").back(), "sound/word/appear.mp3");
    stepSeconds(0.7f);
    // Indexed by the ball's tag, in the ball layer's coordinates. The tolerance of 26 is the
    // circle's 25 points plus 1 to spare.
    const glanport::Vec2 homes[] = {{-252, 195}, {297, 229}, {-304, -220}, {319, -205}};
    for (int k = 0; k < 4; ++k) {
        Node* b = ball(game, k);
        ASSERT_NE(b, nullptr);
        // Hovering within 25 points of its home, circling.
        EXPECT_NEAR(b->getPosition().x, homes[k].x, 26.0f) << k;
        EXPECT_NEAR(b->getPosition().y, homes[k].y, 26.0f) << k;
        EXPECT_EQ(runningTimeline(b), "normal");
    }
}

TEST_F(GameWordTest, ATappedBallSpeaksPieceFamilyAndWordThenFiveBubblesRiseAndTheCardResets) {
    GameWord* game = start(0);
    ASSERT_NE(game, nullptr);
    untilBallsOut(game);
    // Drops the sounds of the opening, so that front() below is the first effect of the tap and
    // spoken() starts with the piece.
    clearSounds();
    Node* tapped = ball(game, 0);
    ASSERT_NE(tapped, nullptr);
    tapAt(pictureCentre(tapped));
    EXPECT_FALSE(game->areBallsReady());
    EXPECT_EQ(tapped->getParent(), game->getWordLayer());
    EXPECT_EQ(runningTimeline(tapped), "pop");
    EXPECT_EQ(sounds("playEffect").front(), "sound/word/bubblepop3.mp3");
    // The other balls fly off, each into its own corner.
    stepSeconds(0.6f);
    // The tapped ball is not among these, since it has changed layers. 0.69 * 1280 is 883.2, far
    // past the homes, which lie at most 319 to either side.
    for (Node* other : balls(game)) {
        EXPECT_GT(std::abs(other->getPosition().x), 0.69f * 1280) << other->getTag();
    }
    stepSeconds(1.3f);  // pop 0.25 s, then the move to the card: 1.0 s
    // Times since the tap: the piece has been spoken twice by 1.9 s, the family by 3.4 s, the word
    // by 5.4 s, and the first bubble is up by 6.9 s. The waits add up, so changing one moves all
    // the later checks.
    EXPECT_EQ(spoken(), (std::vector<std::string>{speech(1, "at", "c"), speech(1, "at", "c")}));
    stepSeconds(1.5f);
    EXPECT_EQ(spoken().back(), speech(1, "at", "at"));
    stepSeconds(2.0f);
    EXPECT_EQ(spoken().back(), speech(1, "at", "cat"));
    EXPECT_EQ(game->getCurrentWord(), "cat");
    EXPECT_EQ(game->getBubblesLaunched(), 0);
    stepSeconds(1.5f);
    EXPECT_EQ(game->getBubblesLaunched(), 1);
    EXPECT_TRUE(game->areBallsReady());
    // Bubbles start 0.9 s apart, so four intervals bring the count from 1 to 5.
    stepSeconds(0.9f * 4);
    EXPECT_EQ(game->getBubblesLaunched(), 5);
    stepSeconds(2.0f);
    EXPECT_EQ(game->getBubblesLaunched(), 5) << "the schedule stops after the fifth bubble";
    EXPECT_EQ(game->getBubblesGone(), 5);
    // From the fifth bubble's end until the card has reset, nothing can be tapped.
    EXPECT_FALSE(game->areBallsReady());
    untilReady(game);
    EXPECT_EQ(game->getWordsDone(), 1);
    // The used ball does not come back, and the word layer returns to x = 0 for the next word.
    EXPECT_EQ(balls(game).size(), 3u);
    EXPECT_FLOAT_EQ(game->getWordLayer()->getPosition().x, 0.0f);
    EXPECT_EQ(sounds("playEffect").back(), "sound/word/scroll_l.mp3");
}

TEST_F(GameWordTest, APoppedBubbleSpeaksTheWordAndCountsLikeOneThatFliesOff) {
    GameWord* game = start(0);
    ASSERT_NE(game, nullptr);
    untilBallsOut(game);
    buildWord(game, 1);
    // Half a second is shorter than the 0.9 s between bubbles, so exactly one is in the field.
    stepSeconds(0.5f);
    std::vector<Node*> bubbles;
    ZelkUtil::findAllChildsByTag(game->getPlayField(), "touchbubble", bubbles);
    ASSERT_EQ(bubbles.size(), 1u);
    clearSounds();
    tapNode(bubbles[0]);
    EXPECT_EQ(spoken(), std::vector<std::string>{speech(1, "at", "mat")});
    EXPECT_EQ(sounds("playEffect").front(), "sound/word/bubblepop3.mp3");
    stepSeconds(0.4f);
    EXPECT_EQ(game->getBubblesGone(), 1);
    // Waits for the other four. The popped bubble must already be in the count, as no sixth one is
    // sent to replace it.
    letBubblesGo(game);
    untilReady(game);
    EXPECT_EQ(game->getWordsDone(), 1);
}

TEST_F(GameWordTest, ABackgroundTapWhileTheBallsMoveOnlyShowsTheTouchEffect) {
    GameWord* game = start(0);
    ASSERT_NE(game, nullptr);
    untilBallsOut(game);
    tapAt(pictureCentre(ball(game, 2)));
    ASSERT_FALSE(game->areBallsReady());
    // Counted after the ball's tap, so that the one extra child comes from the background tap.
    const size_t before = game->getPlayField()->getChildrenCount();
    tapAt(glanport::Vec2(640, 40));
    EXPECT_EQ(game->getPlayField()->getChildrenCount(), before + 1) << "the touch effect";
    EXPECT_EQ(balls(game).size(), 3u);
    // The effect removes itself when its "touch" timeline ends, well before the word's bubbles come.
    stepSeconds(2.0f);
    EXPECT_EQ(game->getPlayField()->getChildrenCount(), before) << "the effect removes itself";
}

TEST_F(GameWordTest, TheGameCompletesAfterTheFourthWordsBubblesWithoutResettingTheCard) {
    GameWord* game = start(0);
    ASSERT_NE(game, nullptr);
    untilBallsOut(game);
    const char* words[] = {"cat", "mat", "hat", "pat"};
    for (int k = 0; k < 4; ++k) {
        buildWord(game, k);
        EXPECT_EQ(game->getCurrentWord(), words[k]);
        letBubblesGo(game);
        // After the last word there is no reset to wait for, so untilReady would run out of steps
        // and fail.
        if (k < 3) {
            untilReady(game);
        }
    }
    EXPECT_TRUE(game->isCompleting());
    EXPECT_NE(game->getWordLayer()->getPosition().x, 0.0f) << "the last word stays built";
    EXPECT_FALSE(game->getCompletionNode()->isVisible());
    stepSeconds(1.6f);
    EXPECT_TRUE(game->getCompletionNode()->isVisible());
    EXPECT_FALSE(game->isCompleting());
}

TEST_F(GameWordTest, LessonThirteenShowsTwoPicturesButSpellsAndSpeaksFoxAndBox) {
    GameWord* game = start(12);
    ASSERT_NE(game, nullptr);
    // The doubled letters keep the second f and b distinct while the balls are being made. Once
    // the balls are out they are single letters again, so ball 2 gives "fox" and not "ffox".
    EXPECT_EQ(game->getPieces(), (std::vector<std::string>{"b", "f", "ff", "bb"}));
    untilBallsOut(game);
    EXPECT_EQ(game->getPieces(), (std::vector<std::string>{"b", "f", "f", "b"}));
    clearSounds();
    buildWord(game, 2);
    EXPECT_EQ(game->getCurrentWord(), "fox");
    EXPECT_EQ(spoken(), (std::vector<std::string>{speech(13, "ox", "f"), speech(13, "ox", "f"),
                                                  speech(13, "ox", "ox"), speech(13, "ox", "fox")}));
    letBubblesGo(game);
    untilReady(game);
    buildWord(game, 3);
    EXPECT_EQ(game->getCurrentWord(), "box");
}

// Lesson 22 ("ch"): "crun" and "mun" go into the left blank, "oo" and "omp" into the right one, and after
// each word the side is decided afresh.
TEST_F(GameWordTest, LessonTwentyTwoPutsEachPieceOnItsOwnSide) {
    GameWord* game = start(21);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getPlacementMode(), GameWord::kEitherSide);
    untilBallsOut(game);
    Node* family = ZelkUtil::findFirstChildByTag(game->getCard(), "spWord", false);
    struct Case {
        int ball;
        const char* word;
        int mode;
    };
    // Ordered so that the side changes with each word: left, right, left, right. A side left over
    // from the word before would fail the next check.
    const Case cases[] = {{1, "crunch", GameWord::kPieceLeft},
                          {0, "choo", GameWord::kPieceRight},
                          {2, "munch", GameWord::kPieceLeft},
                          {3, "chomp", GameWord::kPieceRight}};
    for (const Case& c : cases) {
        Node* b = ball(game, c.ball);
        ASSERT_NE(b, nullptr);
        buildWord(game, c.ball);
        EXPECT_EQ(game->getCurrentWord(), c.word);
        EXPECT_EQ(game->getPlacementMode(), c.mode);
        const bool pieceLeft = b->getPosition().x < family->getPosition().x;
        // The placement constants carry the side in their sign: the mode with the piece on the
        // left is below zero.
        EXPECT_EQ(pieceLeft, c.mode < 0) << c.word;
        letBubblesGo(game);
        if (std::string(c.word) != "chomp") {
            untilReady(game);
            EXPECT_EQ(game->getPlacementMode(), GameWord::kEitherSide) << "after " << c.word;
        }
    }
}

// Lesson 24 ("wh") puts the family first; the card's shift centres "whistle" with 0.45, the others with 0.42.
TEST_F(GameWordTest, LessonTwentyFourShiftsTheCardByItsPiecesFactor) {
    GameWord* game = start(23);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getPlacementMode(), GameWord::kFamilyFirst);
    untilBallsOut(game);
    Node* q = ZelkUtil::findFirstChildByTag(game->getCard(), "spWord", false);
    Node* blank = ZelkUtil::findFirstChildByTag(game->getCard(), "spBlank", false);
    ASSERT_NE(q, nullptr);
    ASSERT_NE(blank, nullptr);
    // Distance from the family's left edge to the blank's right edge, with each half width taken
    // at its node's scale. Say the edges are at -200 and 200, which gives 400: a word 300 wide
    // leaves 100, and the shift is 45 with the factor 0.45 or 42 with 0.42.
    const float edge = blank->getPosition().x + blank->getContentSize().width * 0.5f * blank->getScale() -
                       (q->getPosition().x - q->getContentSize().width * 0.5f * q->getScale());
    for (int k : {3, 0}) {
        Node* b = ball(game, k);
        ASSERT_NE(b, nullptr);
        // Read before the tap, so the prediction is made first and the word layer must then come
        // to rest on it.
        const GameWord::WordPlacement placement = game->placementFor(b);
        const float factor = k == 3 ? 0.45f : 0.42f;
        EXPECT_NEAR(placement.shift, (edge - placement.wordWidth) * factor, 0.01f) << k;
        buildWord(game, k);
        EXPECT_NEAR(game->getWordLayer()->getPosition().x, placement.shift, 0.5f) << k;
        EXPECT_GT(b->getPosition().x, q->getPosition().x) << "the piece follows the family";
        letBubblesGo(game);
        untilReady(game);
    }
}

// The word, zoomed, fits the screen: the zoom is limited to 85 % of the field's width (90 % for the four
// widest pieces), so the longest words are zoomed less.
TEST_F(GameWordTest, TheZoomOfALongWordStaysWithinTheField) {
    GameWord* game = start(19);  // "ng": spring
    ASSERT_NE(game, nullptr);
    untilBallsOut(game);
    Node* b = ball(game, 1);
    ASSERT_NE(b, nullptr);
    const GameWord::WordPlacement placement = game->placementFor(b);
    buildWord(game, 1);
    EXPECT_EQ(game->getCurrentWord(), "spring");
    // The field's width in the scene's own units: 720 / 768 is 0.9375, so 1280 pixels are about
    // 1365 units and the 85 % limit is about 1160.5. The 0.5 added below allows for rounding.
    const float field = 1280.0f / (720.0f / 768.0f);
    EXPECT_LE(placement.wordWidth * game->getZoomFactor(), field * 0.85f + 0.5f);
    // The family's scale is the ratio to the standard zoom: 1 for a word zoomed in full, less for
    // one that had to be limited.
    EXPECT_NEAR(game->getFamilyZoomScale(), game->getZoomFactor() / GameWord::kWordZoom, 1e-4f);
}

// On every screen the ball is taken where its picture is drawn, and not beside it.
TEST_F(GameWordTest, EachBallIsTakenWhereItsPictureIsDrawnOnEveryScreen) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        openScreen(screen);
        GameWord* game = start(0);
        ASSERT_NE(game, nullptr);
        untilBallsOut(game);
        Node* b = ball(game, 3);
        ASSERT_NE(b, nullptr);
        Node* picture = ZelkUtil::findFirstChildByTag(b, "spBubble", false);
        // Holds the picture's lower left corner; the size stays zero, and the opposite corner is
        // worked out separately.
        const glanport::Rect box =
            glanport::Rect(picture->convertToWorldSpace(glanport::Vec2(0, 0)), glanport::Size(0, 0));
        const glanport::Vec2 far = picture->convertToWorldSpace(
            glanport::Vec2(picture->getContentSize().width, picture->getContentSize().height));
        // Just outside the picture's right edge nothing is taken; inside its left part the ball is.
        tapAt(glanport::Vec2(far.x + 4, (box.origin.y + far.y) / 2));
        EXPECT_TRUE(game->areBallsReady());
        // A fifth of the way in from the left edge, where a touch area displaced to the right
        // would miss.
        tapAt(glanport::Vec2(box.origin.x + (far.x - box.origin.x) * 0.2f, (box.origin.y + far.y) / 2));
        EXPECT_FALSE(game->areBallsReady());
        EXPECT_EQ(b->getParent(), game->getWordLayer());
    }
}

}  // namespace
}  // namespace gametest
