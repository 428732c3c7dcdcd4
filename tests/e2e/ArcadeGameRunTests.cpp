#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// Lesson 1's arcade game played on the desktop from the home screen to its completion screen, by taps on the
// buttons where the launcher finds them drawn.

namespace {

// One picture: once the buttons have come up, the three are pressed left to right. Whichever is right takes
// its star and puts the buttons away, so the presses after it only sparkle; the presses before it are
// wrong answers, which the game answers by saying the pressed word.
std::string answerOnePicture(bool last) {
    return std::string(
               "wait-node ccbBtn0 10s\n"
               "wait 30\n"
               "tap-node ccbBtn0\nwait 6\n"
               "tap-node ccbBtn1\nwait 6\n"
               "tap-node ccbBtn2\nwait 2\n"
               "expect-sound sound/arcade/right.mp3\n") +
           // The star spins in and the buttons go away before the next picture's come up; after the last
           // they stay under the completion screen.
           std::string(last ? "" : "wait-gone ccbBtn0 5s\n");
}

TEST(ArcadeGameRun, LessonOnesArcadeGameIsPlayedFromTheHomeScreenToItsStars) {
    std::string script = PlayRun::firstStartToHome() +
                         "wait 60\n"
                         "tap-node spGame[1]\n"
                         "wait-scene GameArcade 10s\n"
                         "expect-sound sound/arcade/robot.mp3\n"
                         "wait-node ccbBtn0 10s\n"
                         "wait 30\n"
                         "screenshot question\n";
    for (int picture = 0; picture < 4; ++picture) {
        script += answerOnePicture(picture == 3);
    }
    script +=
        "wait-node on_complete 5s\n"
        "expect-sound sound/arcade/dingx4.mp3\n"
        "wait 1.5s\n"
        "expect-sound sound/ending/target8.mp3\n"
        "screenshot completion\n"
        "expect-no-missing-files\n";
    std::string data;
    const LauncherResult result = PlayRun::run(script, data);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    PlayRun::keepScreenshots(result, "arcade-run", {"question", "completion"});
    EXPECT_NE(readFile(data + "/properties.txt").find("i\tGAME_LAST_INDEX\t1\n"), std::string::npos)
        << "the completion was counted: " << readFile(data + "/properties.txt");
}

}  // namespace
