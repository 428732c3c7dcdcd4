/*
 * Drives one decoder from a clock that the caller moves on in frame time. A load clears the
 * previous video and creates a decoder; checkOpened, run at once and again at the start of each
 * advance, turns the opening into a prepared or error event and starts a play asked for too early.
 * advance then moves the clock, finds the end and reports at intervals, while updatePicture
 * fetches the picture due at that same clock. Events gather in one list that unload leaves alone,
 * so takeEvents can still deliver those of an earlier video.
 */
#include "desktop/media/MoviePlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "desktop/media/MediaPack.h"
#include "desktop/media/MovieAudioSink.h"

using glanport::LogPriority;

namespace {

constexpr const char* kTag = "MoviePlayer";
// Frame steps such as 1/60 s do not add up exactly; a millionth of a millisecond is no later.
constexpr double kEpsilonMs = 1e-6;
// Bounds the wait only when pictures are waited for. If it runs out, the decoder still counts as
// opening and the next advance waits again.
constexpr auto kOpenWait = std::chrono::seconds(10);

}  // namespace

MoviePlayer::MoviePlayer(MovieAudioSink* audio, bool waitForPictures)
    : _audio(audio), _waitForPictures(waitForPictures) {}

MoviePlayer::~MoviePlayer() {
    unload();
}

void MoviePlayer::start() {
    _shown = true;
}

void MoviePlayer::end() {
    unload();
    _shown = false;
}

void MoviePlayer::unload() {
    // The decoder goes before the sink is cleared: it feeds that sink from its own thread and
    // could otherwise queue sound after the clear.
    _decoder.reset();
    _picture.reset();
    _still = glanport::Image();
    _showStill = false;
    _prepared = false;
    _failed = false;
    _wantPlay = false;
    _playing = false;
    _started = false;
    _clockMs = 0.0;
    _sinceReportMs = 0.0;
    _durationMs = 0;
    if (_audio) {
        _audio->setPaused(true);
        _audio->clear();
    }
}

void MoviePlayer::loadFile(const std::string& path) {
    unload();
    ByteRange range;
    std::string error;
    if (!MediaPack::wholeFile(path, range, error)) {
        fail(error);
        return;
    }
    loadRange(range, "");
}

void MoviePlayer::loadPack(const std::string& packPath, const std::string& movieEntry,
                           const std::string& imageEntry) {
    unload();
    ByteRange range;
    std::string error;
    if (!MediaPack::locate(packPath, movieEntry, range, error)) {
        fail(error);
        return;
    }
    ByteRange stillRange;
    std::vector<uint8_t> bytes;
    if (!imageEntry.empty()) {
        if (MediaPack::locate(packPath, imageEntry, stillRange, error) &&
            MediaPack::read(stillRange, bytes, error)) {
            _still.initWithImageData(bytes);
        } else {
            // A missing or unreadable still is only logged; the video loads without it.
            glanport::log(LogPriority::Info, kTag, "no still picture: %s", error.c_str());
        }
    }
    _showStill = _still.isValid();
    // Rises only for a valid still and is not reset by unload, so stills of two successive packs
    // have different numbers.
    _stillGeneration += _showStill ? 1 : 0;
    loadRange(range, "");
}

void MoviePlayer::loadUrl(const std::string& url) {
    unload();
    loadRange(ByteRange{}, url);
}

void MoviePlayer::loadRange(const ByteRange& range, const std::string& url) {
    _decoder = std::make_unique<MovieDecoder>(range, url, _audio);
    // When pictures are waited for, this blocks, so the prepared or error event is usually queued
    // before the load returns.
    checkOpened();
}

void MoviePlayer::fail(const std::string& reason) {
    glanport::log(LogPriority::Warn, kTag, "%s", reason.c_str());
    _failed = true;
    _playing = false;
    _wantPlay = false;
    if (_audio) {
        _audio->setPaused(true);
    }
    push(Event::kError);
}

void MoviePlayer::checkOpened() {
    // Stopping once _failed is set keeps a load to one error event.
    if (!_decoder || _failed) {
        return;
    }
    // Once prepared, only a later decoding failure is of interest; the prepared event is not sent
    // twice.
    if (_prepared) {
        if (_decoder->state() == MovieDecoder::State::Failed) {
            fail(_decoder->failure());
        }
        return;
    }
    const MovieDecoder::State state =
        _waitForPictures ? _decoder->waitUntilOpened(kOpenWait) : _decoder->state();
    if (state == MovieDecoder::State::Failed) {
        fail(_decoder->failure());
        return;
    }
    if (state != MovieDecoder::State::Ready) {
        return;
    }
    _prepared = true;
    // The 64-bit length is capped to fit the event's int; 0 still means unknown.
    _durationMs =
        static_cast<int>(std::min<int64_t>(_decoder->durationMs(), std::numeric_limits<int>::max()));
    push(Event::kPrepared, true, positionMs(), _durationMs);
    // Runs after _prepared is set, since play() would otherwise just note the wish again, and
    // after the prepared event, so playing information follows it.
    if (_wantPlay) {
        _wantPlay = false;
        play();
    }
}

