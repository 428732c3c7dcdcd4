#pragma once

#include <string>
#include <vector>

#include "desktop/media/CameraSource.h"

// A webcam through Video4Linux2: memory-mapped capture buffers read without blocking, each frame turned
// into RGBA from YUYV, or decoded as JPEG for cameras that only send MJPEG.
class V4l2Camera : public CameraSource {
public:
    static constexpr int kWantedWidth = 640;
    static constexpr int kWantedHeight = 480;

    explicit V4l2Camera(std::string devicePath) : _path(std::move(devicePath)) {}
    ~V4l2Camera() override;
    V4l2Camera(const V4l2Camera&) = delete;
    V4l2Camera& operator=(const V4l2Camera&) = delete;

    // The capture devices present (/dev/video0 ... /dev/video63 that can capture and stream).
    static std::vector<std::string> findDevices();

    std::string name() const override { return _path; }
    bool start(std::string& error) override;
    void stop() override;
    bool advance(double dtSeconds, bool& failed) override;
    const CameraPicture& picture() const override { return _picture; }

private:
    struct Buffer {
        void* start = nullptr;
        size_t length = 0;
    };
    bool convert(const uint8_t* data, size_t size);

    std::string _path;
    int _fd = -1;
    bool _jpeg = false;
    int _width = 0;
    int _height = 0;
    int _bytesPerLine = 0;
    std::vector<Buffer> _buffers;
    CameraPicture _picture;
};
