/*
 * Exercises Image by encoding small pictures, decoding them and comparing the RGBA bytes. Good
 * input comes from Image's own PNG writer, from libpng or from libjpeg; bad input is made by
 * cutting or patching such files, or written out byte by byte. Tests built on the ImageTest
 * fixture share a temporary directory and a captured log, so they can check which files remain and
 * which error was reported. Others cover PNG text chunks, measuring a child process's peak memory,
 * and the rounding of premultiplied alpha.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <jpeglib.h>

#include "base/Log.h"
#include "engine/image/Image.h"
#include "tests/ReadableParamName.h"

using namespace glanport;

namespace {

using Bytes = std::vector<uint8_t>;

// A file that can't be opened gives an empty vector, which then shows up as a decoding failure in
// the caller.
Bytes readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A picture where every pixel differs from its neighbours, so that row, channel or order mistakes show.
Bytes patternRGBA(int width, int height, bool withAlpha) {
    Bytes rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts wrap modulo 256. Pixel (2, 1) with alpha is 75, 55, 14, 79. Without alpha
            // the last byte is 255, which is also what a decoder fills in for an opaque picture,
            // so the result can be compared byte for byte.
            rgba.insert(rgba.end(), {uint8_t(x * 37 + y), uint8_t(y * 53 + x), uint8_t(x * y * 7),
                                     uint8_t(withAlpha ? (x * 31 + y * 17) % 256 : 255)});
        }
    }
    return rgba;
}

// libjpeg writing a test picture: the encoder the decoder must agree with.
Bytes encodeJpeg(int width, int height, int components, const Bytes& samples, int quality = 95) {
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error, so there are no return codes
    // to check here.
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 libjpeg allocates the output itself and enlarges it as needed;
    // the caller has to free it.
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = static_cast<JDIMENSION>(width);
    encoder.image_height = static_cast<JDIMENSION>(height);
    encoder.input_components = components;
    encoder.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so that is set first. The quality comes after,
    // because the defaults install their own quantization tables.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        // Rows are tightly packed, so row n starts at n * width * components. jpeg_write_scanlines
        // advances next_scanline, which is what ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + encoder.next_scanline * width * components);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    // buffer and size are final only after jpeg_finish_compress, and the bytes are copied out
    // before the buffer is freed.
    Bytes jpeg(buffer, buffer + size);
    jpeg_destroy_compress(&encoder);
    free(buffer);
    return jpeg;
}

// 16 x 8: red on the left half, blue on the right.
Bytes twoColourJpeg() {
    Bytes rgb;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The list type is spelled out because the conditional operator does not accept bare
            // braced lists as operands.
            rgb.insert(rgb.end(), x < 8 ? std::initializer_list<uint8_t>{230, 20, 20}
                                        : std::initializer_list<uint8_t>{20, 20, 230});
        }
    }
    return encodeJpeg(16, 8, 3, rgb);
}

// Bitwise CRC-32 as PNG chunks use it: start with all ones, shift right, invert at the end. It
// lets tests patch or build chunks whose checksum still matches.
uint32_t crc32Of(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Overwrites four existing bytes, so bytes must reach at least offset + 4. The value 20000 becomes
// 00 00 4E 20.
void putBigEndian32(Bytes& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
    }
}

// Gives each test its own temporary directory and collects log output in _log instead of letting
// it go to the usual place.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "imagetests.XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable string, and
        // _directory is set only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _directory = pattern;
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed.
        setLogSink([this](LogPriority priority, const std::string&, const std::string& message) {
            _log.push_back({priority, message});
        });
    }
    void TearDown() override {
        setLogSink(nullptr);
        // rmdir works only on an empty directory, so the files go first. This does not descend
        // into subdirectories; tests must leave plain files.
        for (const std::string& name : directoryEntries()) {
            std::remove((_directory + "/" + name).c_str());
        }
        rmdir(_directory.c_str());
    }

    // readdir promises no order, so compare the result directly only when at most one name is
    // expected. A directory that can't be opened also gives an empty list.
    std::vector<std::string> directoryEntries() const {
        std::vector<std::string> names;
        if (DIR* dir = opendir(_directory.c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    names.push_back(name);
                }
            }
            closedir(dir);
        }
        return names;
    }

    // The source picture always has alpha; withAlpha only chooses whether the saved file keeps it.
    // The checks are EXPECT because ASSERT can't be used in a function that returns a value.
    Bytes encodedPng(int width, int height, bool withAlpha) {
        Image image;
        EXPECT_TRUE(
            image.initWithRGBAData(patternRGBA(width, height, true).data(), width, height, true, false));
        const std::string path = _directory + "/encoded.png";
        EXPECT_TRUE(image.saveToPNG(path, withAlpha));
        return readFile(path);
    }

    bool loggedErrorContaining(const std::string& text) const {
        for (const auto& line : _log) {
            // The text must occur in a line of Error priority; the same words at another priority
            // do not count.
            if (line.first == LogPriority::Error && line.second.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::string _directory;
    std::vector<std::pair<LogPriority, std::string>> _log;
};

struct RoundTripCase {
    int width;
    int height;
    bool withAlpha;
};

// googletest finds this overload by argument-dependent lookup and uses it when it prints the
// parameter.
void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << (c.withAlpha ? "_rgba" : "_rgb");
}

class PngRoundTrip : public ImageTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(PngRoundTrip, DecodesToThePixelsThatWereEncoded) {
    const RoundTripCase& c = GetParam();
    const Bytes source = patternRGBA(c.width, c.height, c.withAlpha);
    Image original;
    ASSERT_TRUE(original.initWithRGBAData(source.data(), c.width, c.height, c.withAlpha, false));
    const std::string path = _directory + "/round.png";
    ASSERT_TRUE(original.saveToPNG(path, c.withAlpha));

    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(readFile(path)));
    EXPECT_EQ(decoded.getWidth(), c.width);
    EXPECT_EQ(decoded.getHeight(), c.height);
    EXPECT_EQ(decoded.hasAlpha(), c.withAlpha);
    EXPECT_FALSE(decoded.isPremultiplied());
    // PNG is lossless and the image is not premultiplied, so the bytes must match exactly,
    // including the colours under low alpha.
    EXPECT_EQ(decoded.getData(), source);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"round.png"}) << "temporary file left behind";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngRoundTrip,
                         ::testing::Values(RoundTripCase{1, 1, true}, RoundTripCase{7, 3, true},
                                           RoundTripCase{33, 17, false}, RoundTripCase{5, 9, false}),
                         testsupport::ReadableParamName());

TEST_F(ImageTest, RgbSaveOfAnImageWithAlphaDropsTheAlphaChannel) {
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(encodedPng(4, 4, false)));
    EXPECT_FALSE(decoded.hasAlpha());
    // The expected colours are those of the picture with alpha: dropping the channel must not
    // scale or blend them.
    const Bytes expected = patternRGBA(4, 4, true);
    for (size_t i = 0; i < expected.size(); i += 4) {
        EXPECT_EQ(decoded.getData()[i + 3], 255);
        EXPECT_EQ(decoded.getData()[i], expected[i]);
    }
}

// Other PNG layouts written by libpng itself all come out as RGBA8.
struct PngLayoutCase {
    const char* name;
    png_uint_32 format;
    // Raw samples in the layout given by format; for a palette format these are indices into the
    // colormap.
    Bytes samples;
    bool hasAlpha;
    Bytes expectedFirstTwoPixels;
};

void PrintTo(const PngLayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class PngLayouts : public ImageTest, public ::testing::WithParamInterface<PngLayoutCase> {};

TEST_P(PngLayouts, DecodeToRGBA8) {
    const PngLayoutCase& c = GetParam();
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = 2;
    description.height = 1;
    description.format = c.format;
    Bytes colormap;
    if (c.format & PNG_FORMAT_FLAG_COLORMAP) {
        // Two RGBA entries, one opaque and one fully transparent. The transparent one keeps a
        // non-zero colour, so a decoder that clears it would fail.
        colormap = {10, 20, 30, 255, 200, 100, 50, 0};
        description.colormap_entries = 2;
    }
    png_alloc_size_t size = 0;
    // This call only computes the encoded size. The second call writes into a buffer of that size
    // and stores the number of bytes written, to which the vector is then cut.
    ASSERT_TRUE(png_image_write_get_memory_size(description, size, 0, c.samples.data(), 0,
                                                colormap.empty() ? nullptr : colormap.data()));
    Bytes png(size);
    ASSERT_TRUE(png_image_write_to_memory(&description, png.data(), &size, 0, c.samples.data(), 0,
                                          colormap.empty() ? nullptr : colormap.data()));
    png.resize(size);
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png));
    EXPECT_EQ(decoded.hasAlpha(), c.hasAlpha);
    EXPECT_EQ(decoded.getData(), c.expectedFirstTwoPixels);
}

// Gray is copied to three channels, so 7 becomes 7, 7, 7, and layouts without alpha get 255.
// Palette indices 0 and 1 turn into the two colormap entries.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngLayouts,
    ::testing::Values(
        PngLayoutCase{"gray", PNG_FORMAT_GRAY, {7, 250}, false, {7, 7, 7, 255, 250, 250, 250, 255}},
        PngLayoutCase{"gray_alpha", PNG_FORMAT_GA, {7, 128, 250, 0}, true, {7, 7, 7, 128, 250, 250, 250, 0}},
        PngLayoutCase{"rgb", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, false, {1, 2, 3, 255, 4, 5, 6, 255}},
        PngLayoutCase{"palette_with_transparency",
                      PNG_FORMAT_RGBA_COLORMAP,
                      {0, 1},
                      true,
                      {10, 20, 30, 255, 200, 100, 50, 0}}),
    testsupport::ReadableParamName());

TEST_F(ImageTest, JpegDecodesToOpaqueRGBA) {
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(twoColourJpeg()));
    EXPECT_EQ(decoded.getWidth(), 16);
    EXPECT_EQ(decoded.getHeight(), 8);
    EXPECT_FALSE(decoded.hasAlpha());
    const Bytes& rgba = decoded.getData();
    ASSERT_EQ(rgba.size(), 16u * 8u * 4u);
    for (size_t i = 3; i < rgba.size(); i += 4) {
        ASSERT_EQ(rgba[i], 255);
    }
    // Lossy coding blurs the edge between the halves; well inside each half the colours hold.
    const auto near = [](int actual, int expected) { return std::abs(actual - expected) <= 12; };
    // Row 4, column 2 starts at byte (4 * 16 + 2) * 4 = 264, and column 13 of the same row at 308.
    // Both are away from the colour change at column 8.
    const size_t left = (4 * 16 + 2) * 4;
    const size_t right = (4 * 16 + 13) * 4;
    EXPECT_TRUE(near(rgba[left], 230) && near(rgba[left + 1], 20) && near(rgba[left + 2], 20));
    EXPECT_TRUE(near(rgba[right], 20) && near(rgba[right + 1], 20) && near(rgba[right + 2], 230));
}

TEST_F(ImageTest, GrayscaleJpegComesOutAsEqualChannels) {
    const Bytes gray(8 * 8, 90);
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(encodeJpeg(8, 8, 1, gray)));
    const Bytes& rgba = decoded.getData();
    EXPECT_EQ(rgba[0], rgba[1]);
    EXPECT_EQ(rgba[1], rgba[2]);
    // Lossy coding may shift the level slightly, but the three channels come from one sample and
    // must stay equal.
    EXPECT_NEAR(rgba[0], 90, 2);
    EXPECT_EQ(rgba[3], 255);
}

struct BadDataCase {
    const char* name;
    // A plain function pointer fits in the parameter table, which is built before any fixture
    // exists. The running fixture is passed in at call time, for builders that need encodedPng and
    // its directory.
    Bytes (*make)(ImageTest&);
    const char* logged;
};

// The builders cast ImageTest& down to ImageRejects&. That is valid because the test passes *this,
// which derives from ImageRejects, and it is what allows access to the protected encodedPng.
class ImageRejects : public ImageTest, public ::testing::WithParamInterface<BadDataCase> {
public:
    static Bytes truncatedPng(ImageTest& t) {
        Bytes png = static_cast<ImageRejects&>(t).encodedPng(32, 32, true);
        // Keeps the first 60 percent of the file, so the signature and header survive and decoding
        // stops later.
        png.resize(png.size() * 6 / 10);
        return png;
    }
    static Bytes pngWithDamagedData(ImageTest& t) {
        Bytes png = static_cast<ImageRejects&>(t).encodedPng(32, 32, true);
        // IEND takes the last 12 bytes and the CRC of the chunk before it another 4, so size - 20
        // lies just inside that chunk's data if it holds at least 4 bytes. XOR with a non-zero
        // value always changes the byte.
        png[png.size() - 20] ^= 0x5A;
        return png;
    }
    static Bytes pngSignatureOnly(ImageTest&) { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }
    // A valid header claiming 20000 x 20000: a 1.6 GB allocation if believed.
    static Bytes pngTooLarge(ImageTest& t) {
        Bytes png = static_cast<ImageRejects&>(t).encodedPng(2, 2, true);
        // Signature (8), IHDR length (4), "IHDR" (4), then width and height.
        putBigEndian32(png, 16, 20000);
        putBigEndian32(png, 20, 20000);
        // The CRC covers the type and the 13 header bytes, 17 in all from offset 12, and is stored
        // at 29. Without the new CRC the file could be rejected as damaged before its size is
        // looked at.
        putBigEndian32(png, 29, crc32Of(png.data() + 12, 17));
        return png;
    }
    static Bytes truncatedJpeg(ImageTest&) {
        Bytes jpeg = twoColourJpeg();
        jpeg.resize(jpeg.size() / 2);
        return jpeg;
    }
    static Bytes jpegGarbageAfterStart(ImageTest&) {
        // A start-of-image marker and the first byte of another marker, enough to be recognised as
        // JPEG; the bytes that follow form no valid stream.
        Bytes jpeg = {0xFF, 0xD8, 0xFF};
        for (int i = 0; i < 200; ++i) {
            jpeg.push_back(static_cast<uint8_t>(i * 7));
        }
        return jpeg;
    }
    static Bytes jpegTooLarge(ImageTest&) {
        Bytes jpeg = twoColourJpeg();
        // Adding 8 on the left avoids the unsigned underflow of size() - 8 and keeps the write to
        // i + 8 inside the buffer.
        for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
            // Baseline frame header: FF C0, length (2), precision (1), then height and width.
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
                // 0x4E20 is 20000, written as height and then width. Only the header changes; the
                // compressed data is still that of a 16 x 8 picture.
                jpeg[i + 5] = 0x4E, jpeg[i + 6] = 0x20, jpeg[i + 7] = 0x4E, jpeg[i + 8] = 0x20;
                break;
            }
        }
        return jpeg;
    }
    // A 239-byte picture declaring 8208 x 3584: about 120 MB of pixels and a second of work if believed.
    static Bytes jpegDeclaringAHugeSize(ImageTest&) {
        Bytes jpeg = twoColourJpeg();
        for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
                // Height 0x0E00 is 3584 and width 0x2010 is 8208. Each side is well below the
                // 20000 of the case above, yet the picture must still be refused as too big.
                jpeg[i + 5] = 0x0E, jpeg[i + 6] = 0x00, jpeg[i + 7] = 0x20, jpeg[i + 8] = 0x10;
                break;
            }
        }
        return jpeg;
    }
    static Bytes unknownFormat(ImageTest&) { return {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}; }
    static Bytes empty(ImageTest&) { return {}; }
};

void PrintTo(const BadDataCase& c, std::ostream* out) {
    *out << c.name;
}

TEST_P(ImageRejects, BadDataFailsWithALogLineAndLeavesTheImageEmpty) {
    const BadDataCase& c = GetParam();
    const Bytes data = c.make(*this);
    // The builder may have logged while encoding; only lines from the decoding below may satisfy
    // the check.
    _log.clear();
    Image image;
    // The image starts with valid pixels, so the test also shows that a failed load clears the old
    // content rather than keeping it.
    ASSERT_TRUE(image.initWithRGBAData(patternRGBA(2, 2, true).data(), 2, 2, true, false));
    EXPECT_FALSE(image.initWithImageData(data));
    EXPECT_FALSE(image.isValid());
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_TRUE(loggedErrorContaining(c.logged)) << "no error line containing \"" << c.logged << "\"";
}

// The expected text separates the reasons for refusal: a case that fails in a different check from
// the one intended does not pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageRejects,
    ::testing::Values(BadDataCase{"truncated_png", ImageRejects::truncatedPng, "PNG data rejected"},
                      BadDataCase{"damaged_png", ImageRejects::pngWithDamagedData, "PNG data rejected"},
                      BadDataCase{"png_signature_only", ImageRejects::pngSignatureOnly, "truncated"},
                      BadDataCase{"png_too_large", ImageRejects::pngTooLarge, "exceeds"},
                      BadDataCase{"truncated_jpeg", ImageRejects::truncatedJpeg, "Premature end"},
                      BadDataCase{"jpeg_garbage", ImageRejects::jpegGarbageAfterStart, "JPEG data rejected"},
                      BadDataCase{"jpeg_too_large", ImageRejects::jpegTooLarge, "exceeds"},
                      BadDataCase{"jpeg_declaring_8208x3584", ImageRejects::jpegDeclaringAHugeSize,
                                  "exceeds"},
                      BadDataCase{"unknown_format", ImageRejects::unknownFormat, "neither PNG nor JPEG"},
                      BadDataCase{"empty", ImageRejects::empty, "neither PNG nor JPEG"}),
    testsupport::ReadableParamName());

// Text chunks are never shown: a compressed one that inflates to 64 MB, and one whose length
// field claims 1.6 GB, cost nothing, and the picture around them still decodes (or fails as truncated).
void appendBigEndian32(Bytes& bytes, uint32_t value) {
    // shift is signed so that it can drop below zero and end the loop; the bytes go out from
    // highest to lowest.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// declaredLength is separate from data so that a chunk can claim more than it holds.
Bytes pngChunk(const std::string& type, const Bytes& data, uint32_t declaredLength) {
    Bytes chunk;
    appendBigEndian32(chunk, declaredLength);
    for (char c : type + std::string(data.begin(), data.end())) {
        chunk.push_back(static_cast<uint8_t>(c));
    }
    // The CRC covers type and data but not the length field, hence the skip of 4. It matches the
    // bytes present even when the declared length does not.
    appendBigEndian32(chunk, crc32Of(chunk.data() + 4, chunk.size() - 4));
    return chunk;
}

// Signature (8) and IHDR chunk (25): where a text chunk may follow.
const size_t kPngHeaderBytes = 33;

// Inserts textChunk just before byte 33 of the picture. An input of 33 bytes or fewer would come
// back without the chunk.
Bytes pngWithTextChunk(const Bytes& onePixelPng, const Bytes& textChunk) {
    Bytes png;
    for (size_t i = 0; i < onePixelPng.size(); ++i) {
        if (i == kPngHeaderBytes) {
            png.insert(png.end(), textChunk.begin(), textChunk.end());
        }
        png.push_back(onePixelPng[i]);
    }
    return png;
}

Bytes zeros(size_t size) {
    return Bytes(size, 0);
}

Bytes deflated(const Bytes& data) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // A buffer of deflateBound bytes is enough for one deflate call with Z_FINISH to complete the
    // stream, so no loop is needed.
    Bytes out(deflateBound(&stream, data.size()));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // total_out is read before deflateEnd releases the stream state.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Runs the work in a forked child, because peak memory is recorded per process and never goes
// down: earlier tests would otherwise hide or inflate the figure. The result is in kilobytes as
// Linux reports it, or -1 if the child did not exit with 0.
long peakKilobytesOfAChildRunning(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        // _exit skips exit handlers and stdio flushing, which belong to the parent's copy of the
        // test program.
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

TEST_F(ImageTest, CompressedTextChunksAreSkippedUnread) {
    const Bytes onePixel = encodedPng(1, 1, true);
    // Keyword, its terminating zero and compression method 0: the 9 bytes that come before the
    // compressed text in a zTXt chunk.
    Bytes label = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    Bytes inflatingText = label;
    // 64u << 20 is 67108864 bytes. Zeros compress about a thousand to one, so the file itself
    // stays small.
    const Bytes bomb = deflated(zeros(64u << 20));
    inflatingText.insert(inflatingText.end(), bomb.begin(), bomb.end());
    const Bytes withBomb =
        pngWithTextChunk(onePixel, pngChunk("zTXt", inflatingText, uint32_t(inflatingText.size())));
    // The file ends inside the chunk that claims 1.6 GB.
    Bytes claiming = pngWithTextChunk(onePixel, pngChunk("zTXt", label, 0x60000000u));
    // Keeps 33 + 8 + 9 = 50 bytes: the header, the chunk's length and type, and the label. The
    // chunk's CRC and the rest of the picture are cut off.
    claiming.resize(kPngHeaderBytes + 8 + label.size());

    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(withBomb));
    EXPECT_EQ(decoded.getWidth(), 1);
    EXPECT_FALSE(Image().initWithImageData(claiming));
    EXPECT_TRUE(loggedErrorContaining("truncated"));

    // Repeats both decodes for the measurement alone. Changes made in the child are invisible
    // here, which is why the results are checked above in the parent.
    const long peak = peakKilobytesOfAChildRunning([&] {
        Image first;
        first.initWithImageData(withBomb);
        Image second;
        second.initWithImageData(claiming);
    });
    // This must come first, since the -1 of a failed child would pass the upper limit below.
    ASSERT_GT(peak, 0) << "the decoding child did not end normally";
    // The test process itself is far below this; believing the claimed length costs 1.6 GB.
    EXPECT_LT(peak, 512L * 1024) << "decoding a 110-byte file peaked at " << peak << " KB";
}

TEST_F(ImageTest, MissingFileFailsWithALogLine) {
    Image image;
    EXPECT_FALSE(image.initWithImageFile(_directory + "/nothing.png"));
    EXPECT_TRUE(loggedErrorContaining("nothing.png"));
}

struct PremultiplyCase {
    uint8_t channel;
    uint8_t alpha;
    uint8_t expected;
};

TEST(ImagePremultiply, RoundsChannelTimesAlphaToNearest) {
    // 77 at alpha 51 is 3927 / 255 = 15.4, giving 15. The pair 1 at 127 and 1 at 128 sits on
    // either side of one half, 0.498 and 0.502, and 254 at alpha 1 gives 1 where truncation would
    // give 0.
    const PremultiplyCase cases[] = {
        {255, 255, 255}, {200, 255, 200}, {255, 128, 128}, {100, 0, 0},  {255, 0, 0},
        {1, 127, 0},     {1, 128, 1},     {128, 128, 64},  {77, 51, 15}, {254, 1, 1},
    };
    for (const PremultiplyCase& c : cases) {
        const uint8_t rgba[4] = {c.channel, c.channel, c.channel, c.alpha};
        Image image;
        ASSERT_TRUE(image.initWithRGBAData(rgba, 1, 1, true, false));
        image.premultiplyAlpha();
        EXPECT_EQ(image.getData()[0], c.expected) << int(c.channel) << " at alpha " << int(c.alpha);
        EXPECT_EQ(image.getData()[3], c.alpha);
    }
}

TEST(ImagePremultiply, SecondCallChangesNothing) {
    const uint8_t rgba[4] = {200, 100, 50, 128};
    Image image;
    ASSERT_TRUE(image.initWithRGBAData(rgba, 1, 1, true, false));
    image.premultiplyAlpha();
    const Bytes once = image.getData();
    // 200 at alpha 128 becomes 100; multiplying again would give 50, so the image has to remember
    // that it is already premultiplied.
    image.premultiplyAlpha();
    EXPECT_EQ(image.getData(), once);
    EXPECT_TRUE(image.isPremultiplied());
}

TEST_F(ImageTest, PremultipliedImageIsSavedWithStraightAlpha) {
    const uint8_t rgba[8] = {200, 100, 50, 128, 10, 20, 30, 255};
    Image image;
    ASSERT_TRUE(image.initWithRGBAData(rgba, 2, 1, true, false));
    image.premultiplyAlpha();
    const std::string path = _directory + "/straight.png";
    ASSERT_TRUE(image.saveToPNG(path));
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(readFile(path)));
    // One rounding step each way can move a half-transparent channel by one.
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(decoded.getData()[i], rgba[i], 1) << "byte " << i;
    }
}

TEST_F(ImageTest, SaveReplacesAnExistingFileWhole) {
    const std::string path = _directory + "/photo.png";
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the save starts.
    std::ofstream(path) << "an older, longer file that must not survive in any part";
    Image image;
    ASSERT_TRUE(image.initWithRGBAData(patternRGBA(3, 3, true).data(), 3, 3, true, false));
    ASSERT_TRUE(image.saveToPNG(path));
    Image decoded;
    EXPECT_TRUE(decoded.initWithImageData(readFile(path)));
    EXPECT_EQ(decoded.getData(), image.getData());
    // A single name also shows that no temporary file stays beside the saved one.
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"photo.png"});
}

TEST_F(ImageTest, SaveIntoAMissingDirectoryFailsWithALogLine) {
    Image image;
    ASSERT_TRUE(image.initWithRGBAData(patternRGBA(2, 2, true).data(), 2, 2, true, false));
    EXPECT_FALSE(image.saveToPNG(_directory + "/no/such/dir/photo.png"));
    EXPECT_TRUE(loggedErrorContaining("photo.png"));
    // Nothing may appear in the parent either: saving does not create the missing directories.
    EXPECT_TRUE(directoryEntries().empty());
}

TEST_F(ImageTest, EmptyImageIsNotSaved) {
    EXPECT_FALSE(Image().saveToPNG(_directory + "/empty.png"));
    EXPECT_TRUE(loggedErrorContaining("empty"));
    EXPECT_TRUE(directoryEntries().empty());
}

}  // namespace
