// Screenshots of the arcade game that a person checks by eye, at the phone, tablet and 1280x720 sizes, kept
// in build/screenshots/game/: the robot asking its question and the finale with four stars. Each also checks
// a few pixels of what must show.

#include <string>
#include <vector>

#include "Classes/game/GameArcade.h"
#include "Classes/game/GameBaseScene.h"
#include "tests/game/GameSceneTestSupport.h"

namespace gametest {
namespace {

using glanport::Node;

class GameArcadeScreenshotTest : public GameSceneTest, public ::testing::WithParamInterface<Screen> {
protected:
    // Pixels around a point (a square of `half` design points each way) for which `test` holds.
    template <class Test>
    int countAround(const std::vector<uint8_t>& rgba, const glanport::Vec2& centre, float half,
                    Test test) const {
        int count = 0;
        for (float dx = -half; dx <= half; dx += half / 8) {
            for (float dy = -half; dy <= half; dy += half / 8) {
                count += test(pixel(rgba, centre + glanport::Vec2(dx, dy))) ? 1 : 0;
            }
        }
        return count;
    }
    static bool isDarkWord(const glanport::Color4B& c) {
        return c.r < 90 && c.g < 90 && c.b > 60 && c.b < 140;
    }
    static bool isGold(const glanport::Color4B& c) { return c.r > 220 && c.g > 150 && c.b < 120; }

    void untilReady(GameArcade* game) {
        for (int i = 0; i < 600 && !game->isReady(); ++i) {
            step();
        }
        ASSERT_TRUE(game->isReady());
    }
};

TEST_P(GameArcadeScreenshotTest, TheRobotAsksItsQuestionAndCelebratesFourStars) {
    openScreen(GetParam());
    auto* game = startGame<GameArcade>(GameBaseScene::kKindArcade, 0);
    ASSERT_NE(game, nullptr);
    untilReady(game);
    stepSeconds(0.5f);
    std::vector<uint8_t> shot = screenshot("arcade-1-question");
    // The buttons' words are drawn in dark letters on their light keys.
    for (int i = 0; i < GameArcade::kButtonCount; ++i) {
        Node* word = ZelkUtil::findFirstChildByTag(game->getButton(i), "spWord", false);
        const float half = 0.3f * word->getContentSize().height * windowSize().height / 768;
        EXPECT_GT(countAround(shot, glanport::NodeFinder::worldCentre(word), half, isDarkWord), 4) << i;
    }
    // No star shines yet in its slot.
    Node* firstStar = ZelkUtil::findFirstChildByTag(game->getPlayField(), "ccbStar0", false);
    const glanport::Vec2 slot = firstStar->convertToWorldSpace(glanport::Vec2(0, 0));
    EXPECT_EQ(countAround(shot, slot, 8, isGold), 0);

    // Four right answers.
    for (int round = 0; round < GameArcade::kWordsPerGame; ++round) {
        untilReady(game);
        for (int i = 0; i < GameArcade::kButtonCount; ++i) {
            if (GameArcade::wordOfButton(game->getButton(i)) == game->getCurrentWord()) {
                Node* word = ZelkUtil::findFirstChildByTag(game->getButton(i), "spWord", false);
                tapAt(glanport::NodeFinder::worldCentre(word));
                break;
            }
        }
        for (int i = 0; i < 300 && game->getPosition() == round; ++i) {
            step();
        }
    }
    stepSeconds(0.9f);
    ASSERT_TRUE(game->isCompleting());
    shot = screenshot("arcade-2-four-stars");
    for (int i = 0; i < GameArcade::kWordsPerGame; ++i) {
        Node* star =
            ZelkUtil::findFirstChildByTag(game->getPlayField(), "ccbStar" + std::to_string(i), false);
        ASSERT_EQ(star->getChildrenCount(), 1u);
        // The stars dance at the finale, so each is looked for where its picture is now.
        const glanport::Vec2 at = glanport::NodeFinder::worldCentre(star->getChildren().raw().front());
        EXPECT_GT(countAround(shot, at, 8, isGold), 10) << i;
    }
    stepSeconds(3.2f);
    shot = screenshot("arcade-3-completion");
    Node* star = ZelkUtil::findFirstChildByTag(game->getCompletionNode(), "star1", false);
    EXPECT_GT(countAround(shot, glanport::NodeFinder::worldCentre(star), 6, isGold), 10) << "star one shines";
}

INSTANTIATE_TEST_SUITE_P(Screens, GameArcadeScreenshotTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                             return std::string(screen.param.name == std::string("720p") ? "w1280"
                                                                                         : screen.param.name);
                         });

}  // namespace
}  // namespace gametest
