#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// A child plays the balloon game of lesson 3 on the desktop: from the first start to the home screen, along
// the lesson strip to the lesson's game button, then four balloons with the right words popped, to the
// completion screen with its star.

namespace {

// The strip moved so that the first three lessons' panels are on the screen; the same drag in every run, and
// a headless run plays it the same way each time.
const char* const kStripToLessonThree = "wait 60\ndrag 0.8,0.45 0.45,0.45 frames 20\nwait 90\n";

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The rectangles of the nodes with this member name, in the order the scene description lists them (the
// strip's panels in lesson order).
std::vector<Rect> rectsOf(const std::string& description, const std::string& member) {
    std::vector<Rect> found;
    std::istringstream lines(description);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(" member=" + member + " ") == std::string::npos) {
            continue;
        }
        const size_t at = line.find(" at ");
        Rect r;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, " at %d,%d size %dx%d", &r.x, &r.y, &r.width, &r.height) == 4) {
            found.push_back(r);
        }
    }
    return found;
}

// One turn: the right balloon (the object tagged "o") rises, is popped once it stands still, and its word is
// shown until the next turn takes the tag away.
std::string popRightBalloon() {
    return "wait-node o 10s\n"
           "wait 50\n"
           "tap-node o\n"
           "wait 40\n"
           "expect-sound sound/mole/right.mp3\n"
           "wait 170\n";
}

TEST(BalloonGameRun, LessonThreesBalloonGameIsPlayedFromTheHomeScreenToItsStars) {
    std::string data;
    const LauncherResult home =
        PlayRun::run(PlayRun::firstStartToHome() + kStripToLessonThree + "describe-scene strip\n", data);
    ASSERT_EQ(home.exitCode, 0) << home.log;
    const std::vector<Rect> buttons = rectsOf(readFile(home.outDir + "/strip.txt"), "spGame");
    ASSERT_GE(buttons.size(), 3u) << "the lesson panels' game buttons";
    const Rect lessonThree = buttons[2];
    const int x = lessonThree.x + lessonThree.width / 2;
    const int y = lessonThree.y + lessonThree.height / 2;
    ASSERT_TRUE(x > 0 && x < 640 && y > 0 && y < 360)
        << "lesson 3's game button is on the screen at " << x << "," << y;

    // The second start, past the photo invitation again.
    std::string script = PlayRun::skipPhotoInvitation() + std::string(kStripToLessonThree) + "tap " +
                         std::to_string(x) + "," + std::to_string(y) +
                         "\n"
                         "wait-scene GameMole 10s\n"
                         "expect-sound sound/main/button.mp3\n"
                         "wait-node o 10s\n"
                         "expect-sound sound/mole/word/03_an/an.mp3\n"
                         "wait 50\n"
                         "screenshot question\n";
    for (int turn = 0; turn < 4; ++turn) {
        script += popRightBalloon();
    }
    script +=
        "wait-node on_complete 10s\n"
        "wait 60\n"
        "screenshot finale\n"
        "expect-no-missing-files\n";
    const LauncherResult game = PlayRun::run(script, data);
    PlayRun::keepScreenshots(game, "balloon", {"question", "finale"});
    ASSERT_EQ(game.exitCode, 0) << game.log;
    EXPECT_EQ(readPngSize(game.outDir + "/finale.png").width, 640);
    EXPECT_NE(readFile(data + "/properties.txt").find("\tGAME_LAST_INDEX\t1\n"), std::string::npos)
        << "the completed game is counted";
}

}  // namespace
