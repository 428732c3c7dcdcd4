// Writes the seed images of fuzz/corpus/image: small, valid files that between them reach every branch
// of the decoders (each PNG colour type, bit depth, transparency and interlacing; baseline, progressive,
// grey and subsampled JPEG, with restart markers). The RGBA and RGB files come from the engine's own
// encoder; the other PNG kinds and the JPEGs from libpng and libjpeg directly, since the engine never
// writes those. The pictures are deterministic, so running it again reproduces the committed seeds.
//
//     image_seed_maker OUTPUT_DIR
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <jpeglib.h>

#include "engine/image/ImagePixels.h"
#include "engine/image/PngCodec.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A gradient with a diagonal, so that filters and DCT blocks see both smooth and sharp changes.
uint8_t sample(int x, int y, int channel) {
    if (x == y) {
        return 255;
    }
    return static_cast<uint8_t>((x * 37 + y * 11 + channel * 71) & 0xFF);
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return true;
}

Bytes engineEncoded(int size, bool withAlpha) {
    glanport::ImagePixels pixels;
    pixels.width = size;
    pixels.height = size;
    pixels.hasAlpha = withAlpha;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            for (int c = 0; c < 4; ++c) {
                pixels.rgba.push_back(sample(x, y, c));
            }
        }
    }
    Bytes encoded;
    glanport::PngCodec::encode(pixels, withAlpha, encoded);
    return encoded;
}

// What the engine's encoder cannot write: palettes, grey, other depths, transparency chunks, Adam7.
struct PngKind {
    int colorType;
    int bitDepth;
    bool interlaced;
    bool transparency;
};

void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

int channelsOf(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        default:
            return 1;
    }
}

// Packs one row of samples at the given depth, most significant bits first, as PNG stores them.
Bytes packedRow(int y, int size, const PngKind& kind) {
    const int channels = channelsOf(kind.colorType);
    const int maxValue = (1 << kind.bitDepth) - 1;
    Bytes row((static_cast<size_t>(size * channels * kind.bitDepth) + 7) / 8, 0);
    size_t bit = 0;
    for (int x = 0; x < size; ++x) {
        for (int c = 0; c < channels; ++c) {
            const unsigned value = kind.colorType == PNG_COLOR_TYPE_PALETTE
                                       ? static_cast<unsigned>((x + y) % 4)
                                       : static_cast<unsigned>(sample(x, y, c) * maxValue / 255);
            for (int b = kind.bitDepth - 1; b >= 0; --b, ++bit) {
                if ((value >> b) & 1u) {
                    row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (0x80u >> (bit % 8)));
                }
            }
        }
    }
    return row;
}

void setPaletteAndTransparency(png_structp png, png_infop info, const PngKind& kind) {
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        const png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {250, 250, 250}};
        png_set_PLTE(png, info, palette, 4);
        if (kind.transparency) {
            const png_byte alphas[2] = {0, 128};
            png_set_tRNS(png, info, alphas, 2, nullptr);
        }
    } else if (kind.transparency) {
        png_color_16 key{};
        key.gray = 1;
        key.red = 1;
        key.green = 1;
        key.blue = 1;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
}

Bytes libpngEncoded(int size, const PngKind& kind) {
    Bytes out;
    std::vector<Bytes> rows;
    for (int y = 0; y < size; ++y) {
        rows.push_back(packedRow(y, size, kind));
    }
    std::vector<png_bytep> rowPointers;
    for (Bytes& row : rows) {
        rowPointers.push_back(row.data());
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A generator with fixed, valid parameters: libpng's default handler (print and abort) is enough.
    png_set_write_fn(png, &out, appendToBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), kind.bitDepth,
                 kind.colorType, kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    setPaletteAndTransparency(png, info, kind);
    png_set_gAMA(png, info, 0.45455);
    png_write_info(png, info);
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct JpegKind {
    bool grey;
    bool progressive;
    bool subsampled;
    int restartRows;
};

Bytes jpegEncoded(int width, int height, const JpegKind& kind) {
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long bufferSize = 0;
    jpeg_mem_dest(&encoder, &buffer, &bufferSize);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = kind.grey ? 1 : 3;
    encoder.in_color_space = kind.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 50, TRUE);
    // Optimised tables keep the files to a few hundred bytes.
    encoder.optimize_coding = TRUE;
    encoder.restart_in_rows = kind.restartRows;
    if (!kind.grey) {
        const int factor = kind.subsampled ? 2 : 1;
        encoder.comp_info[0].h_samp_factor = factor;
        encoder.comp_info[0].v_samp_factor = factor;
    }
    if (kind.progressive) {
        jpeg_simple_progression(&encoder);
    }
    jpeg_start_compress(&encoder, TRUE);
    Bytes row(static_cast<size_t>(width * encoder.input_components));
    while (encoder.next_scanline < encoder.image_height) {
        const int y = static_cast<int>(encoder.next_scanline);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < encoder.input_components; ++c) {
                row[static_cast<size_t>(x * encoder.input_components + c)] = sample(x, y, c);
            }
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&encoder, &pointer, 1);
    }
    jpeg_finish_compress(&encoder);
    Bytes out(buffer, buffer + bufferSize);
    jpeg_destroy_compress(&encoder);
    std::free(buffer);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = writeFile(dir + "engine_rgba_8x8.png", engineEncoded(8, true));
    ok = writeFile(dir + "engine_rgb_5x5.png", engineEncoded(5, false)) && ok;
    ok =
        writeFile(dir + "palette_trns_6x6.png", libpngEncoded(6, {PNG_COLOR_TYPE_PALETTE, 2, false, true})) &&
        ok;
    ok =
        writeFile(dir + "gray1_adam7_9x9.png", libpngEncoded(9, {PNG_COLOR_TYPE_GRAY, 1, true, false})) && ok;
    ok = writeFile(dir + "gray4_trns_7x7.png", libpngEncoded(7, {PNG_COLOR_TYPE_GRAY, 4, false, true})) && ok;
    ok = writeFile(dir + "gray_alpha16_4x4.png",
                   libpngEncoded(4, {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false})) &&
         ok;
    ok =
        writeFile(dir + "rgb16_trns_adam7_5x5.png", libpngEncoded(5, {PNG_COLOR_TYPE_RGB, 16, true, true})) &&
        ok;
    ok = writeFile(dir + "baseline_16x8.jpg", jpegEncoded(16, 8, {false, false, false, 0})) && ok;
    ok = writeFile(dir + "subsampled_restart_16x16.jpg", jpegEncoded(16, 16, {false, false, true, 1})) && ok;
    ok = writeFile(dir + "progressive_12x10.jpg", jpegEncoded(12, 10, {false, true, true, 0})) && ok;
    ok = writeFile(dir + "grey_9x7.jpg", jpegEncoded(9, 7, {true, false, false, 0})) && ok;
    return ok ? 0 : 1;
}
