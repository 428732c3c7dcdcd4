#include "engine/image/JpegCodec.h"

// jpeglib.h expects size_t and FILE to be declared before it.
#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include "base/Log.h"

namespace glanport {

namespace {

const char* const kTag = "Image";

// As for PNG: the state of one run lives outside the frame that calls setjmp.
struct JpegJob {
    jpeg_decompress_struct decoder{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    const uint8_t* input = nullptr;
    size_t inputSize = 0;
    ImagePixels pixels;
    bool truncated = false;
    bool succeeded = false;
};

JpegJob* jobOf(j_common_ptr info) {
    return static_cast<JpegJob*>(info->client_data);
}

void onJpegError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, message);
    log(LogPriority::Error, kTag, "JPEG data rejected: %s", message);
    std::longjmp(jobOf(info)->jump, 1);
}

// libjpeg treats a file cut short as a warning and pads it with grey; a cut picture is still a broken
// picture, so that warning fails the decode. Other warnings (stray bytes between markers) are harmless.
void onJpegMessage(j_common_ptr info, int level) {
    if (level >= 0) {
        return;
    }
    char message[JMSG_LENGTH_MAX] = {};
    info->err->format_message(info, message);
    if (info->err->msg_code == JWRN_JPEG_EOF) {
        jobOf(info)->truncated = true;
        log(LogPriority::Error, kTag, "JPEG data rejected: %s", message);
    } else {
        log(LogPriority::Debug, kTag, "JPEG warning: %s", message);
    }
}

void decodeSteps(JpegJob& job) {
    jpeg_create_decompress(&job.decoder);
    jpeg_mem_src(&job.decoder, job.input, static_cast<unsigned long>(job.inputSize));
    jpeg_read_header(&job.decoder, TRUE);
    if (!ImagePixels::acceptableSize(job.decoder.image_width, job.decoder.image_height, "JPEG")) {
        return;
    }
    job.decoder.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&job.decoder);
    const size_t rowBytes = static_cast<size_t>(job.decoder.output_width) * 4;
    job.pixels.width = static_cast<int>(job.decoder.output_width);
    job.pixels.height = static_cast<int>(job.decoder.output_height);
    job.pixels.hasAlpha = false;
    job.pixels.rgba.resize(rowBytes * job.decoder.output_height);
    while (job.decoder.output_scanline < job.decoder.output_height && !job.truncated) {
        JSAMPROW row = job.pixels.rgba.data() + rowBytes * job.decoder.output_scanline;
        jpeg_read_scanlines(&job.decoder, &row, 1);
    }
    if (job.truncated) {
        return;
    }
    jpeg_finish_decompress(&job.decoder);
    job.succeeded = !job.truncated;
}

bool runGuarded(JpegJob& job) {
    if (setjmp(job.jump)) {
        return false;
    }
    decodeSteps(job);
    return job.succeeded;
}

}  // namespace

bool JpegCodec::isJpeg(const uint8_t* data, size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool JpegCodec::decode(const uint8_t* data, size_t size, ImagePixels& out) {
    JpegJob job;
    job.input = data;
    job.inputSize = size;
    job.decoder.err = jpeg_std_error(&job.errors);
    job.errors.error_exit = onJpegError;
    job.errors.emit_message = onJpegMessage;
    // Creation keeps client_data, and the error handlers need it even while creating.
    job.decoder.client_data = &job;
    const bool decoded = runGuarded(job);
    // Safe on a decoder that failed half-way, and a no-op when creation itself failed.
    jpeg_destroy_decompress(&job.decoder);
    if (decoded) {
        out = std::move(job.pixels);
    }
    return decoded;
}

}  // namespace glanport
