#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// The app without a network: a first run downloads the first lessons from a slow content server and ends
// while the others are still missing; the next run, with the network off and no content server, plays a
// downloaded lesson's video, word bubble game and own game, and a missing lesson's grey panel, with its
// download bar, answers a tap with the no-network message.

namespace {

constexpr const char* kSlowContent = "-Dphonics.content.rate=150000";
// Nothing listens on port 9 of the loopback, and the host reports no network.
constexpr const char* kOffline = "-Dphonics.network=none -Dphonics.content.url=http://127.0.0.1:9";

TEST(OfflinePlay, ADownloadedLessonPlaysWithoutTheNetworkAndAMissingOneSaysThereIsNone) {
    std::string data;
    const LauncherResult online = PlayRun::run(PlayRun::firstStartToHome() + "wait-gone slider[3] 120s\n",
                                               data, PlayRun::kSmallFrame, {}, kSlowContent);
    ASSERT_EQ(online.exitCode, 0) << online.log;
    size_t packs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data + "/downloads")) {
        packs += entry.path().extension() == ".npk" ? 1 : 0;
    }
    ASSERT_GE(packs, 3u);
    ASSERT_LT(packs, 20u) << "the later lessons are still missing";

    const std::string script = PlayRun::skipPhotoInvitation() + PlayRun::playVideoToTheEnd(3) +
                               PlayRun::tapLessonButton("spWord", 3) + "wait-scene GameWord 10s\n" +
                               PlayRun::playWordGame("offline-words") + PlayRun::backHome() +
                               PlayRun::tapLessonButton("spGame", 3) +
                               PlayRun::playBalloonGame("offline-game") + PlayRun::backHome() +
                               // Lesson 20 is far along the strip, still with its download bar.
                               "scroll-to spMovie[20] 0.6,0.45 0.35,0.45 max 30\nwait 1.2s\n"
                               "wait-node slider[20] 1s\n"
                               "tap-node spMovie[20]\nwait 1s\n"
                               "screenshot offline-missing\n"
                               "expect-no-missing-files\n";
    const LauncherResult offline = PlayRun::run(script, data, PlayRun::kSmallFrame, {}, kOffline);
    PlayRun::keepScreenshots(offline, "offline",
                             {"offline-words-question", "offline-words-complete", "offline-game-question",
                              "offline-game-complete", "offline-missing"});
    ASSERT_EQ(offline.exitCode, 0) << offline.log;
    EXPECT_NE(readFile(data + "/dialogs.jsonl").find("There is no network connection."), std::string::npos)
        << readFile(data + "/dialogs.jsonl");
    EXPECT_NE(readFile(data + "/properties.txt").find("\tGAME_LAST_INDEX\t2\n"), std::string::npos)
        << "both games were completed offline";
    EXPECT_EQ(readFile(data + "/player.jsonl").find("\"url\":\"http"), std::string::npos)
        << "no video was streamed";
}

}  // namespace
