/*
 * Decodes a video on a thread of its own: packets come from a byte range of a file or from a
 * stream address, pictures go out through a queue and sound goes to the audio sink. Callers and
 * the thread share the state guarded by _mutex, and _changed announces changes to it; FFmpeg's
 * objects stay in a Context on the thread's stack. A seek only leaves a request and raises
 * _generation; the loop carries it out, and results from an older generation are dropped. The end
 * of the data does not end the thread, so a later seek can set it going again.
 */
#include "desktop/media/MovieDecoder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/Log.h"
#include "desktop/media/MovieAudioSink.h"

#include "desktop/media/MovieCodecs.h"

using glanport::LogPriority;

namespace {

constexpr const char* kTag = "MovieDecoder";
constexpr int kReadBufferSize = 64 * 1024;
// Stands in when a stream gives no usable frame rate; 40 ms is 25 pictures a second.
constexpr double kFallbackFrameMs = 40.0;
// The sound runs ahead of the picture by at most this much, so a seek or a pause drops little of it.
constexpr double kSoundAheadSeconds = 0.5;
constexpr double kSoundAheadLimitSeconds = 2.0;
constexpr auto kIdleWait = std::chrono::milliseconds(10);
constexpr auto kPictureWait = std::chrono::seconds(2);
// Streams name only these protocols: an address can never reach a local file or a pipe through them.
constexpr const char* kStreamProtocols = "http,https,tcp,tls";
constexpr const char* kStreamTimeoutMicroseconds = "10000000";

// Only called once the decoder's thread has the libraries.
const MovieCodecs& codecs() {
    return *MovieCodecs::get();
}

// FFmpeg's own messages go to the log with ours (errors only: its warnings about damaged data repeat the
// reason the decoder logs once).
void logFromLibraries(void* context, int level, const char* format, va_list arguments) {
    // FFmpeg's levels rise as messages matter less, so a level above AV_LOG_ERROR is milder than
    // an error.
    if (level > AV_LOG_ERROR) {
        return;
    }
    char line[512];
    int prefix = 1;
    codecs().av_log_format_line2(context, level, format, arguments, line, sizeof line, &prefix);
    const size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') {
        line[length - 1] = '\0';
    }
    glanport::log(LogPriority::Warn, "FFmpeg", "%s", line);
}

// The callback belongs to the libraries, not to one decoder, so it is set once however many
// decoders start.
void routeLibraryLog() {
    static std::once_flag routed;
    std::call_once(routed, [] { codecs().av_log_set_callback(logFromLibraries); });
}

// Both formats hold the same three planes in the same sizes; the J variant only marks full-range
// colour.
bool isPlanar420(int format) {
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P;
}

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    codecs().av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

void MovieDecoder::PictureDeleter::operator()(AVFrame* frame) const {
    codecs().av_frame_free(&frame);
}

// Everything the decoder thread alone touches; made and freed on that thread.
struct MovieDecoder::Context {
    explicit Context(const ByteRange& source) : range(source) {}
    // The order matters: the demuxer is closed while its reader still exists, then the reader's
    // buffer and context go, and the file last. The buffer is freed through io->buffer because the
    // library may have replaced the one open() allocated. FFmpeg's free functions accept null, so
    // a Context left half built by a failed open() goes the same way.
    ~Context() {
        codecs().av_packet_free(&packet);
        codecs().av_frame_free(&frame);
        codecs().avcodec_free_context(&video);
        codecs().avcodec_free_context(&audio);
        codecs().sws_freeContext(scaler);
        codecs().swr_free(&resampler);
        codecs().avformat_close_input(&format);
        if (io) {
            codecs().av_freep(&io->buffer);
            codecs().avio_context_free(&io);
        }
        if (file) {
            std::fclose(file);
        }
    }

    ByteRange range;
    FILE* file = nullptr;
    // Counted from the start of the range, not of the file.
    int64_t position = 0;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    double frameMs = kFallbackFrameMs;
    // In milliseconds; a picture without a timestamp gets its time from this one.
    int64_t lastPts = 0;
    // The value of _generation when the current round of the loop began. Results are handed over
    // only while the two still match.
    uint64_t generation = 0;
    // After a seek: pictures and sound before this time are not shown; the last picture before it is.
    int64_t skipPicturesUntil = -1;
    // As above, -1 means that nothing is being skipped.
    int64_t skipSoundUntil = -1;
    // The newest picture at or before the seek target, kept until a later one or the end of the
    // data shows that it is the one to display.
    Picture held;
    std::vector<uint8_t> sound;
    int decodeErrors = 0;
};

