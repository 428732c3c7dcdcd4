#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/media/CameraSource.h"

// The desktop's camera as the host's camera view: the sources a run may use (webcams and the test picture),
// the one running, the preview's place in the window, and the photo taken from what the preview shows.
// Engine thread only.
class CameraFeed {
public:
    // The state the host reports for a camera that cannot be used.
    static constexpr int kStateUnusable = 6;
    static constexpr int kStateRunning = 0;

    // A headless run only ever uses the test picture.
    explicit CameraFeed(bool headless) : _headless(headless) {}
    ~CameraFeed();

    // The preview's rectangle: fractions of the window's width and height, x from the left, y from the top.
    void place(float x, float y, float width, float height);
    // choice: "auto" (the webcams present, then the test picture), "test", or a device path (that device
    // only). kStateRunning, or kStateUnusable when no source starts.
    int start(const std::string& choice);
    void end();
    // The next source that starts, in turn; kStateUnusable when none does.
    int switchSource();
    void advance(double dtSeconds);
    // A state to report since the last call (a source that failed while running); 0 when none.
    int takeState();

    bool isRunning() const { return _running; }
    std::string sourceName() const;
    // The newest picture, null when none; the generation changes with every new picture.
    const CameraPicture* picture() const;
    int pictureGeneration() const { return _generation; }
    // The preview's box in framebuffer pixels (origin bottom left) on a surface of that size.
    void previewBox(int surfaceWidth, int surfaceHeight, float& left, float& bottom, float& width,
                    float& height) const;

    // Saves, as a PNG, the part of the current picture the preview shows on a surface of that size.
    bool capture(const std::string& path, int surfaceWidth, int surfaceHeight, std::string& error);

private:
    bool startAt(size_t index);

    const bool _headless;
    std::vector<std::unique_ptr<CameraSource>> _sources;
    size_t _current = 0;
    bool _running = false;
    int _generation = 0;
    int _pendingState = 0;
    float _x = 0.0f, _y = 0.0f, _width = 1.0f, _height = 1.0f;
};
