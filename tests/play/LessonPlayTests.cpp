#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// A child's first lessons, played from the home screen by touches on the desktop services: a downloaded
// lesson's video, and the word bubble game of five lessons in a row up to the costume reward. The screenshots
// are kept in PHONICS_SCREENSHOT_DIR for a person to look at.

namespace {

bool isOrange(const Rgb& p) {
    return p.r > 220 && p.g > 100 && p.g < 190 && p.b < 90;
}

bool isGold(const Rgb& p) {
    return p.r > 230 && p.g > 170 && p.b < 160;
}

TEST(LessonPlay, ADownloadedLessonsVideoShowsItsPictureUnderTheControlsAndBackReturnsHome) {
    const std::string script = PlayRun::firstStartToHome() + PlayRun::openVideo(1) +
                               // A few seconds in, after the controls hid themselves; a tap brings them back.
                               "wait 4s\n"
                               "tap 0.5,0.5\nwait 0.5s\n"
                               "screenshot player\n"
                               "describe-scene player\n"
                               "back\n"
                               "wait-scene MainMenuScene 10s\n"
                               "wait 1s\nscreenshot home\n"
                               "expect-no-missing-files\n";
    std::string data;
    const LauncherResult result = PlayRun::run(script, data);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    PlayRun::keepScreenshots(result, "lesson1-video", {"player", "home"});

    const std::string calls = readFile(data + "/player.jsonl");
    EXPECT_NE(calls.find("\"call\":\"setViewMode\",\"mode\":5"), std::string::npos) << calls;
    EXPECT_NE(calls.find("\"call\":\"loadMovieNPK\",\"packPath\":\"" + data + "/downloads/"),
              std::string::npos)
        << "the player was given the downloaded pack: " << calls;
    const std::string player = result.outDir + "/player.png";
    const std::string description = readFile(result.outDir + "/player.txt");
    PlayRun::Box pause;
    ASSERT_TRUE(PlayRun::boxOf(description, "btnPause", pause)) << description;
    const Rgb button = pixelOf(player, pause.centreX(), pause.top + 2);
    EXPECT_TRUE(isOrange(button)) << "the pause button's ring is drawn over the video: " << button.r << ","
                                  << button.g << "," << button.b;
    // The lesson's song video shows its white card with the family in the middle of the frame.
    const Rgb card = pixelOf(player, 200, 100);
    EXPECT_GT(card.r + card.g + card.b, 600) << "the video's picture fills the frame under the controls";
    EXPECT_FALSE(isOrange(pixelOf(result.outDir + "/home.png", pause.centreX(), pause.top + 2)))
        << "the home screen replaced the player";
}

TEST(LessonPlay, FiveWordGamesInARowAreEachPlayedToTheirStarsAndTheFifthOffersTheCostumes) {
    std::string script = PlayRun::firstStartToHome() + PlayRun::openWordGame(1);
    for (int lesson = 1; lesson <= 5; ++lesson) {
        // Each completion moves on to the next lesson's word game by itself.
        script += PlayRun::playWordGame("word" + std::to_string(lesson));
        if (lesson == 1) {
            script += "describe-scene complete1\n";
        }
    }
    script +=
        "wait-scene PopupCostume 10s\n"
        "wait 1s\nscreenshot costume\n"
        "describe-scene costume\n"
        "expect-sound sound/word/bubblepop3.mp3\n"
        "expect-no-missing-files\n";
    std::string data;
    const LauncherResult result = PlayRun::run(script, data);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    PlayRun::keepScreenshots(result, "lesson-words",
                             {"word1-question", "word1-complete", "word5-complete", "costume"});

    EXPECT_NE(readFile(data + "/properties.txt").find("i\tGAME_LAST_INDEX\t5\n"), std::string::npos)
        << readFile(data + "/properties.txt");
    // The first completion's star is gold and the second still blank; the fifth has all five.
    const std::string complete = readFile(result.outDir + "/complete1.txt");
    PlayRun::Box first;
    PlayRun::Box second;
    ASSERT_TRUE(PlayRun::boxOf(complete, "star1", first)) << complete;
    ASSERT_TRUE(PlayRun::boxOf(complete, "star2", second)) << complete;
    const Rgb firstStar = pixelOf(result.outDir + "/word1-complete.png", first.centreX(), first.centreY());
    const Rgb blank = pixelOf(result.outDir + "/word1-complete.png", second.centreX(), second.centreY());
    const Rgb fifthsSecond =
        pixelOf(result.outDir + "/word5-complete.png", second.centreX(), second.centreY());
    EXPECT_TRUE(isGold(firstStar)) << firstStar.r << "," << firstStar.g << "," << firstStar.b;
    EXPECT_FALSE(isGold(blank)) << blank.r << "," << blank.g << "," << blank.b;
    EXPECT_GT(fifthsSecond.r + fifthsSecond.g + fifthsSecond.b, 0);
    EXPECT_NE(fifthsSecond.g, blank.g) << "the fifth completion fills the second star too";

    // The costume popup offers three costumes, each a button with its character.
    const std::string costume = readFile(result.outDir + "/costume.txt");
    for (const char* offer : {"spBtn0", "spBtn1", "spBtn2"}) {
        PlayRun::Box box;
        EXPECT_TRUE(PlayRun::boxOf(costume, offer, box)) << offer << costume;
    }
}

}  // namespace
