// Feeds arbitrary bytes to Image::initWithImageData, which picks the PNG or JPEG decoder by signature.
// A decoded image must be consistent (a pixel buffer of exactly width x height RGBA8, opaque where the
// file had no alpha) and, for PNG, must survive the engine's own encoder unchanged.
//
// Almost any change to a PNG breaks a chunk checksum, which stops libpng at the first chunk; so every
// PNG input is decoded a second time with its checksums repaired, which lets the damage reach the
// header fields, the palette and the compressed rows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image/Image.h"
#include "engine/image/PngCodec.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace glanport;

// Re-encoding is checked only for small pictures, so one input stays fast.
constexpr size_t kMaxRoundTripPixels = 64 * 64;

uint32_t crc32(const uint8_t* bytes, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

uint32_t readBigEndian(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

void writeBigEndian(uint32_t value, uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
}

// Rewrites the checksum of every whole chunk after the signature; a chunk cut short ends the walk.
std::vector<uint8_t> withRepairedChecksums(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const size_t length = readBigEndian(&png[at]);
        if (length > png.size() - at - 12) {
            break;
        }
        writeBigEndian(crc32(&png[at + 4], length + 4), &png[at + 8 + length]);
        at += 12 + length;
    }
    return png;
}

void checkConsistent(const Image& image) {
    FUZZ_CHECK(image.getWidth() > 0 && image.getHeight() > 0);
    const std::vector<uint8_t>& rgba = image.getData();
    FUZZ_CHECK(rgba.size() ==
               static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight()) * 4);
    if (!image.hasAlpha()) {
        for (size_t i = 3; i < rgba.size(); i += 4) {
            FUZZ_CHECK(rgba[i] == 0xFF);
        }
    }
}

void checkPngRoundTrip(const Image& image) {
    if (static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight()) >
        kMaxRoundTripPixels) {
        return;
    }
    ImagePixels pixels;
    pixels.width = image.getWidth();
    pixels.height = image.getHeight();
    pixels.hasAlpha = true;
    pixels.rgba = image.getData();
    std::vector<uint8_t> encoded;
    FUZZ_CHECK(PngCodec::encode(pixels, true, encoded));
    Image again;
    FUZZ_CHECK(again.initWithImageData(encoded));
    FUZZ_CHECK(again.getWidth() == image.getWidth() && again.getHeight() == image.getHeight());
    FUZZ_CHECK(again.getData() == image.getData());
}

void decode(const uint8_t* data, size_t size) {
    Image image;
    const bool decoded = image.initWithImageData(data, size);
    FUZZ_CHECK(decoded == image.isValid());
    if (!decoded) {
        FUZZ_CHECK(image.getData().empty());
        return;
    }
    checkConsistent(image);
    if (Image::detectFormat(data, size) == Image::Format::Png) {
        checkPngRoundTrip(image);
    }
    image.premultiplyAlpha();
    FUZZ_CHECK(image.isPremultiplied());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::silenceLogs();
    decode(data, size);
    if (Image::detectFormat(data, size) == Image::Format::Png) {
        const std::vector<uint8_t> repaired = withRepairedChecksums(data, size);
        decode(repaired.data(), repaired.size());
    }
    return 0;
}
