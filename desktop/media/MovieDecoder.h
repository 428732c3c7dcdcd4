#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "desktop/media/ByteRange.h"

extern "C" {
struct AVFrame;
}

class MovieAudioSink;

// Decodes one video on a thread of its own: the container read from a byte range of a local file (a whole
// MP4, or the MP4 stored in a media pack) or from an http(s) address, pictures kept as the decoder made
// them (planar YUV 4:2:0; other layouts converted once) in a short queue, sound resampled into the sink.
// The engine thread takes the pictures that are due; nothing of a picture is copied on the way.
//
// A file that cannot be opened or decoded ends in Failed; data that ends early shows in dataEndMs().
class MovieDecoder {
public:
    enum class State { Opening, Ready, Failed };

    struct PictureDeleter {
        void operator()(AVFrame* frame) const;
    };
    // A decoded picture whose pts is in milliseconds.
    using Picture = std::unique_ptr<AVFrame, PictureDeleter>;

    static constexpr size_t kMaxPictures = 6;

    // With a url the range is ignored. A null sink: the sound is not decoded.
    MovieDecoder(ByteRange range, std::string url, MovieAudioSink* audio);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    State state() const;
    // Blocks until opening has ended or the time is up; the state then.
    State waitUntilOpened(std::chrono::milliseconds timeout);
    std::string failure() const;
    // The container's length; 0 when it does not say.
    int64_t durationMs() const;

    // Drops the queued pictures and sound and goes on decoding from the given time.
    void seek(int64_t ms);
    // The newest picture due at the clock (pts <= clock), dropping older ones; null when none is due. With
    // wait, first waits (a bounded time) until the decoder has decoded past the clock or has ended, so a
    // frame-stepped run shows the same picture for the same time every run.
    Picture takeDue(int64_t clockMs, bool wait);
    // True once every picture was decoded and taken; dataEndMs is where the data ended.
    bool exhausted(int64_t& dataEndMs) const;
    // Pictures decoded since the start (tests and benchmarks).
    int64_t picturesDecoded() const;

    // What the decoder thread alone touches (public for the reader callbacks of the byte range).
    struct Context;

private:
    void run();
    bool open(Context& context);
    void decodeLoop(Context& context);
    bool shouldPause(const Context& context) const;
    void applySeek(Context& context, int64_t ms);
    void decodePacket(Context& context, bool video, bool flush);
    void handlePicture(Context& context, AVFrame* frame);
    void handleSound(Context& context, AVFrame* frame);
    void queuePicture(Context& context, Picture picture);
    void finish(Context& context);
    void fail(const std::string& reason);

    const ByteRange _range;
    const std::string _url;
    MovieAudioSink* const _audio;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    State _state = State::Opening;
    std::string _failure;
    int64_t _durationMs = 0;
    std::deque<Picture> _pictures;
    int64_t _seekTo = -1;
    // Counts seeks, so work begun before a seek never lands after it.
    uint64_t _generation = 0;
    bool _ended = false;
    int64_t _dataEndMs = 0;
    int64_t _decoded = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};
