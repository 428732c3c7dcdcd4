// Screenshots of the bridge game that a person checks by eye, at the phone, tablet and 1280x720 sizes, kept
// in build/screenshots/game/: the first question, the bridge half built, the finale on the island and the
// completion screen. Each also checks a few pixels of what must show.

#include <string>
#include <vector>

#include "tests/game/GameBridgeTestSupport.h"

namespace gametest {
namespace {

using glanport::Node;
using glanport::Vec2;

class GameBridgeScreenshotTest : public GameBridgeTestBase, public ::testing::WithParamInterface<Screen> {
protected:
    // The colour drawn at a point of the design space (y up), from a screenshot (top row first).
    // The point of the design space where a point of the play field is drawn.
    static Vec2 onScreen(GameBridge* game, const Vec2& field) {
        return game->getPlayField()->convertToWorldSpace(field);
    }
    static bool isSkyOrSea(const glanport::Color4B& c) { return c.b > 150 && c.b > c.r + 40; }
    static bool isFamilyBlue(const glanport::Color4B& c) { return c.b > 170 && c.r < 80 && c.g < 130; }

    void answerRight(GameBridge* game) {
        ASSERT_TRUE(untilBoxesReady(game));
        const int slot = rightSlot(game);
        ASSERT_GE(slot, 0);
        tapAt(pictureCentre(game->getBox(slot)));
        ASSERT_FALSE(game->areBoxesReady());
    }
};

TEST_P(GameBridgeScreenshotTest, TheBridgeGameFromTheFirstQuestionToTheTreasure) {
    openScreen(GetParam());
    GameBridge* game = start(5);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(untilBoxesReady(game));
    stepSeconds(0.8f);
    std::vector<uint8_t> shot = screenshot("bridge-1-question");
    // Each box shows its word's picture: the middle of the picture is not the sea behind it.
    for (int slot = 0; slot < GameBridge::kBoxCount; ++slot) {
        Node* box = game->getBox(slot);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(isSkyOrSea(pixel(shot, pictureCentre(box)))) << "box " << slot;
    }
    // The family's letters stand in the bubble, in blue.
    const Vec2 word = glanport::NodeFinder::worldCentre(
        ZelkUtil::findFirstChildByTag(game->getQuestion(), "spWord", false));
    int blue = 0;
    for (int dx = -60; dx <= 60; dx += 3) {
        for (int dy = -20; dy <= 20; dy += 5) {
            blue += isFamilyBlue(pixel(shot, word + Vec2(dx, dy))) ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 8) << "the family in the bubble";

    answerRight(game);
    answerRight(game);
    ASSERT_TRUE(untilBoxesReady(game));
    stepSeconds(0.8f);
    shot = screenshot("bridge-2-half-way");
    // The two boxes in the bridge cover the first two dashed gaps.
    EXPECT_EQ(game->getFinishLayer()->getChildrenCount(), 2u);

    answerRight(game);
    answerRight(game);
    for (int i = 0; i < 600 && game->getFinishStep() < 3; ++i) {
        step();
    }
    stepSeconds(0.4f);
    shot = screenshot("bridge-3-treasure");
    const Vec2 character = glanport::NodeFinder::worldCentre(game->getCharacter());
    const Vec2 island = onScreen(game, Vec2(321, 139 + 40));
    EXPECT_NEAR(character.x, island.x, 30.0f * windowSize().height / 768)
        << "the character reached the island";

    stepSeconds(2.5f);
    shot = screenshot("bridge-4-completion");
    EXPECT_TRUE(game->getCompletionNode()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Screens, GameBridgeScreenshotTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                             return std::string(screen.param.name == std::string("720p") ? "w1280"
                                                                                         : screen.param.name);
                         });

}  // namespace
}  // namespace gametest
