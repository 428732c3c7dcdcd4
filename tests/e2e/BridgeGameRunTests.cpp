#include <gtest/gtest.h>

#include <string>

#include "engine/image/Image.h"
#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// A child plays the bridge game of lesson 2 on the desktop, from the home screen to the stars, by touches
// (the play-throughs' piece for every bridge lesson).

namespace {

// No intro video (the player finds none), so the intro hands over to the home screen after its cover.
constexpr const char* kNoIntroVideo = "JAVA_TOOL_OPTIONS=-Dphonics.player.resources=/nonexistent";

TEST(BridgeGameRun, LessonTwosGameIsPlayedFromTheHomeScreenToItsStarsByTouches) {
    // Not one of the first starts: the intro goes straight on to the home screen.
    const std::string data = LauncherRun::makeReturningChildDataDir();
    ASSERT_FALSE(data.empty());
    // The home screen opens at lesson 1; the second panel's game button is lesson 2's bridge game.
    const std::string script =
        "wait-scene MainMenuScene 30s\n"
        "wait 1s\n"
        "tap-node spGame[2]\n" +
        PlayRun::playBridgeGame("bridge", "expect-sound sound/bridge/word/02_ap/ap.mp3\n") +
        "expect-sound sound/ending/target8.mp3\n"
        "expect-no-missing-files\n";
    const LauncherResult result = LauncherRun::run(
        {"--headless", "--services", "desktop", "--data-dir", data, "--size", PlayRun::kSmallFrame}, script,
        {"env", kNoIntroVideo});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    PlayRun::keepScreenshots(result, "run", {"bridge-question", "bridge-complete"});
    EXPECT_NE(readFile(data + "/properties.txt").find("i\tGAME_LAST_INDEX\t1\n"), std::string::npos)
        << "the completed game is counted";

    glanport::Image completion;
    ASSERT_TRUE(completion.initWithImageFile(result.outDir + "/bridge-complete.png"));
    ASSERT_EQ(completion.getWidth(), 640);
    // The first star, earned now, shines gold at the top left of the completion panel.
    const size_t star = (static_cast<size_t>(85) * completion.getWidth() + 196) * 4;
    EXPECT_GT(completion.getData()[star], 230);
    EXPECT_GT(completion.getData()[star + 1], 200);
    EXPECT_LT(completion.getData()[star + 2], 170);
}

}  // namespace