namespace {

// Ends the data at the end of the range, though the file may go on after it. With a range of 1000
// bytes at offset 100 and position 900, a request for 65536 bytes reads 100 bytes from file offset
// 1000. A short read is fine, since the library asks again.
int readRange(void* opaque, uint8_t* buffer, int size) {
    auto* context = static_cast<MovieDecoder::Context*>(opaque);
    const int64_t left = context->range.size - context->position;
    if (left <= 0) {
        return AVERROR_EOF;
    }
    const size_t wanted = static_cast<size_t>(std::min<int64_t>(left, size));
    if (fseeko(context->file, static_cast<off_t>(context->range.offset + context->position), SEEK_SET) != 0) {
        return AVERROR(EIO);
    }
    const size_t got = std::fread(buffer, 1, wanted, context->file);
    if (got == 0) {
        return AVERROR_EOF;
    }
    context->position += static_cast<int64_t>(got);
    return static_cast<int>(got);
}

// Offsets are relative to the range, so the library sees a pack entry as if it were a whole file.
// Only position changes here; readRange() moves the file itself.
int64_t seekRange(void* opaque, int64_t offset, int whence) {
    auto* context = static_cast<MovieDecoder::Context*>(opaque);
    // A question about the size, which must not move the position.
    if (whence & AVSEEK_SIZE) {
        return context->range.size;
    }
    int64_t target = -1;
    // AVSEEK_FORCE is a flag that may be joined to whence, so it is masked off before the
    // comparison.
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = context->position + offset;
            break;
        case SEEK_END:
            target = context->range.size + offset;
            break;
        default:
            return -1;
    }
    // The end itself is a valid target; the next read there reports the end of the data.
    if (target < 0 || target > context->range.size) {
        return -1;
    }
    context->position = target;
    return target;
}

// FFmpeg asks this during blocking work, and a 1 makes it give up. The flag is read without the
// mutex, so the destructor need not wait for a stalled stream to time out.
int interruptWhenStopping(void* opaque) {
    return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

}  // namespace

// The thread starts in the body, after the members it uses are initialised. It keeps this and the
// audio pointer, so the sink must outlive the decoder.
MovieDecoder::MovieDecoder(ByteRange range, std::string url, MovieAudioSink* audio)
    : _range(std::move(range)), _url(std::move(url)), _audio(audio) {
    _thread = std::thread([this] { run(); });
}

MovieDecoder::~MovieDecoder() {
    {
        // Set under the lock, so that a thread which has just found _stop false cannot miss the
        // notification before it starts to wait.
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _changed.notify_all();
    _thread.join();
}

MovieDecoder::State MovieDecoder::state() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _state;
}

// Returns State::Opening when the timeout passes first.
MovieDecoder::State MovieDecoder::waitUntilOpened(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait_for(lock, timeout, [this] { return _state != State::Opening; });
    return _state;
}

std::string MovieDecoder::failure() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _failure;
}

int64_t MovieDecoder::durationMs() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _durationMs;
}

int64_t MovieDecoder::picturesDecoded() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _decoded;
}

// Does not wait for the decoder. Requests are not queued: a second seek before the loop looks
// replaces the first. Negative times become 0, because a negative _seekTo means that no seek is
// pending.
void MovieDecoder::seek(int64_t ms) {
    std::lock_guard<std::mutex> lock(_mutex);
    _seekTo = std::max<int64_t>(0, ms);
    ++_generation;
    _pictures.clear();
    _ended = false;
    // Cleared under the same lock that handleSound() pushes under, so sound from before the seek
    // cannot slip in afterwards.
    if (_audio) {
        _audio->clear();
    }
    _changed.notify_all();
}

