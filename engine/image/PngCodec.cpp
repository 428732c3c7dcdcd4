#include "engine/image/PngCodec.h"

#include <png.h>

#include <cstring>

#include "base/Log.h"

namespace glanport {

namespace {

const char* const kTag = "Image";

// Everything one libpng run touches lives here, outside the frame that calls setjmp: after a longjmp
// only memory reached through a pointer is guaranteed to hold what was last written, and no C++ object
// with a destructor may sit in a frame that the jump skips.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const uint8_t* input = nullptr;
    size_t inputSize = 0;
    size_t inputOffset = 0;
    ImagePixels pixels;
    std::vector<png_bytep> rows;
    std::vector<uint8_t>* output = nullptr;
    bool withAlpha = true;
    bool succeeded = false;
};

void onPngError(png_structp png, png_const_charp message) {
    log(LogPriority::Error, kTag, "PNG data rejected: %s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp message) {
    log(LogPriority::Debug, kTag, "PNG warning: %s", message);
}

void readFromMemory(png_structp png, png_bytep destination, png_size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (length > job->inputSize - job->inputOffset) {
        png_error(png, "file is truncated");
    }
    std::memcpy(destination, job->input + job->inputOffset, length);
    job->inputOffset += length;
}

void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    job->output->insert(job->output->end(), data, data + length);
}

void flushNothing(png_structp) {}

// May leave by longjmp at any libpng call; holds no objects of its own for that reason.
// No chunk the engine reads is larger than a row of pixels; text chunks are never shown, and a compressed
// one can inflate to gigabytes from a few bytes, so they are skipped unread.
const png_alloc_size_t kMaxChunkBytes = 1u << 20;
const png_byte kTextChunks[] = {'t', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0};

void limitWhatIsRead(png_structp png) {
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kTextChunks, 3);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
}

void decodeSteps(PngJob& job) {
    png_set_read_fn(job.png, &job, readFromMemory);
    limitWhatIsRead(job.png);
    png_read_info(job.png, job.info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(job.png, job.info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (!ImagePixels::acceptableSize(width, height, "PNG")) {
        return;
    }
    const bool hasTransparency = png_get_valid(job.png, job.info, PNG_INFO_tRNS) != 0;
    job.pixels.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTransparency;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(job.png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(job.png);
    }
    if (hasTransparency) {
        png_set_tRNS_to_alpha(job.png);
    }
    if (bitDepth == 16) {
        png_set_strip_16(job.png);
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(job.png);
    }
    png_set_filler(job.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(job.png);
    png_read_update_info(job.png, job.info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(job.png, job.info) != rowBytes) {
        png_error(job.png, "unexpected row size after conversion to RGBA8");
    }
    job.pixels.width = static_cast<int>(width);
    job.pixels.height = static_cast<int>(height);
    job.pixels.rgba.resize(rowBytes * height);
    job.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        job.rows[y] = job.pixels.rgba.data() + rowBytes * y;
    }
    png_read_image(job.png, job.rows.data());
    png_read_end(job.png, nullptr);
    job.succeeded = true;
}

void encodeSteps(PngJob& job) {
    const ImagePixels& pixels = job.pixels;
    png_set_write_fn(job.png, &job, writeToMemory, flushNothing);
    png_set_IHDR(job.png, job.info, static_cast<png_uint_32>(pixels.width),
                 static_cast<png_uint_32>(pixels.height), 8,
                 job.withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(job.png, job.info);
    if (!job.withAlpha) {
        // On writing, the filler transform drops the fourth byte of each RGBA pixel.
        png_set_filler(job.png, 0, PNG_FILLER_AFTER);
    }
    png_write_image(job.png, job.rows.data());
    png_write_end(job.png, nullptr);
    job.succeeded = true;
}

// The only frame that calls setjmp: it holds nothing that the jump could leave stale.
template <class Steps>
bool runGuarded(PngJob& job, Steps steps) {
    if (setjmp(png_jmpbuf(job.png))) {
        return false;
    }
    steps(job);
    return job.succeeded;
}

}  // namespace

bool PngCodec::isPng(const uint8_t* data, size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool PngCodec::decode(const uint8_t* data, size_t size, ImagePixels& out) {
    PngJob job;
    job.input = data;
    job.inputSize = size;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!job.png) {
        log(LogPriority::Error, kTag, "PNG decoder could not be created");
        return false;
    }
    job.info = png_create_info_struct(job.png);
    const bool decoded = job.info && runGuarded(job, decodeSteps);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    if (decoded) {
        out = std::move(job.pixels);
    }
    return decoded;
}

bool PngCodec::encode(const ImagePixels& pixels, bool withAlpha, std::vector<uint8_t>& out) {
    if (!ImagePixels::acceptableSize(static_cast<uint64_t>(pixels.width),
                                     static_cast<uint64_t>(pixels.height), "PNG") ||
        pixels.rgba.size() != static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4) {
        log(LogPriority::Error, kTag, "PNG encode: pixel buffer does not match %dx%d", pixels.width,
            pixels.height);
        return false;
    }
    PngJob job;
    job.pixels.width = pixels.width;
    job.pixels.height = pixels.height;
    job.withAlpha = withAlpha;
    job.output = &out;
    out.clear();
    const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
    job.rows.resize(static_cast<size_t>(pixels.height));
    for (size_t y = 0; y < job.rows.size(); ++y) {
        // libpng copies each row before transforming it, so the source is never written.
        job.rows[y] = const_cast<png_bytep>(pixels.rgba.data() + rowBytes * y);
    }
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (!job.png) {
        log(LogPriority::Error, kTag, "PNG encoder could not be created");
        return false;
    }
    job.info = png_create_info_struct(job.png);
    const bool encoded = job.info && runGuarded(job, encodeSteps);
    png_destroy_write_struct(&job.png, &job.info);
    if (!encoded) {
        out.clear();
    }
    return encoded;
}

}  // namespace glanport
