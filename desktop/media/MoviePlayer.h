#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/media/ByteRange.h"
#include "desktop/media/MovieDecoder.h"
#include "engine/image/Image.h"

class MovieAudioSink;

// The desktop's video player as the host's player view: one video at a time, decoded by a MovieDecoder,
// its clock moved on by the frames the launcher draws (so a frame-stepped run plays in frame time), and
// what a phone's player reports (prepared, playing information, completion, errors) queued as events for
// the host's Java side. Engine thread only.
class MoviePlayer {
public:
    struct Event {
        enum Kind { kPrepared = 1, kPlayingInfo = 2, kComplete = 3, kError = 4 };
        Kind kind;
        bool flag = false;
        int position = 0;
        int duration = 0;
    };
    // The player view's placement in the window.
    enum ViewMode { kViewCover = 3, kViewFit = 5 };

    static constexpr double kReportIntervalMs = 250.0;
    // Data that ends earlier than this before the stated length is a damaged file.
    static constexpr int64_t kTruncationSlackMs = 500;

    // A null sink plays silently. With waitForPictures each frame waits for its picture (headless runs).
    MoviePlayer(MovieAudioSink* audio, bool waitForPictures);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    void start();
    void end();
    // A video file, or the entry of a media pack with the entry of its still (empty: none).
    void loadFile(const std::string& path);
    void loadPack(const std::string& packPath, const std::string& movieEntry, const std::string& imageEntry);
    void loadUrl(const std::string& url);
    void play();
    void pause();
    void seek(int positionMs);
    void setViewMode(int mode);

    // Frame time passed.
    void advance(double dtSeconds);
    std::vector<Event> takeEvents();

    // Before the frame is drawn: takes the picture due at the clock. True when it changed.
    bool updatePicture();
    // What the view shows now: the current picture, else the still, else nothing.
    const AVFrame* picture() const { return _picture.get(); }
    const glanport::Image* still() const { return _showStill && _still.isValid() ? &_still : nullptr; }
    // Changes whenever another still is loaded, so a drawer knows to upload it again.
    int stillGeneration() const { return _stillGeneration; }
    bool isShown() const { return _shown; }
    int viewMode() const { return _viewMode; }

    bool isPlaying() const { return _playing; }
    int positionMs() const;
    int durationMs() const { return _durationMs; }

private:
    void unload();
    void loadRange(const ByteRange& range, const std::string& url);
    void fail(const std::string& reason);
    void checkOpened();
    void reportInfo();
    void complete();
    void push(Event::Kind kind, bool flag = false, int position = 0, int duration = 0);

    MovieAudioSink* const _audio;
    const bool _waitForPictures;
    std::unique_ptr<MovieDecoder> _decoder;
    MovieDecoder::Picture _picture;
    glanport::Image _still;
    bool _showStill = false;
    int _stillGeneration = 0;
    bool _shown = false;
    int _viewMode = kViewFit;

    bool _prepared = false;
    bool _failed = false;
    bool _wantPlay = false;
    bool _playing = false;
    // Pictures are shown once play was asked for; until then the still stands.
    bool _started = false;
    double _clockMs = 0.0;
    double _sinceReportMs = 0.0;
    int _durationMs = 0;
    std::vector<Event> _events;
};
