/*
 * Streams frames from a video device node and keeps the latest one as RGBA. start() opens the
 * node, settles the pixel format, maps the driver's buffers, queues them all and only then turns
 * streaming on. From then on advance() takes at most one filled buffer per call, has convert()
 * write it into _picture and gives the buffer back to the driver. The format fields set in start()
 * decide how convert() reads the bytes. stop() undoes all of this from any stage, so start(), its
 * failure paths and the destructor share it.
 */
#include "desktop/media/V4l2Camera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/image/Image.h"

namespace {

// Only a request: the driver may grant another number, so start() loops over the count it gets
// back.
constexpr int kBufferCount = 4;
constexpr int kMaxDevices = 64;

// Repeats a call that a signal interrupted. Other errors, EAGAIN among them, go back to the caller
// with errno intact, so a dequeue still returns at once when no frame is ready.
int retrying(int fd, unsigned long request, void* argument) {
    int result = 0;
    do {
        result = ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

bool canCapture(int fd) {
    v4l2_capability capability{};
    if (retrying(fd, VIDIOC_QUERYCAP, &capability) != 0) {
        return false;
    }
    // One piece of hardware can offer several nodes. The plain capabilities cover the whole
    // device, so the ones of this node are preferred where the driver reports them.
    const uint32_t caps =
        (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
    return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

uint8_t clampByte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

std::vector<std::string> V4l2Camera::findDevices() {
    std::vector<std::string> devices;
    for (int i = 0; i < kMaxDevices; ++i) {
        const std::string path = "/dev/video" + std::to_string(i);
        const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // Numbers can have gaps, and a node may refuse to open, so the search goes on instead of
        // ending at the first failure.
        if (fd < 0) {
            continue;
        }
        if (canCapture(fd)) {
            devices.push_back(path);
        }
        close(fd);
    }
    return devices;
}

V4l2Camera::~V4l2Camera() {
    stop();
}

bool V4l2Camera::start(std::string& error) {
    stop();
    _fd = open(_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (_fd < 0) {
        error = "cannot open " + _path + ": " + std::strerror(errno);
        return false;
    }
    if (!canCapture(_fd)) {
        error = _path + " is no camera that can stream pictures";
        stop();
        return false;
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = kWantedWidth;
    format.fmt.pix.height = kWantedHeight;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    // The driver may accept the call yet put in a format of its own choice, so the returned pixel
    // format is checked too.
    if (retrying(_fd, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) {
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_MJPEG;
        if (retrying(_fd, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_MJPEG) {
            error = _path + " sends neither YUYV nor MJPEG pictures";
            stop();
            return false;
        }
    }
    _jpeg = format.fmt.pix.pixelformat == V4L2_PIX_FMT_MJPEG;
    // The driver may also have changed the size, so the wanted 640 x 480 is not relied on from
    // here.
    _width = static_cast<int>(format.fmt.pix.width);
    _height = static_cast<int>(format.fmt.pix.height);
    // Rows may be padded, and YUYV needs two bytes per pixel: at a width of 640, a reported 0
    // becomes 1280 and a reported 1344 stays.
    _bytesPerLine = std::max(static_cast<int>(format.fmt.pix.bytesperline), _width * 2);
    v4l2_requestbuffers request{};
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (retrying(_fd, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) {
        error = _path + " gives no capture buffers";
        stop();
        return false;
    }
    for (uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (retrying(_fd, VIDIOC_QUERYBUF, &buffer) != 0) {
            error = _path + ": a capture buffer cannot be found";
            stop();
            return false;
        }
        void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, _fd, buffer.m.offset);
        if (start == MAP_FAILED) {
            error = _path + ": a capture buffer cannot be mapped";
            stop();
            return false;
        }
        // Recorded before it is queued, so that stop() also unmaps this buffer if queuing fails.
        _buffers.push_back(Buffer{start, buffer.length});
        if (retrying(_fd, VIDIOC_QBUF, &buffer) != 0) {
            error = _path + ": a capture buffer cannot be queued";
            stop();
            return false;
        }
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (retrying(_fd, VIDIOC_STREAMON, &type) != 0) {
        // The message is built before stop(), whose own system calls could overwrite errno.
        error = _path + " does not start streaming: " + std::strerror(errno);
        stop();
        return false;
    }
    return true;
}

// Can be called at any stage and repeatedly: an unopened device and an empty buffer list are
// passed over. Streaming ends before the buffers are unmapped, so the driver is no longer filling
// them. _picture keeps the last frame.
void V4l2Camera::stop() {
    if (_fd >= 0) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        retrying(_fd, VIDIOC_STREAMOFF, &type);
    }
    for (const Buffer& buffer : _buffers) {
        munmap(buffer.start, buffer.length);
    }
    _buffers.clear();
    if (_fd >= 0) {
        close(_fd);
        _fd = -1;
    }
}

bool V4l2Camera::advance(double, bool& failed) {
    failed = false;
    if (_fd < 0) {
        return false;
    }
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (retrying(_fd, VIDIOC_DQBUF, &buffer) != 0) {
        // No new picture yet is the usual answer; anything else means the camera is gone.
        failed = errno != EAGAIN;
        return false;
    }
    bool fresh = false;
    // The driver's index and byte count are checked against the mapped buffers, so convert() never
    // reads past a mapping.
    if (buffer.index < _buffers.size()) {
        fresh = convert(static_cast<const uint8_t*>(_buffers[buffer.index].start),
                        std::min<size_t>(buffer.bytesused, _buffers[buffer.index].length));
    }
    // Given back only after the conversion, since the driver may overwrite a queued buffer. This
    // also happens when the conversion failed; otherwise the driver would run out of buffers. A
    // fresh picture and a failure can be reported by the same call.
    if (retrying(_fd, VIDIOC_QBUF, &buffer) != 0) {
        failed = true;
    }
    return fresh;
}

bool V4l2Camera::convert(const uint8_t* data, size_t size) {
    if (_jpeg) {
        glanport::Image image;
        if (!image.initWithImageData(data, size)) {
            return false;
        }
        _picture.width = image.getWidth();
        _picture.height = image.getHeight();
        _picture.rgba = image.getData();
        return true;
    }
    // A short frame is dropped whole and the previous picture stays. At 1280 bytes per line and
    // 480 lines, 614400 bytes are needed.
    if (size < static_cast<size_t>(_bytesPerLine) * _height) {
        return false;
    }
    _picture.width = _width;
    _picture.height = _height;
    _picture.rgba.resize(static_cast<size_t>(_width) * _height * 4);
    for (int y = 0; y < _height; ++y) {
        const uint8_t* row = data + static_cast<size_t>(y) * _bytesPerLine;
        uint8_t* out = &_picture.rgba[static_cast<size_t>(y) * _width * 4];
        // Four bytes hold two pixels as Y0 U Y1 V, so both pixels of a pair share u and v.
        for (int x = 0; x + 1 < _width; x += 2) {
            const int u = row[x * 2 + 1] - 128;
            const int v = row[x * 2 + 3] - 128;
            for (int i = 0; i < 2; ++i) {
                // Fixed-point arithmetic scaled by 256: adding 128 rounds and the shift by 8
                // scales back. With neutral colour (u = v = 0), a brightness byte of 16 gives 0,
                // and 235 gives (219 * 298 + 128) >> 8 = 255. Values beyond these are clamped.
                const int c = (row[(x + i) * 2] - 16) * 298;
                uint8_t* p = out + (x + i) * 4;
                p[0] = clampByte((c + 409 * v + 128) >> 8);
                p[1] = clampByte((c - 100 * u - 208 * v + 128) >> 8);
                p[2] = clampByte((c + 516 * u + 128) >> 8);
                p[3] = 255;
            }
        }
    }
    return true;
}
