// One word bubble game played in the launcher as a child plays it: from the home screen, the first lesson's
// word button opens the game; the balls are tapped where they float, the rising bubbles where they pass, and
// after the fourth word the completion screen shows its star.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/LauncherRun.h"

namespace {

// Frame pixels (origin top left) of the four balls' homes on a 960x540 frame: the play field is centred and
// scaled by 540 / 768.
const char* const kBalls[] = {"303,133", "689,109", "266,425", "704,414"};

std::string playScript() {
    // The first lesson's panel shows its word button (the letter balls) in its lower left.
    std::string script = "wait 2s\nscreenshot home\ntap 290,370\nwait 6s\nscreenshot balls\n";
    for (int k = 0; k < 4; ++k) {
        script += std::string("tap ") + kBalls[k] + "\n";
        script += "wait 6.5s\n";
        if (k == 0) {
            script += "screenshot word\n";
        }
        // The bubbles rise for about five seconds; a finger waits for them across the middle of the screen.
        for (int t = 0; t < 10; ++t) {
            script += std::string("tap ") + std::to_string(300 + 40 * t) + ",270\nwait 0.45s\n";
        }
        script += "wait 3s\n";
    }
    script += "wait 0.5s\nscreenshot stars\n";
    script += "expect-call KivGameProperty.setInt \"GAME_LAST_INDEX\" 1\n";
    return script;
}

TEST(GameWordPlay, FromTheHomeScreenFourWordsBuiltByTappingBallsEndOnTheCompletionScreen) {
    const LauncherResult result =
        LauncherRun::run({"--headless", "--services", "recording", "--size", "960x540"}, playScript());
    ASSERT_EQ(result.exitCode, 0) << result.log;
    ASSERT_TRUE(result.hasApp()) << result.log;
    const std::string calls = readFile(result.outDir + "/host-calls.txt");
    EXPECT_NE(calls.find("KivGameProperty.setInt(\"wordbgmcnt\""), std::string::npos);
    EXPECT_NE(calls.find("KivGameProperty.setInt(\"GAME_LAST_INDEX\", 1)"), std::string::npos) << calls;
    for (const char* shot : {"home", "balls", "word", "stars"}) {
        const PngSize size = readPngSize(result.outDir + "/" + shot + ".png");
        EXPECT_EQ(size.width, 960) << shot;
        EXPECT_EQ(size.height, 540) << shot;
    }
}

}  // namespace
