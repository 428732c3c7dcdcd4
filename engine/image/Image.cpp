/*
 * Loads PNG or JPEG data, or raw RGBA bytes, into one pixel buffer, and can premultiply that
 * buffer or write it out as PNG. A file is read whole and passed to the in-memory loader, which
 * picks a codec from the leading bytes. Each loader empties the image first, so a failed load
 * leaves no earlier picture behind. The premultiplied flag travels with the pixels:
 * premultiplyAlpha() sets it, and saveToPNG() reads it to decide whether colours must be divided
 * by alpha again.
 */
#include "engine/image/Image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "base/Log.h"
#include "engine/base/Color.h"
#include "engine/image/JpegCodec.h"
#include "engine/image/PngCodec.h"

namespace glanport {

namespace {

const char* const kTag = "Image";

// Undoes premultiplication for one channel, adding half of alpha so the division rounds to
// nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 returns 0, since the
// colour can't be recovered and the division would be by zero.
uint8_t divideByAlpha(uint8_t channel, uint8_t alpha) {
    if (alpha == 0) {
        return 0;
    }
    const unsigned straight = (static_cast<unsigned>(channel) * 255u + alpha / 2u) / alpha;
    // A channel greater than its alpha overshoots, as 200 at alpha 100 gives 510, so the result is
    // capped before narrowing.
    return static_cast<uint8_t>(straight > 255u ? 255u : straight);
}

template <class Convert>
void convertColorChannels(std::vector<uint8_t>& rgba, Convert convert) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const uint8_t alpha = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            rgba[i + c] = convert(rgba[i + c], alpha);
        }
    }
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log(LogPriority::Error, kTag, "cannot open '%s'", path.c_str());
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        log(LogPriority::Error, kTag, "cannot read '%s'", path.c_str());
        return false;
    }
    return true;
}

// write() may take only part of the buffer, so the loop resumes at the first unwritten byte; a
// call interrupted by a signal before writing anything is retried.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// The data reaches the disk under a temporary name first; only a complete file is renamed into place.
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary file sits in the target's directory, keeping the rename within one filesystem;
    // mkstemp() overwrites the X's in place, which is why the string is mutable.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        log(LogPriority::Error, kTag, "cannot create a temporary file next to '%s': %s", path.c_str(),
            std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close(), which may change errno.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        log(LogPriority::Error, kTag, "cannot write '%s': %s", path.c_str(),
            std::strerror(written && closed ? errno : writeError));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

Image::Format Image::detectFormat(const uint8_t* data, size_t size) {
    if (data && PngCodec::isPng(data, size)) {
        return Format::Png;
    }
    if (data && JpegCodec::isJpeg(data, size)) {
        return Format::Jpeg;
    }
    return Format::Unknown;
}

void Image::clear() {
    _pixels = ImagePixels{};
    _premultiplied = false;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    clear();
    bool decoded = false;
    switch (detectFormat(data, size)) {
        case Format::Png:
            decoded = PngCodec::decode(data, size, _pixels);
            break;
        case Format::Jpeg:
            decoded = JpegCodec::decode(data, size, _pixels);
            break;
        case Format::Unknown:
            log(LogPriority::Error, kTag, "image data of %zu bytes is neither PNG nor JPEG", size);
            return false;
    }
    if (!decoded) {
        clear();
    }
    return decoded;
}

bool Image::initWithImageFile(const std::string& path) {
    // Needed here too, because a failed read returns before initWithImageData() can clear the old
    // picture.
    clear();
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) {
        return false;
    }
    if (!initWithImageData(bytes)) {
        log(LogPriority::Error, kTag, "cannot decode '%s'", path.c_str());
        return false;
    }
    return true;
}

// rgba must not point into this image's own pixels, because clear() releases them before the copy.
bool Image::initWithRGBAData(const uint8_t* rgba, int width, int height, bool hasAlpha, bool premultiplied) {
    clear();
    if (!rgba || width <= 0 || height <= 0 ||
        !ImagePixels::acceptableSize(static_cast<uint64_t>(width), static_cast<uint64_t>(height), "RGBA")) {
        log(LogPriority::Error, kTag, "raw RGBA image %dx%d rejected", width, height);
        return false;
    }
    _pixels.width = width;
    _pixels.height = height;
    _pixels.hasAlpha = hasAlpha;
    _pixels.rgba.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    _premultiplied = premultiplied;
    return true;
}

void Image::premultiplyAlpha() {
    if (_premultiplied) {
        return;
    }
    // Opaque pixels stay as they are, and art is mostly opaque, so those skip the arithmetic.
    uint8_t* pixel = _pixels.rgba.data();
    // Rounds the byte count down to a multiple of 4 (10 becomes 8), so that stepping by whole
    // pixels lands exactly on end.
    uint8_t* const end = pixel + (_pixels.rgba.size() & ~size_t{3});
    for (; pixel != end; pixel += 4) {
        const uint8_t alpha = pixel[3];
        if (alpha != 255) {
            pixel[0] = multiplyBytes(pixel[0], alpha);
            pixel[1] = multiplyBytes(pixel[1], alpha);
            pixel[2] = multiplyBytes(pixel[2], alpha);
        }
    }
    _premultiplied = true;
}

bool Image::saveToPNG(const std::string& path, bool withAlpha) const {
    if (!isValid()) {
        log(LogPriority::Error, kTag, "saveToPNG '%s': the image is empty", path.c_str());
        return false;
    }
    std::vector<uint8_t> encoded;
    bool ok = false;
    if (_premultiplied) {
        // This method is const, so the division runs on a copy, which costs a second pixel buffer
        // while saving.
        ImagePixels straight = _pixels;
        convertColorChannels(straight.rgba, divideByAlpha);
        ok = PngCodec::encode(straight, withAlpha, encoded);
    } else {
        ok = PngCodec::encode(_pixels, withAlpha, encoded);
    }
    return ok && writeFileAtomically(path, encoded);
}

}  // namespace glanport
