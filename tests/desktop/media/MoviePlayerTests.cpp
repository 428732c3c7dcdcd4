/*
 * Drives the movie player without window or sound and checks its reports, position and decoded
 * pictures. Tests load a file or pack, call play, pause or seek, and let time pass in steps of a
 * sixtieth of a second through the fixture, which gathers the player's events as it goes. Time
 * comes only from these steps, so positions can be checked to the millisecond. Broken input goes
 * through the same calls and must end in an error report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/media/MoviePlayer.h"
#include "tests/desktop/media/MediaFixtures.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

using mediatest::fixture;
using mediatest::TempDir;
using Event = MoviePlayer::Event;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The test videos are 25 frames a second.
constexpr int kFrameMs = 40;

// Puts a report into a short text so that a whole sequence can be compared as a list; the duration
// is left out, so tests that need it read the event itself.
std::string describe(const Event& event) {
    switch (event.kind) {
        case Event::kPrepared:
            return "prepared " + std::to_string(event.position);
        case Event::kPlayingInfo:
            return std::string(event.flag ? "playing " : "paused ") + std::to_string(event.position);
        case Event::kComplete:
            return "complete";
        case Event::kError:
            return "error";
    }
    return "?";
}

class MoviePlayerTest : public ::testing::Test {
protected:
    // Steps frames as the launcher does: the picture for the frame is taken, then frame time passes.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            _player.updatePicture();
            _player.advance(kFrame);
            collect();
        }
    }
    // Every report goes to two places: _events, which count() searches, and _log, which takeLog()
    // empties.
    void collect() {
        for (const Event& event : _player.takeEvents()) {
            _events.push_back(event);
            _log.push_back(describe(event));
        }
    }
    std::vector<std::string> takeLog() {
        // Picks up reports made since the last frame, such as those from play, pause or seek,
        // which would otherwise turn up in a later log.
        collect();
        std::vector<std::string> log;
        log.swap(_log);
        return log;
    }
    // Refreshes the picture without letting time pass and returns its time stamp, compared with
    // milliseconds in the tests, or -1 when there is no picture.
    int64_t shownPts() {
        _player.updatePicture();
        return _player.picture() ? _player.picture()->pts : -1;
    }
    // Counts since the test began or _events was last cleared; takeLog() does not reset it.
    int count(Event::Kind kind) const {
        int n = 0;
        for (const Event& event : _events) {
            n += event.kind == kind ? 1 : 0;
        }
        return n;
    }
    // Writes the same file name each time, so a second call in one test replaces the first pack.
    std::string songPack(const std::vector<uint8_t>& song, bool stored = true) {
        const std::string pack = _dir.file("album.npk");
        mediatest::writePack(
            pack, {{"song.mp4", song, stored}, {"s.jpg", mediatest::readBytes(fixture("still.jpg"))}});
        return pack;
    }

    TempDir _dir;
    // Silent, and every frame waits for its picture, as headless runs do.
    MoviePlayer _player{nullptr, true};
    std::vector<Event> _events;
    std::vector<std::string> _log;
};

TEST_F(MoviePlayerTest, APackPlaysItsSongAtTheVideosLengthShowingItsStillUntilPlayStarts) {
    _player.start();
    _player.loadPack(songPack(mediatest::readBytes(fixture("movie.mp4"))), "song.mp4", "s.jpg");
    collect();
    ASSERT_EQ(_events.size(), 1u);
    EXPECT_EQ(_events[0].kind, Event::kPrepared);
    EXPECT_TRUE(_events[0].flag);
    EXPECT_EQ(_events[0].position, 0);
    EXPECT_NEAR(_events[0].duration, 2000, 50);
    EXPECT_EQ(_player.durationMs(), _events[0].duration);

    // Time passes before play, but the video must not start: the still stays and there is no video
    // picture.
    frames(10);
    ASSERT_NE(_player.still(), nullptr);
    EXPECT_EQ(_player.still()->getWidth(), 64);
    EXPECT_EQ(shownPts(), -1);

    _player.play();
    frames(30);
    const int64_t pts = shownPts();
    // Thirty frames are 500 ms. With a picture every 40 ms the one due is at 480, inside the range
    // from 460 to 500.
    EXPECT_LE(pts, 500);
    EXPECT_GT(pts, 500 - kFrameMs);
    EXPECT_EQ(_player.picture()->width, 854);
    EXPECT_EQ(_player.picture()->height, 480);
    EXPECT_EQ(_player.still(), nullptr);
}

TEST_F(MoviePlayerTest, ThePositionFollowsTheFramesAndIsReportedEveryQuarterSecond) {
    _player.loadFile(fixture("movie.mp4"));
    _player.play();
    frames(60);
    // Play reports position 0 at once, then a report follows every 15 frames, that is 250 ms; the
    // sixtieth frame lands on 1000 and is included. No start() is needed for this.
    const std::vector<std::string> expected = {"prepared 0",  "playing 0",   "playing 250",
                                               "playing 500", "playing 750", "playing 1000"};
    EXPECT_EQ(takeLog(), expected);
    EXPECT_EQ(_player.positionMs(), 1000);
    EXPECT_GT(shownPts(), 1000 - kFrameMs);
}

TEST_F(MoviePlayerTest, SeekingMovesPositionAndPictureAndStaysInsideTheVideo) {
    _player.loadFile(fixture("colours.mp4"));
    _player.play();
    frames(30);
    // The first second is red: high V.
    ASSERT_NE(_player.picture(), nullptr);
    // Plane 2 of a planar YUV picture is V, the red difference, and plane 1 is U, the blue
    // difference.
    EXPECT_GT(_player.picture()->data[2][0], 200);
    takeLog();

    struct Case {
        int target;
        int position;
    };
    const int duration = _player.durationMs();
    // Targets outside the video are clamped: -300 becomes 0, and 5000 ms past the end becomes the
    // duration itself.
    for (const Case& c : {Case{1500, 1500}, Case{-300, 0}, Case{duration + 5000, duration}}) {
        SCOPED_TRACE(c.target);
        _player.pause();
        _player.seek(c.target);
        EXPECT_EQ(_player.positionMs(), c.position);
        const std::vector<std::string> log = takeLog();
        ASSERT_FALSE(log.empty());
        // Only the last entry is compared, because the pause before the seek may add a report of
        // its own.
        EXPECT_EQ(log.back(), "paused " + std::to_string(c.position));
        const int64_t pts = shownPts();
        EXPECT_LE(pts, c.position);
        // Two frames of room are needed at the end: in a video of 2000 ms the last picture starts
        // at about 1960, and the limit is 1920.
        EXPECT_GT(pts, c.position - 2 * kFrameMs);
    }
    // This seek goes backwards, from the end of the video where the last case left it.
    _player.seek(1500);
    shownPts();
    // The second second is blue: high U.
    EXPECT_GT(_player.picture()->data[1][0], 200);
}

TEST_F(MoviePlayerTest, PauseHoldsPositionAndPictureUntilPlayGoesOn) {
    _player.loadFile(fixture("movie.mp4"));
    _player.play();
    // Fifteen frames are 250 ms, the position that must survive the pause.
    frames(15);
    _player.pause();
    const int64_t pts = shownPts();
    // Drops the reports up to and including the pause, so that the second of frames that follows
    // must add none.
    takeLog();
    frames(60);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(_player.positionMs(), 250);
    EXPECT_EQ(shownPts(), pts);
    _player.play();
    EXPECT_EQ(takeLog(), std::vector<std::string>{"playing 250"});
}

TEST_F(MoviePlayerTest, TheEndIsReportedOnceAndPlayThenStartsFromTheBeginning) {
    _player.loadFile(fixture("movie.mp4"));
    _player.play();
    // Two hundred frames are about 3.3 s, well past the 2 s video; the frames left over show that
    // the end is not reported again.
    frames(200);
    const int duration = _player.durationMs();
    std::vector<std::string> log = takeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "paused " + std::to_string(duration));
    EXPECT_EQ(log.back(), "complete");
    EXPECT_EQ(count(Event::kComplete), 1);
    EXPECT_GT(shownPts(), duration - 2 * kFrameMs);

    _player.play();
    frames(3);
    // Play after the end goes back to 0, and three frames are only 50 ms, too short for the next
    // quarter-second report.
    EXPECT_EQ(takeLog(), std::vector<std::string>{"playing 0"});
    EXPECT_LT(shownPts(), 100);
}

TEST_F(MoviePlayerTest, WhatCannotBePlayedReportsAnErrorAndNothingElse) {
    const std::vector<uint8_t> movie = mediatest::readBytes(fixture("movie.mp4"));
    const std::vector<uint8_t> lateIndex = mediatest::readBytes(fixture("late_index.mp4"));
    const std::string text = _dir.file("notes.mp4");
    mediatest::writeBytes(text, std::vector<uint8_t>(4000, 'x'));
    const std::string cut = _dir.file("cut.mp4");
    // This video keeps its index at the end, so the first 60 percent holds picture data but
    // nothing to find it by.
    mediatest::writeBytes(
        cut, std::vector<uint8_t>(lateIndex.begin(), lateIndex.begin() + lateIndex.size() * 6 / 10));
    const std::string noSong = _dir.file("nosong.npk");
    mediatest::writePack(noSong, {{"s.jpg", mediatest::readBytes(fixture("still.jpg"))}});
    const std::string deflated = _dir.file("deflated.npk");
    mediatest::writePack(deflated, {{"song.mp4", movie, false}});

    struct Case {
        const char* what;
        // The loads run later, inside the loop, and capture by reference, so the paths above have
        // to live as long as the cases.
        std::function<void()> load;
    };
    const std::vector<Case> cases = {
        {"no file", [&] { _player.loadFile(_dir.file("missing.mp4")); }},
        {"not a video", [&] { _player.loadFile(text); }},
        {"cut before its index", [&] { _player.loadFile(cut); }},
        {"a pack without the song", [&] { _player.loadPack(noSong, "song.mp4", "s.jpg"); }},
        {"a compressed song", [&] { _player.loadPack(deflated, "song.mp4", "s.jpg"); }},
        {"no pack at all", [&] { _player.loadPack(fixture("movie.mp4"), "song.mp4", "s.jpg"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One player goes through all the cases, so each load must also work after the failed one
        // before it.
        _events.clear();
        c.load();
        // Play, seek and passing time after a failed load must stay silent: the log has to hold
        // the one error and no position reports.
        _player.play();
        _player.seek(500);
        frames(5);
        EXPECT_EQ(takeLog(), std::vector<std::string>{"error"});
        EXPECT_EQ(_player.picture(), nullptr);
    }
}

TEST_F(MoviePlayerTest, DataThatEndsBeforeTheVideosLengthIsAnErrorWhenPlayReachesIt) {
    const std::vector<uint8_t> movie = mediatest::readBytes(fixture("movie.mp4"));
    const std::string cut = _dir.file("half.mp4");
    // Half of this file still loads, as the single prepared report below shows; the lack of data
    // comes to light only during play.
    mediatest::writeBytes(cut, std::vector<uint8_t>(movie.begin(), movie.begin() + movie.size() / 2));
    _player.loadFile(cut);
    _player.play();
    frames(200);
    EXPECT_EQ(count(Event::kPrepared), 1);
    EXPECT_EQ(count(Event::kError), 1);
    // Running out of data must not pass for the normal end, so there is no complete report and the
    // player stops playing.
    EXPECT_EQ(count(Event::kComplete), 0);
    EXPECT_FALSE(_player.isPlaying());
}

TEST_F(MoviePlayerTest, PicturesOfOtherLayoutsAreConvertedToPlanar420) {
    _player.loadFile(fixture("colours444.mp4"));
    _player.play();
    frames(3);
    ASSERT_NE(_player.picture(), nullptr);
    // The source has full colour resolution; the player hands out 4:2:0 all the same, and the high
    // V value shows that the red survived the conversion.
    EXPECT_EQ(_player.picture()->format, AV_PIX_FMT_YUV420P);
    EXPECT_GT(_player.picture()->data[2][0], 200);
}

TEST_F(MoviePlayerTest, EndingThePlayerDropsTheVideoAndItsReports) {
    _player.start();
    _player.loadFile(fixture("movie.mp4"));
    _player.play();
    frames(10);
    _player.end();
    // Throws away the reports from before the end and from end() itself, so the check below sees
    // only what the later frames bring.
    takeLog();
    frames(10);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(_player.picture(), nullptr);
    EXPECT_FALSE(_player.isShown());
}

}  // namespace
