#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// Lesson 1's arcade game played on the desktop from the home screen to its completion screen, by taps on the
// buttons where the launcher finds them drawn (the play-throughs' piece for every arcade lesson).

namespace {

TEST(ArcadeGameRun, LessonOnesArcadeGameIsPlayedFromTheHomeScreenToItsStars) {
    const std::string script = PlayRun::firstStartToHome() +
                               "wait 60\n"
                               "tap-node spGame[1]\n" +
                               PlayRun::playArcadeGame("arcade") +
                               "expect-sound sound/ending/target8.mp3\n"
                               "expect-no-missing-files\n";
    std::string data;
    const LauncherResult result = PlayRun::run(script, data);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    PlayRun::keepScreenshots(result, "run", {"arcade-question", "arcade-complete"});
    EXPECT_NE(readFile(data + "/properties.txt").find("i\tGAME_LAST_INDEX\t1\n"), std::string::npos)
        << "the completion was counted: " << readFile(data + "/properties.txt");
}

}  // namespace