// Returns the newest picture at or before the clock and drops the older ones; null means none is
// due. With pictures at 0, 40, 80 and 120 ms and the clock at 90, it returns 80 and leaves 120
// queued. Without wait it makes a single pass over what is there.
MovieDecoder::Picture MovieDecoder::takeDue(int64_t clockMs, bool wait) {
    std::unique_lock<std::mutex> lock(_mutex);
    Picture due;
    const auto deadline = std::chrono::steady_clock::now() + kPictureWait;
    while (true) {
        if (wait) {
            // A full queue also ends the wait, even if all its pictures are due: the decoder
            // pauses when it is full, so waiting on would stall both sides. The loop then empties
            // it and waits again, against the same deadline.
            const bool ready = _changed.wait_until(lock, deadline, [&] {
                return _stop || _state == State::Failed || _ended ||
                       (_seekTo < 0 && !_pictures.empty() && _pictures.back()->pts > clockMs) ||
                       _pictures.size() >= kMaxPictures;
            });
            if (!ready) {
                glanport::log(LogPriority::Warn, kTag, "no picture for %lld ms in time; showing the last one",
                              static_cast<long long>(clockMs));
                wait = false;
            }
        }
        while (!_pictures.empty() && _pictures.front()->pts <= clockMs) {
            due = std::move(_pictures.front());
            _pictures.pop_front();
        }
        // Taking pictures may have made room, so a paused decoder is woken.
        _changed.notify_all();
        // Waiting goes on until a picture after the clock shows that the newest due one was found.
        if (!wait || !_pictures.empty() || _ended || _stop || _state == State::Failed) {
            return due;
        }
    }
}

// The end time is written whatever the result. It is the latest end of a picture queued so far,
// and a seek does not lower it.
bool MovieDecoder::exhausted(int64_t& dataEndMs) const {
    std::lock_guard<std::mutex> lock(_mutex);
    dataEndMs = _dataEndMs;
    return _ended && _pictures.empty();
}

// Takes _mutex itself, so it must not be called with the lock held.
void MovieDecoder::fail(const std::string& reason) {
    glanport::log(LogPriority::Warn, kTag, "%s", reason.c_str());
    std::lock_guard<std::mutex> lock(_mutex);
    _state = State::Failed;
    _failure = reason;
    _changed.notify_all();
}

// The libraries must be there before a Context exists, as its destructor calls them too. A failed
// open() ends the thread, and the state tells the callers.
void MovieDecoder::run() {
    if (!MovieCodecs::get()) {
        fail("no video can be decoded: " + MovieCodecs::failure());
        return;
    }
    routeLibraryLog();
    Context context(_range);
    if (!open(context)) {
        return;
    }
    decodeLoop(context);
}

