/*
 * Plays sound through SDL's audio queue: the constructor opens a device, push appends samples, and
 * SDL drains them while the device is not paused. A device id of 0 marks silence: the sink's
 * operations then do nothing and the queue reads as empty.
 */
#include "desktop/media/SdlMovieAudio.h"

#include "base/Log.h"

namespace {

constexpr const char* kTag = "MovieAudio";
constexpr int kPreferredRate = 44100;
constexpr Uint16 kBufferFrames = 1024;

}  // namespace

SdlMovieAudio::SdlMovieAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        glanport::log(glanport::LogPriority::Warn, kTag, "no audio (%s): videos play silently",
                      SDL_GetError());
        return;
    }
    // Kept apart from the device id, because opening the device can fail after the subsystem has
    // started, and the destructor must still quit it.
    _subsystemStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    SDL_AudioSpec obtained{};
    // Queued, not called back: the decoder thread pushes, and SDL's own lock guards the queue.
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (_device == 0) {
        glanport::log(glanport::LogPriority::Warn, kTag, "no audio device (%s): videos play silently",
                      SDL_GetError());
        return;
    }
    // The device may have chosen another rate than the wanted one; queuedSeconds must divide by
    // the real one.
    _sampleRate = obtained.freq;
}

SdlMovieAudio::~SdlMovieAudio() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlMovieAudio::push(const uint8_t* samples, size_t bytes) {
    if (_device != 0 && SDL_QueueAudio(_device, samples, static_cast<Uint32>(bytes)) != 0) {
        glanport::log(glanport::LogPriority::Warn, kTag, "sound dropped: %s", SDL_GetError());
    }
}

double SdlMovieAudio::queuedSeconds() const {
    if (_device == 0) {
        return 0.0;
    }
    // Bytes over bytes per second: with four-byte frames at 44100, 88200 queued bytes are half a
    // second.
    return static_cast<double>(SDL_GetQueuedAudioSize(_device)) /
           (static_cast<double>(_sampleRate) * kBytesPerFrame);
}

void SdlMovieAudio::clear() {
    if (_device != 0) {
        SDL_ClearQueuedAudio(_device);
    }
}

void SdlMovieAudio::setPaused(bool paused) {
    if (_device != 0) {
        // SDL opens devices paused, so nothing is heard until the first setPaused(false).
        SDL_PauseAudioDevice(_device, paused ? 1 : 0);
    }
}
