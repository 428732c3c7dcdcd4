#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ReadableParamName.h"
#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// The lessons played through as a child plays them, in the membership edition from a fresh data directory:
// the intro, the agreement, the photo invitation skipped, the home screen; then for each lesson its pack
// downloaded from the launcher's content server, its video played to its end, its word bubble game and its
// own game played to their completion screens by touches, and every fifth completion's costume reward taken
// with face select on the way. Every run requires that no file was missing. The lessons are split into runs
// that ctest plays side by side; the screenshots of every game's question and completion screen are kept in
// PHONICS_SCREENSHOT_DIR.

namespace {

struct LessonRun {
    const char* name;
    std::vector<int> lessons;
};

void PrintTo(const LessonRun& run, std::ostream* out) {
    *out << run.name;
}

std::string twoDigits(int lesson) {
    return (lesson < 10 ? "0" : "") + std::to_string(lesson);
}

size_t occurrences(const std::string& text, const std::string& piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

class LessonPlayThrough : public ::testing::TestWithParam<LessonRun> {};

TEST_P(LessonPlayThrough, EachLessonsVideoWordGameAndOwnGameArePlayedToTheEnd) {
    std::string script = PlayRun::firstStartToHome();
    std::vector<std::string> screenshots;
    int completions = 0;
    const auto complete = [&](const std::string& prefix) {
        ++completions;
        screenshots.push_back(prefix + "-question");
        screenshots.push_back(prefix + "-complete");
        if (completions % 5 == 0) {
            screenshots.push_back(prefix + "-costume");
            screenshots.push_back(prefix + "-face-select");
            return PlayRun::takeCostumeReward(prefix);
        }
        return PlayRun::backHome();
    };
    for (const int lesson : GetParam().lessons) {
        const int kind = PlayRun::ownGameKind(lesson);
        ASSERT_FALSE(PlayRun::gameClassOfKind(kind).empty())
            << "no play-through knows lesson " << lesson << "'s game";
        const std::string prefix = "lesson" + twoDigits(lesson);
        script += PlayRun::playVideoToTheEnd(lesson);
        script += PlayRun::tapLessonButton("spWord", lesson) + "wait-scene GameWord 10s\n" +
                  PlayRun::playWordGame(prefix + "-words");
        script += complete(prefix + "-words");
        script +=
            PlayRun::tapLessonButton("spGame", lesson) + PlayRun::playGameOfKind(kind, prefix + "-game");
        script += complete(prefix + "-game");
    }
    script += "expect-no-missing-files\n";

    std::string data;
    const LauncherResult result = PlayRun::run(script, data);
    PlayRun::keepScreenshots(result, "play", screenshots);
    ASSERT_EQ(result.exitCode, 0) << result.log;

    const size_t lessons = GetParam().lessons.size();
    EXPECT_NE(
        readFile(data + "/properties.txt").find("\tGAME_LAST_INDEX\t" + std::to_string(2 * lessons) + "\n"),
        std::string::npos)
        << "every game counted its completion";
    // Each video played to its end: the player went on to the next lesson's after it.
    EXPECT_EQ(occurrences(readFile(data + "/player.jsonl"), "\"call\":\"loadMovieNPK\""), 2 * lessons);
    for (const std::string& shot : screenshots) {
        EXPECT_EQ(readPngSize(result.outDir + "/" + shot + ".png").width, 640) << shot;
    }
}

// The lessons whose own game is part of the app so far, three to a run so that each run reaches a fifth
// completion.
INSTANTIATE_TEST_SUITE_P(Lessons, LessonPlayThrough,
                         ::testing::Values(LessonRun{"lessons_3_5_10", {3, 5, 10}},
                                           LessonRun{"lessons_13_18_22", {13, 18, 22}},
                                           LessonRun{"lessons_4_8_11", {4, 8, 11}},
                                           LessonRun{"lessons_14_16_20", {14, 16, 20}}),
                         testsupport::ReadableParamName());

}  // namespace
