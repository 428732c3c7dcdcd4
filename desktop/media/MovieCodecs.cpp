/*
 * Loads FFmpeg's libraries with dlopen and fills a table of function pointers from them, once per
 * process and on a separate thread. The outcome, either the table or a failure text, sits in a
 * shared future that every public call goes through. Preloading only starts the work, while asking
 * for the table or the failure text blocks until it is done.
 */
#include "desktop/media/MovieCodecs.h"

#include <dlfcn.h>

#include <future>
#include <memory>

#include "base/Log.h"

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

using glanport::LogPriority;

namespace {

constexpr const char* kTag = "MovieCodecs";

// The libraries of the major versions the decoder was compiled against.
struct Libraries {
    void* avutil = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
    void* swresample = nullptr;
    void* swscale = nullptr;
};

// Exactly one of the two is filled once opening is over: a null table comes with a failure text, a
// table with an empty one.
struct Opened {
    std::unique_ptr<MovieCodecs> codecs;
    std::string failure;
};

bool openLibrary(const char* soname, void*& handle, std::string& failure) {
    // RTLD_NOW makes a library with unresolved functions fail here, where it can be reported, and
    // not at a later call.
    handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        failure = std::string("cannot open ") + soname + ": " + (reason ? reason : "unknown reason");
    }
    return handle != nullptr;
}

Opened openLibraries() {
    Opened opened;
    Libraries libraries;
    // Every handle stays open for the process's life: pictures and decoders may outlive any owner.
    if (!openLibrary("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), libraries.avutil,
                     opened.failure) ||
        !openLibrary("libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR), libraries.swresample,
                     opened.failure) ||
        !openLibrary("libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), libraries.swscale,
                     opened.failure) ||
        !openLibrary("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), libraries.avcodec,
                     opened.failure) ||
        !openLibrary("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), libraries.avformat,
                     opened.failure)) {
        return opened;
    }
    auto codecs = std::make_unique<MovieCodecs>();
    std::string missing;
// Each pointer takes its type from the FFmpeg header, so the name is all that the list has to
// give. Missing functions are collected rather than stopping at the first, so the failure text
// names them all.
#define PHONICS_MOVIE_CODEC_RESOLVE(library, name)                                            \
    codecs->name = reinterpret_cast<decltype(codecs->name)>(dlsym(libraries.library, #name)); \
    if (!codecs->name) {                                                                      \
        missing += std::string(missing.empty() ? "" : ", ") + #name;                          \
    }
    PHONICS_MOVIE_CODEC_FUNCTIONS(PHONICS_MOVIE_CODEC_RESOLVE)
#undef PHONICS_MOVIE_CODEC_RESOLVE
    if (!missing.empty()) {
        opened.failure = "FFmpeg's libraries lack " + missing;
        return opened;
    }
    opened.codecs = std::move(codecs);
    return opened;
}

// Opened once, on a thread of its own, by whoever asks first.
// Never destroyed: a picture freed while the program exits still needs the functions.
const std::shared_future<Opened>& opening() {
    // Initialising a local static is thread-safe, so callers that arrive together still share one
    // future and the libraries are opened once.
    static const auto* future = new std::shared_future<Opened>(std::async(std::launch::async, [] {
        Opened opened = openLibraries();
        if (!opened.codecs) {
            glanport::log(LogPriority::Error, kTag, "videos cannot be decoded: %s", opened.failure.c_str());
        }
        return opened;
    }));
    return *future;
}

}  // namespace

void MovieCodecs::preload() {
    opening();
}

const MovieCodecs* MovieCodecs::get() {
    // The pointer stays valid for the rest of the process, because the future that owns the table
    // is never destroyed.
    return opening().get().codecs.get();
}

std::string MovieCodecs::failure() {
    return opening().get().failure;
}
