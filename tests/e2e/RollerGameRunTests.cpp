#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// A child plays lesson 4's roller game on the desktop, from the home screen to the completion screen: the
// lesson strip is dragged until lesson 4's panel shows, its game button is tapped, and each word's picture is
// dragged along the row of cars, so the car its word belongs to takes it whatever order the labels came in.
//
// The panels carry no lesson of their own in their names, so the strip's drag and the game button's tap are
// points of the 640x360 frame, measured from the home screen's layout (`describe-scene`). The drags in the
// game are points of its layout: the picture rests at (0, 60) of the field and the cars' seats are at
// (-280, 319), (20, 319) and (320, 319); the field is centred across and 768 points high, so at 360 pixels a
// point is 0.46875 pixels.

namespace {

constexpr const char* kAlongTheCars = "drag 320,332 189,210 329,210 470,210 frames 60\n";

std::string rollerGameOfLessonFour() {
    std::string script = PlayRun::firstStartToHome() +
                         "wait 60\n"
                         "drag 0.8,0.5 0.5,0.5 0.4,0.5 frames 60\n"
                         "wait 90\n"
                         "tap 550,248\n"
                         "wait-scene GameRoller 10s\n";
    for (int k = 0; k < 3; ++k) {
        script += "wait-node spObj" + std::to_string(k) + " 5s\nwait 40\n";
        if (k == 0) {
            script += "screenshot question\n";
        }
        script += kAlongTheCars;
    }
    return script;
}

TEST(RollerGameRun, LessonFoursRollerGameIsPlayedFromTheHomeScreenToItsStars) {
    const std::string script = rollerGameOfLessonFour() +
                               "wait 400\n"
                               "screenshot ride\n"
                               "wait-node on_complete 15s\n"
                               "wait 90\n"
                               "screenshot completion\n"
                               // Each picture is said as it comes and again in its car, in word order.
                               "expect-sound sound/roller/word/04_am/jam.mp3\n"
                               "expect-sound sound/roller/dingling.mp3\n"
                               "expect-sound sound/roller/word/04_am/jam.mp3\n"
                               "expect-sound sound/roller/word/04_am/ham.mp3\n"
                               "expect-sound sound/roller/dingling.mp3\n"
                               "expect-sound sound/roller/word/04_am/ham.mp3\n"
                               "expect-sound sound/roller/word/04_am/yam.mp3\n"
                               "expect-sound sound/roller/dingling.mp3\n"
                               "expect-sound sound/roller/word/04_am/yam.mp3\n"
                               "expect-sound sound/roller/trainend.mp3\n"
                               "expect-sound sound/ending/target8.mp3\n"
                               "expect-no-missing-files\n";
    std::string data;
    const LauncherResult result = PlayRun::run(script, data);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    PlayRun::keepScreenshots(result, "roller", {"question", "ride", "completion"});
    EXPECT_NE(readFile(data + "/properties.txt").find("i\tGAME_LAST_INDEX\t1\n"), std::string::npos)
        << "the completed game is counted";
}

}  // namespace
