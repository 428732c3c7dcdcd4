#pragma once

#include <cstddef>
#include <cstdint>

// Where a playing video's sound goes: interleaved signed 16-bit stereo at sampleRate(). The decoder thread
// pushes and asks how much is queued; the engine thread pauses, resumes and clears.
class MovieAudioSink {
public:
    static constexpr int kChannels = 2;
    static constexpr int kBytesPerFrame = kChannels * 2;

    virtual ~MovieAudioSink() = default;
    virtual int sampleRate() const = 0;
    virtual void push(const uint8_t* samples, size_t bytes) = 0;
    virtual double queuedSeconds() const = 0;
    virtual void clear() = 0;
    virtual void setPaused(bool paused) = 0;
};