void MoviePlayer::play() {
    if (!_decoder || _failed) {
        return;
    }
    if (!_prepared) {
        _wantPlay = true;
        return;
    }
    if (_playing) {
        return;
    }
    // Playing at the end starts over: complete() leaves the clock at 10000 of 10000 ms, which goes
    // back to 0 together with the decoder.
    if (_durationMs > 0 && _clockMs + kEpsilonMs >= _durationMs) {
        _clockMs = 0.0;
        _decoder->seek(0);
    }
    _playing = true;
    _started = true;
    _sinceReportMs = 0.0;
    if (_audio) {
        _audio->setPaused(false);
    }
    reportInfo();
}

void MoviePlayer::pause() {
    // Also cancels a play still waiting for the video to open.
    _wantPlay = false;
    if (!_prepared || !_playing) {
        return;
    }
    _playing = false;
    if (_audio) {
        _audio->setPaused(true);
    }
    reportInfo();
}

void MoviePlayer::seek(int positionMs) {
    if (!_decoder || _failed) {
        return;
    }
    double target = std::max(0, positionMs);
    // Before the length is known only the lower bound applies. With 8000 ms, seek(9000) lands on
    // 8000 and the next advance while playing completes.
    if (_durationMs > 0) {
        target = std::min<double>(target, _durationMs);
    }
    _clockMs = target;
    _sinceReportMs = 0.0;
    _decoder->seek(static_cast<int64_t>(target));
    if (_prepared) {
        reportInfo();
    }
}

void MoviePlayer::setViewMode(int mode) {
    if (mode != kViewCover && mode != kViewFit) {
        glanport::log(LogPriority::Info, kTag, "view mode %d: the picture fits the window", mode);
    }
    _viewMode = mode;
}

void MoviePlayer::advance(double dtSeconds) {
    checkOpened();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!_playing || _failed || !(dtSeconds > 0.0)) {
        return;
    }
    _clockMs += dtSeconds * 1000.0;
    _sinceReportMs += dtSeconds * 1000.0;
    if (_durationMs > 0 && _clockMs + kEpsilonMs >= _durationMs) {
        // Pins the clock to the length, so the last report does not overshoot by part of a frame.
        _clockMs = _durationMs;
        complete();
        return;
    }
    int64_t dataEndMs = 0;
    if (_decoder->exhausted(dataEndMs) && _clockMs >= static_cast<double>(dataEndMs)) {
        // With a stated 10000 ms, data ending at 9400 is an error (9900 < 10000), while 9600
        // completes normally. An unknown length completes wherever the data ends.
        if (_durationMs > 0 && dataEndMs + kTruncationSlackMs < _durationMs) {
            fail("the video's data ends at " + std::to_string(dataEndMs) + " of " +
                 std::to_string(_durationMs) + " ms");
            return;
        }
        complete();
        return;
    }
    if (_sinceReportMs + kEpsilonMs >= kReportIntervalMs) {
        // Keeps the remainder so reports hold their average pace: 300 ms gathered leaves 50. The
        // max covers a sum accepted just below the interval, which would leave a negative rest.
        _sinceReportMs = std::max(0.0, _sinceReportMs - kReportIntervalMs);
        reportInfo();
    }
}

void MoviePlayer::complete() {
    // Cleared before the report, so the last playing information says stopped; the completion
    // event follows it.
    _playing = false;
    if (_audio) {
        _audio->setPaused(true);
    }
    reportInfo();
    push(Event::kComplete);
}

bool MoviePlayer::updatePicture() {
    // _playing is not asked for: after a seek while paused, the new picture is still fetched.
    if (!_decoder || !_prepared || !_started) {
        return false;
    }
    // The epsilon goes in before the cut to whole milliseconds; a clock of 39.9999999999 would
    // otherwise ask for 39 and miss a picture due at 40.
    MovieDecoder::Picture due =
        _decoder->takeDue(static_cast<int64_t>(_clockMs + kEpsilonMs), _waitForPictures);
    if (!due) {
        return false;
    }
    _picture = std::move(due);
    _showStill = false;
    return true;
}

int MoviePlayer::positionMs() const {
    return static_cast<int>(std::lround(_clockMs));
}

std::vector<MoviePlayer::Event> MoviePlayer::takeEvents() {
    std::vector<Event> events;
    // The swap empties the member, so each event is handed over once.
    events.swap(_events);
    return events;
}

void MoviePlayer::reportInfo() {
    push(Event::kPlayingInfo, _playing, positionMs(), _durationMs);
}

void MoviePlayer::push(Event::Kind kind, bool flag, int position, int duration) {
    _events.push_back(Event{kind, flag, position, duration});
}
