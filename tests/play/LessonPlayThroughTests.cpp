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

// Every lesson, three to a run so that each run reaches a fifth completion, two runs for each game kind.
const std::vector<LessonRun> kRuns{
    {"balloon_3_5_10", {3, 5, 10}},    {"balloon_13_18_22", {13, 18, 22}}, {"roller_4_8_11", {4, 8, 11}},
    {"roller_14_16_20", {14, 16, 20}}, {"arcade_1_6_9", {1, 6, 9}},        {"arcade_15_21_24", {15, 21, 24}},
    {"bridge_2_7_12", {2, 7, 12}},     {"bridge_17_19_23", {17, 19, 23}},
};

INSTANTIATE_TEST_SUITE_P(Lessons, LessonPlayThrough, ::testing::ValuesIn(kRuns),
                         testsupport::ReadableParamName());

// The runs above play each of the 24 lessons once, each run's lessons of one game kind.
TEST(LessonPlayThroughRuns, PlayEveryLessonOnce) {
    std::vector<int> played(25, 0);
    for (const LessonRun& run : kRuns) {
        for (const int lesson : run.lessons) {
            ASSERT_GE(lesson, 1) << run.name;
            ASSERT_LE(lesson, 24) << run.name;
            ++played[lesson];
            EXPECT_EQ(PlayRun::ownGameKind(lesson), PlayRun::ownGameKind(run.lessons.front())) << run.name;
        }
    }
    for (int lesson = 1; lesson <= 24; ++lesson) {
        EXPECT_EQ(played[lesson], 1) << "lesson " << lesson;
    }
}

}  // namespace
