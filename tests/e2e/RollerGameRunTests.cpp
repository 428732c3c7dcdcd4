#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// A child plays lesson 4's roller game on the desktop, from the home screen to the completion screen: the
// lesson strip is dragged until lesson 4's panel shows, its game button is tapped, and each word's picture is
// carried past the seats of the row of cars, so the car its word belongs to takes it whatever order the
// labels came in (the play-throughs' own piece, by name).

namespace {

TEST(RollerGameRun, LessonFoursRollerGameIsPlayedFromTheHomeScreenToItsStars) {
    const std::string script = PlayRun::firstStartToHome() + PlayRun::tapLessonButton("spGame", 4) +
                               PlayRun::playRollerGame("roller") +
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
    PlayRun::keepScreenshots(result, "run", {"roller-question", "roller-ride", "roller-complete"});
    EXPECT_NE(readFile(data + "/properties.txt").find("i\tGAME_LAST_INDEX\t1\n"), std::string::npos)
        << "the completed game is counted";
}

}  // namespace