bool MovieDecoder::open(Context& context) {
    const std::string name = _url.empty() ? _range.path : _url;
    context.format = codecs().avformat_alloc_context();
    context.packet = codecs().av_packet_alloc();
    context.frame = codecs().av_frame_alloc();
    if (!context.format || !context.packet || !context.frame) {
        fail("out of memory opening " + name);
        return false;
    }
    context.format->interrupt_callback = {interruptWhenStopping, &_stop};
    AVDictionary* options = nullptr;
    const char* url = "";
    if (_url.empty()) {
        // Our own reader over the byte range: the path is never parsed as a protocol address.
        context.file = std::fopen(_range.path.c_str(), "rb");
        // Once avio_alloc_context succeeds the buffer belongs to the reader; only when that fails
        // is it freed here.
        auto* buffer = static_cast<uint8_t*>(codecs().av_malloc(kReadBufferSize));
        context.io = buffer ? codecs().avio_alloc_context(buffer, kReadBufferSize, 0, &context, readRange,
                                                          nullptr, seekRange)
                            : nullptr;
        if (!context.io) {
            codecs().av_free(buffer);
        }
        if (!context.file || !context.io) {
            fail("cannot read " + name);
            return false;
        }
        context.format->pb = context.io;
        context.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    } else {
        url = _url.c_str();
        codecs().av_dict_set(&options, "protocol_whitelist", kStreamProtocols, 0);
        codecs().av_dict_set(&options, "rw_timeout", kStreamTimeoutMicroseconds, 0);
    }
    // On failure this frees the format context and sets the pointer to null, which the Context's
    // destructor accepts. Options it did not use stay in the dictionary, so that is freed either
    // way.
    int result = codecs().avformat_open_input(&context.format, url, nullptr, &options);
    codecs().av_dict_free(&options);
    if (result < 0) {
        fail(name + " is no video that can be read: " + errorText(result));
        return false;
    }
    if ((result = codecs().avformat_find_stream_info(context.format, nullptr)) < 0) {
        fail(name + ": " + errorText(result));
        return false;
    }
    // Leaves the stream index at -1 whenever it returns null, so no packet is matched to a codec
    // that is not open.
    const auto openCodec = [&](AVMediaType type, int& streamIndex) -> AVCodecContext* {
        const AVCodec* codec = nullptr;
        streamIndex = codecs().av_find_best_stream(context.format, type, -1, -1, &codec, 0);
        if (streamIndex < 0 || !codec) {
            streamIndex = -1;
            return nullptr;
        }
        AVCodecContext* codecContext = codecs().avcodec_alloc_context3(codec);
        if (!codecContext || codecs().avcodec_parameters_to_context(
                                 codecContext, context.format->streams[streamIndex]->codecpar) < 0) {
            codecs().avcodec_free_context(&codecContext);
            streamIndex = -1;
            return nullptr;
        }
        // A few threads decode ahead without taking every core of the machine from the engine.
        codecContext->thread_count = 2;
        // Freeing sets codecContext to null, so the return below reports the failure.
        if (codecs().avcodec_open2(codecContext, codec, nullptr) < 0) {
            codecs().avcodec_free_context(&codecContext);
            streamIndex = -1;
        }
        return codecContext;
    };
    context.video = openCodec(AVMEDIA_TYPE_VIDEO, context.videoStream);
    if (!context.video) {
        fail(name + " has no video that can be decoded");
        return false;
    }
    // A missing or undecodable sound track is no failure; the video then plays without sound.
    if (_audio) {
        context.audio = openCodec(AVMEDIA_TYPE_AUDIO, context.audioStream);
    }
    AVStream* stream = context.format->streams[context.videoStream];
    const AVRational rate = codecs().av_guess_frame_rate(context.format, stream, nullptr);
    // The rate is pictures per second as a fraction: 30000/1001 gives about 33.37 ms a picture.
    if (rate.num > 0 && rate.den > 0) {
        context.frameMs = 1000.0 * rate.den / rate.num;
    }
    int64_t duration = 0;
    // The container's duration is in microseconds and the stream's in its own time base; both end
    // up in milliseconds. It stays 0 when neither is known.
    if (context.format->duration != AV_NOPTS_VALUE && context.format->duration > 0) {
        duration = context.format->duration / 1000;
    } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        duration = codecs().av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000});
    }
    // Duration and state change under one lock, so whoever sees Ready also sees the duration.
    std::lock_guard<std::mutex> lock(_mutex);
    _durationMs = duration;
    _state = State::Ready;
    _changed.notify_all();
    return true;
}

// Call with _mutex held, as it reads the queue. With 0.7 s of sound queued, decoding goes on while
// there are fewer than two pictures and pauses from two on; above 2 s it pauses whatever the
// pictures. The sink is called under the lock, so it must not call back into the decoder.
bool MovieDecoder::shouldPause(const Context& context) const {
    if (_pictures.size() >= kMaxPictures) {
        return true;
    }
    if (!_audio || !context.audio) {
        return false;
    }
    const double queued = _audio->queuedSeconds();
    return queued > kSoundAheadLimitSeconds || (queued > kSoundAheadSeconds && _pictures.size() >= 2);
}

// Each round does one thing: stop, wait, seek or handle one packet. The mutex is released before
// reading and decoding, so callers are not held up by slow data.
void MovieDecoder::decodeLoop(Context& context) {
    while (true) {
        int64_t seekTo = -1;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            if (_stop) {
                return;
            }
            if (_seekTo >= 0) {
                seekTo = _seekTo;
                _seekTo = -1;
            } else if (_ended || shouldPause(context)) {
                // Sound drains without telling anyone, so the wait is short.
                _changed.wait_for(lock, kIdleWait);
                continue;
            }
            // Copied in the same locked section that takes the seek, so what this round produces
            // is tied to the request it follows.
            context.generation = _generation;
        }
        if (seekTo >= 0) {
            applySeek(context, seekTo);
            continue;
        }
        const int result = codecs().av_read_frame(context.format, context.packet);
        if (result < 0) {
            if (result != AVERROR_EOF && result != AVERROR_EXIT) {
                glanport::log(LogPriority::Warn, kTag, "%s ends early: %s", _range.path.c_str(),
                              errorText(result).c_str());
            }
            // Codecs hold back pictures and sound for reordering and delay. The flush gets them
            // out before finish() declares the end.
            decodePacket(context, true, true);
            decodePacket(context, false, true);
            finish(context);
            continue;
        }
        if (context.packet->stream_index == context.videoStream) {
            decodePacket(context, true, false);
        } else if (context.packet->stream_index == context.audioStream) {
            decodePacket(context, false, false);
        }
        codecs().av_packet_unref(context.packet);
    }
}

