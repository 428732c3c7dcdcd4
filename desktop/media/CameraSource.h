#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One picture of a camera: RGBA8, top row first.
struct CameraPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// A source of camera pictures on the desktop: a webcam, or the built-in test picture. Engine thread only.
class CameraSource {
public:
    virtual ~CameraSource() = default;
    // What a person reads in the log: the device path, or "test picture".
    virtual std::string name() const = 0;
    // False (with the reason) when the source cannot be used.
    virtual bool start(std::string& error) = 0;
    virtual void stop() = 0;
    // Frame time passed: true when picture() holds a new picture. Sets failed when the source stopped
    // working while it ran (a webcam unplugged).
    virtual bool advance(double dtSeconds, bool& failed) = 0;
    virtual const CameraPicture& picture() const = 0;
};
