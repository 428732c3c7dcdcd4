#pragma once

#include <SDL.h>

#include "desktop/media/MovieAudioSink.h"

// A video's sound on an audio device of its own, beside the engine's music and effects. A machine without
// a sound device gets silence and one log line; the video still plays.
class SdlMovieAudio : public MovieAudioSink {
public:
    SdlMovieAudio();
    ~SdlMovieAudio() override;
    SdlMovieAudio(const SdlMovieAudio&) = delete;
    SdlMovieAudio& operator=(const SdlMovieAudio&) = delete;

    bool isOpen() const { return _device != 0; }
    int sampleRate() const override { return _sampleRate; }
    void push(const uint8_t* samples, size_t bytes) override;
    double queuedSeconds() const override;
    void clear() override;
    void setPaused(bool paused) override;

private:
    SDL_AudioDeviceID _device = 0;
    int _sampleRate = 44100;
    bool _subsystemStarted = false;
};