// The seek lands on a point at or before the target from which decoding can start. The pictures
// from there up to the target are decoded but not shown, because later ones may depend on them.
void MovieDecoder::applySeek(Context& context, int64_t ms) {
    const int64_t target = ms * (AV_TIME_BASE / 1000);
    if (codecs().av_seek_frame(context.format, -1, target, AVSEEK_FLAG_BACKWARD) < 0) {
        glanport::log(LogPriority::Warn, kTag, "cannot seek to %lld ms", static_cast<long long>(ms));
    }
    // Without this the codecs would still give out frames from before the seek; it also lets them
    // take packets again after a flush at the end.
    codecs().avcodec_flush_buffers(context.video);
    if (context.audio) {
        codecs().avcodec_flush_buffers(context.audio);
    }
    context.held.reset();
    context.skipPicturesUntil = ms;
    context.skipSoundUntil = ms;
}

// Sends one packet, or null to flush, and then takes every frame the codec has ready. Emptying it
// each time leaves it room for the next packet.
void MovieDecoder::decodePacket(Context& context, bool video, bool flush) {
    AVCodecContext* codec = video ? context.video : context.audio;
    if (!codec) {
        return;
    }
    const int sent = codecs().avcodec_send_packet(codec, flush ? nullptr : context.packet);
    // AVERROR_EOF comes from a codec that was already flushed, and is no damage. The error count
    // covers picture and sound together and is never reset, so one decoder logs this once.
    if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF) {
        if (context.decodeErrors++ == 0) {
            glanport::log(LogPriority::Warn, kTag, "%s: damaged data: %s", _range.path.c_str(),
                          errorText(sent).c_str());
        }
        return;
    }
    while (codecs().avcodec_receive_frame(codec, context.frame) >= 0) {
        if (video) {
            handlePicture(context, context.frame);
        } else {
            handleSound(context, context.frame);
        }
        codecs().av_frame_unref(context.frame);
    }
}

void MovieDecoder::handlePicture(Context& context, AVFrame* frame) {
    AVStream* stream = context.format->streams[context.videoStream];
    // Without a timestamp the picture follows the last one by a whole number of milliseconds: at
    // 33.37 ms a picture, 100 is followed by 133.
    const int64_t ms =
        frame->best_effort_timestamp == AV_NOPTS_VALUE
            ? context.lastPts + static_cast<int64_t>(context.frameMs)
            : codecs().av_rescale_q(frame->best_effort_timestamp, stream->time_base, AVRational{1, 1000});
    context.lastPts = ms;
    Picture picture(codecs().av_frame_alloc());
    if (!picture) {
        return;
    }
    if (isPlanar420(frame->format)) {
        // Moves the decoder's buffers without copying pixels and leaves frame blank, ready for
        // reuse.
        codecs().av_frame_move_ref(picture.get(), frame);
    } else {
        // The one layout the drawer takes; converting is the only copy a picture ever gets.
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = frame->width;
        picture->height = frame->height;
        // Keeps the present scaler while size and format stay the same, and makes a new one when
        // they change.
        context.scaler = codecs().sws_getCachedContext(
            context.scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
            frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!context.scaler || codecs().av_frame_get_buffer(picture.get(), 0) < 0) {
            return;
        }
        codecs().sws_scale(context.scaler, frame->data, frame->linesize, 0, frame->height, picture->data,
                           picture->linesize);
        codecs().av_frame_copy_props(picture.get(), frame);
    }
    // Set last, because both branches above overwrite it with the stream's own value. From here on
    // pts is in milliseconds, as takeDue() expects.
    picture->pts = ms;
    // After a seek to 1000 ms with pictures every 40 ms, 960 is held, then replaced by 1000. The
    // picture at 1040 ends the skipping: 1000 is queued first, then 1040, so the queue stays in
    // order.
    if (context.skipPicturesUntil >= 0) {
        if (ms <= context.skipPicturesUntil) {
            context.held = std::move(picture);
            return;
        }
        context.skipPicturesUntil = -1;
        if (context.held) {
            queuePicture(context, std::move(context.held));
        }
    }
    queuePicture(context, std::move(picture));
}

