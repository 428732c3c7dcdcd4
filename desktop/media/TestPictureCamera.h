#pragma once

#include "desktop/media/CameraSource.h"

// The camera of a machine without a webcam, and of every headless run: a moving picture of a smiling child's
// face in front of a sky with drifting clouds, so the face photo can be taken and placed anywhere. The face
// sways and blinks in frame time, so a frame-stepped run sees the same picture at the same time.
class TestPictureCamera : public CameraSource {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr double kPicturesPerSecond = 15.0;

    std::string name() const override { return "test picture"; }
    bool start(std::string& error) override;
    void stop() override {}
    bool advance(double dtSeconds, bool& failed) override;
    const CameraPicture& picture() const override { return _picture; }

    // The picture at a time (seconds since the camera started).
    void draw(double seconds);

private:
    CameraPicture _picture;
    double _seconds = 0.0;
    double _sinceDrawn = 0.0;
};
