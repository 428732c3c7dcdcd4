#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/ImagePixels.h"

namespace glanport {

// A decoded picture in memory: always RGBA8, top row first. JPEG files, which have no alpha, are
// expanded to RGBA8 with opaque alpha so that everything downstream handles one layout.
class Image {
public:
    enum class Format { Unknown, Png, Jpeg };

    Image() = default;

    // Detects PNG or JPEG from the first bytes. On failure (logged) the image is left empty.
    bool initWithImageData(const uint8_t* data, size_t size);
    bool initWithImageData(const std::vector<uint8_t>& bytes) {
        return initWithImageData(bytes.data(), bytes.size());
    }
    bool initWithImageFile(const std::string& path);
    // Takes width * height * 4 bytes of RGBA8, top row first.
    bool initWithRGBAData(const uint8_t* rgba, int width, int height, bool hasAlpha, bool premultiplied);

    // Multiplies colour by alpha once; a second call does nothing.
    void premultiplyAlpha();
    // Writes a PNG (RGBA, or RGB without alpha) through a temporary file renamed over the target, so a
    // crash or a full disk never leaves a half-written file under the real name. PNG holds straight
    // alpha, so premultiplied pixels are converted back first.
    bool saveToPNG(const std::string& path, bool withAlpha = true) const;

    static Format detectFormat(const uint8_t* data, size_t size);

    bool isValid() const { return !_pixels.rgba.empty(); }
    int getWidth() const { return _pixels.width; }
    int getHeight() const { return _pixels.height; }
    bool hasAlpha() const { return _pixels.hasAlpha; }
    bool isPremultiplied() const { return _premultiplied; }
    const std::vector<uint8_t>& getData() const { return _pixels.rgba; }

private:
    void clear();

    ImagePixels _pixels;
    bool _premultiplied = false;
};

}  // namespace glanport
