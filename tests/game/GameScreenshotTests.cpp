// One screenshot per state of the word bubble game that a person checks by eye, at the phone, tablet and
// 1280x720 sizes, kept in build/screenshots/game/. Each also checks a few pixels of what must show.

#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameWord.h"
#include "Classes/game/PopupCostume.h"
#include "tests/game/GameSceneTestSupport.h"

namespace gametest {
namespace {

using glanport::Node;

// Runs the test below once for each entry of kScreens. The colour checks are loose thresholds
// instead of exact values, so the blended edge pixels of a letter can count as well: (200, 60, 60)
// passes as red, while (160, 60, 60) is too dark.
class GameScreenshotTest : public GameSceneTest, public ::testing::WithParamInterface<Screen> {
protected:
    static bool isLight(const glanport::Color4B& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool isRed(const glanport::Color4B& c) { return c.r > 170 && c.g < 110 && c.b < 110; }
    static bool isBlue(const glanport::Color4B& c) { return c.b > 150 && c.r < 90; }

    // Looks under the ball layer alone, so a ball that was tapped and moved into the word is no
    // longer found. Fetch the pointer before the tap and keep it. Returns null when no ball has
    // tag k.
    Node* ball(GameWord* game, int k) {
        std::vector<Node*> found;
        ZelkUtil::findAllChildsByTag(game->getBallLayer(), "ccbBall", found, ZelkUtil::kDefaultSearchDepth,
                                     false);
        for (Node* b : found) {
            if (b->getTag() == k) {
                return b;
            }
        }
        return nullptr;
    }
};

TEST_P(GameScreenshotTest, TheWordBubbleGameFromCardToStars) {
    openScreen(GetParam());
    auto* game = startGame<GameWord>(GameBaseScene::kKindWord, 0);
    ASSERT_NE(game, nullptr);
    stepSeconds(5.2f);
    std::vector<uint8_t> shot = screenshot("word-1-card-with-balls");
    Node* family = ZelkUtil::findFirstChildByTag(game->getCard(), "spWord", false);
    // The ball's middle is its light centre, with the red piece letter on it; the family is blue.
    Node* first = ball(game, 1);
    ASSERT_NE(first, nullptr);
    const glanport::Vec2 ballCentre =
        glanport::NodeFinder::worldCentre(ZelkUtil::findFirstChildByTag(first, "spBubble", false));
    // Samples above the centre, clear of the letter in the middle. The distance grows with the
    // window: at a height of 720 it is 0.35 * 250 * 720 / 768, about 82 pixels.
    EXPECT_TRUE(
        isLight(pixel(shot, ballCentre + glanport::Vec2(0, 0.35f * 250 * windowSize().height / 768))));
    // Takes 41 samples on one line through the family's centre. The line also crosses the gaps
    // between strokes, so four blue hits are enough.
    int blue = 0;
    const glanport::Vec2 familyCentre = glanport::NodeFinder::worldCentre(family);
    for (int dx = -40; dx <= 40; dx += 2) {
        blue += isBlue(pixel(shot, familyCentre + glanport::Vec2(dx, 0))) ? 1 : 0;
    }
    EXPECT_GT(blue, 3) << "the family's letters are drawn in blue";

    tapAt(ballCentre);
    stepSeconds(3.0f);
    shot = screenshot("word-2-built-word");
    int red = 0;
    const glanport::Vec2 piece =
        glanport::NodeFinder::worldCentre(ZelkUtil::findFirstChildByTag(first, "spWord", false));
    // A grid of 31 by 11 points is searched, because where the strokes fall depends on the letter
    // and the screen size.
    for (int dx = -30; dx <= 30; dx += 2) {
        for (int dy = -20; dy <= 20; dy += 4) {
            red += isRed(pixel(shot, piece + glanport::Vec2(dx, dy))) ? 1 : 0;
        }
    }
    EXPECT_GT(red, 3) << "the piece's letter stands in the blank, in red";

    stepSeconds(4.6f);
    shot = screenshot("word-3-bubbles");
    EXPECT_GE(game->getBubblesLaunched(), 2);

    // Ends the game right after the first word instead of playing the other three, since the
    // completion's look does not need them.
    game->onComplete(0.0f);
    stepSeconds(2.0f);
    shot = screenshot("word-4-completion");
    Node* star = ZelkUtil::findFirstChildByTag(game->getCompletionNode(), "star1", false);
    const glanport::Color4B gold = pixel(shot, glanport::NodeFinder::worldCentre(star));
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.g, 150) << "the first star shines gold";

    PopupCostume* popup = PopupCostume::create(game);
    popup->showPopup(game, 500);
    stepSeconds(0.6f);
    tapNode(ZelkUtil::findFirstChildByTag(popup, "spBtn1", false));
    stepSeconds(0.5f);
    shot = screenshot("word-5-costume-popup");
    EXPECT_EQ(popup->getChosenSlot(), 1);
}

// The 720p screen appears as w1280 in the test names; the others keep their own name.
INSTANTIATE_TEST_SUITE_P(Screens, GameScreenshotTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                             return std::string(screen.param.name == std::string("720p") ? "w1280"
                                                                                         : screen.param.name);
                         });

}  // namespace
}  // namespace gametest
