// The roller game as a person checks it by eye, at the phone, tablet and 1280x720 sizes, kept in
// build/screenshots/game/: the cars waiting with the first picture, a picture being dragged, and the train's
// ride. Each also checks a few pixels of what must show.

#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameRoller.h"
#include "tests/game/GameRollerTestSupport.h"

namespace gametest {
namespace {

class GameRollerScreenshotTest : public GameRollerTest, public ::testing::WithParamInterface<Screen> {
protected:
    // The colour drawn at a point of the design space (y up), from a screenshot (top row first).
    static bool isSkyBlue(const glanport::Color4B& c) { return c.b > 200 && c.r < 180 && c.g > 150; }
    static bool isCream(const glanport::Color4B& c) { return c.r > 235 && c.g > 235 && c.b > 215; }
    static bool isRed(const glanport::Color4B& c) { return c.r > 180 && c.g < 110 && c.b < 110; }

    // How many points of a small grid around `centre` (design points) have a colour of the kind.
    template <class Test>
    int countAround(const std::vector<uint8_t>& shot, const Vec2& centre, float half, Test test) const {
        int found = 0;
        for (float dx = -half; dx <= half; dx += half / 5) {
            for (float dy = -half; dy <= half; dy += half / 5) {
                found += test(pixel(shot, centre + Vec2(dx, dy))) ? 1 : 0;
            }
        }
        return found;
    }

    static Vec2 worldOf(Node* node, const Vec2& local) { return node->convertToWorldSpace(local); }
};

TEST_P(GameRollerScreenshotTest, TheRollerGameFromTheCarsToTheTrainRide) {
    openScreen(GetParam());
    auto* game = startGame<GameRoller>(GameBaseScene::kKindRoller, 0);
    ASSERT_NE(game, nullptr);
    stepSeconds(1.0f);
    std::vector<uint8_t> shot = screenshot("roller-1-cars-and-picture");
    const float scale = windowSize().height / 768.0f;
    EXPECT_TRUE(isSkyBlue(pixel(shot, Vec2(windowSize().width / 2, windowSize().height - 20))));
    // Each car's label plate is cream with the word on it; the first picture is drawn at the bottom.
    for (int i = 0; i < 3; ++i) {
        Node* label = ZelkUtil::findFirstChildByTag(game->getCar(i), "spWord", false);
        const Vec2 plate = glanport::NodeFinder::worldCentre(label);
        EXPECT_GT(countAround(shot, plate + Vec2(0, 24 * scale), 6 * scale, isCream), 20) << "car " << i;
        EXPECT_GT(
            countAround(shot, plate, 20 * scale, [](const glanport::Color4B& c) { return !isCream(c); }), 10)
            << "the word on car " << i;
    }
    Node* picture = game->getObject(0);
    const Vec2 centre =
        glanport::NodeFinder::worldCentre(ZelkUtil::findFirstChildByTag(picture, "spImage", false));
    EXPECT_LT(countAround(shot, centre, 40 * scale, isSkyBlue), 5) << "the jam's picture covers its place";

    // A finger takes the picture up towards the cars.
    const Vec2 from = framePixel(centre);
    const Vec2 to = framePixel(centre + Vec2(60, 150) * scale);
    glanport::TouchDispatcher* touches = glanport::Director::getInstance()->getTouchDispatcher();
    touches->touchesBegan(0, from.x, from.y);
    step();
    touches->touchesMoved(0, to.x, to.y);
    shot = screenshot("roller-2-dragging");
    EXPECT_EQ(game->getDraggedObject(), picture);
    touches->touchesEnded(0, to.x, to.y);

    step();
    EXPECT_EQ(game->getObject(0)->getPosition(), Vec2(0, 60)) << "back to its place";

    for (int k = 0; k < 3; ++k) {
        ASSERT_NO_FATAL_FAILURE(placeCurrentPicture(game));
    }
    // The ride: 1 s of waiting and 2 s of scrolling after the last car's 2 s, then 2 s into the ride.
    stepSeconds(7.0f);
    shot = screenshot("roller-3-train-ride");
    for (int i = 0; i < 3; ++i) {
        Node* car =
            ZelkUtil::findFirstChildByTag(game->getFinaleNode(), "lastroller" + std::to_string(i), false);
        ASSERT_NE(car, nullptr);
        const Vec2 body = worldOf(car, Vec2(5, -174));
        if (body.x < 10 || body.x > windowSize().width - 10) {
            continue;  // still off the screen
        }
        EXPECT_GT(countAround(shot, body, 3 * scale,
                              [i](const glanport::Color4B& c) { return i == 0 ? isRed(c) : !isSkyBlue(c); }),
                  20)
            << "car " << i << " of the train";
    }

    for (int i = 0; i < 600 && !game->getCompletionNode()->isVisible(); ++i) {
        step();
    }
    stepSeconds(1.5f);
    shot = screenshot("roller-4-completion");
    Node* star = ZelkUtil::findFirstChildByTag(game->getCompletionNode(), "star1", false);
    const glanport::Color4B gold = pixel(shot, glanport::NodeFinder::worldCentre(star));
    EXPECT_GT(gold.r, 200);
    EXPECT_GT(gold.g, 150) << "the first star shines gold";
}

INSTANTIATE_TEST_SUITE_P(Screens, GameRollerScreenshotTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                             return std::string(screen.param.name == std::string("720p") ? "w1280"
                                                                                         : screen.param.name);
                         });

}  // namespace
}  // namespace gametest