void MovieDecoder::queuePicture(Context& context, Picture picture) {
    std::lock_guard<std::mutex> lock(_mutex);
    // A seek came in while this picture was being decoded. It belongs to the old place and would
    // mix with the new pictures.
    if (context.generation != _generation || _seekTo >= 0) {
        return;
    }
    _dataEndMs = std::max(_dataEndMs, picture->pts + static_cast<int64_t>(context.frameMs));
    ++_decoded;
    _pictures.push_back(std::move(picture));
    _changed.notify_all();
}

void MovieDecoder::handleSound(Context& context, AVFrame* frame) {
    AVStream* stream = context.format->streams[context.audioStream];
    if (frame->pts != AV_NOPTS_VALUE && context.skipSoundUntil >= 0) {
        const int64_t endMs =
            codecs().av_rescale_q(frame->pts + frame->nb_samples, stream->time_base, AVRational{1, 1000});
        if (endMs <= context.skipSoundUntil) {
            return;
        }
        context.skipSoundUntil = -1;
    }
    // Made from the first frame that gets this far, since only a decoded frame surely tells its
    // layout, format and rate.
    if (!context.resampler) {
        AVChannelLayout stereo;
        codecs().av_channel_layout_default(&stereo, MovieAudioSink::kChannels);
        if (codecs().swr_alloc_set_opts2(&context.resampler, &stereo, AV_SAMPLE_FMT_S16, _audio->sampleRate(),
                                         &frame->ch_layout, static_cast<AVSampleFormat>(frame->format),
                                         frame->sample_rate, 0, nullptr) < 0 ||
            codecs().swr_init(context.resampler) < 0) {
            glanport::log(LogPriority::Warn, kTag, "%s: the sound cannot be converted; playing silently",
                          _range.path.c_str());
            codecs().swr_free(&context.resampler);
            codecs().avcodec_free_context(&context.audio);
            context.audioStream = -1;
            return;
        }
    }
    // An upper bound that counts samples the resampler still holds; the number really written
    // comes from swr_convert.
    const int capacity = codecs().swr_get_out_samples(context.resampler, frame->nb_samples);
    if (capacity <= 0) {
        return;
    }
    context.sound.resize(static_cast<size_t>(capacity) * MovieAudioSink::kBytesPerFrame);
    uint8_t* out[1] = {context.sound.data()};
    const int converted =
        codecs().swr_convert(context.resampler, out, capacity,
                             const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted <= 0) {
        return;
    }
    // Converting is done before the lock is taken. Check and push share it, so a seek comes either
    // before both or after both. At 4 bytes a frame, 1024 converted frames push 4096 bytes.
    std::lock_guard<std::mutex> lock(_mutex);
    if (context.generation == _generation && _seekTo < 0) {
        _audio->push(context.sound.data(), static_cast<size_t>(converted) * MovieAudioSink::kBytesPerFrame);
    }
}

void MovieDecoder::finish(Context& context) {
    // No picture came after the seek target, so the held one is the last there is. With the last
    // picture at 9960 ms, a seek to 10000 still shows it.
    if (context.held) {
        context.skipPicturesUntil = -1;
        queuePicture(context, std::move(context.held));
    }
    std::lock_guard<std::mutex> lock(_mutex);
    // A seek arrived during the flush, so the end reached here is not the end of what is wanted
    // now.
    if (context.generation != _generation) {
        return;
    }
    _ended = true;
    // The count runs over the decoder's whole life, so an end without new pictures after a seek is
    // no failure if earlier ones were queued. The state is set here directly because fail() would
    // lock the mutex already held.
    if (_decoded == 0 && _state != State::Failed) {
        _state = State::Failed;
        _failure = _range.path + ": no picture could be decoded";
        glanport::log(LogPriority::Warn, kTag, "%s", _failure.c_str());
    }
    _changed.notify_all();
}
