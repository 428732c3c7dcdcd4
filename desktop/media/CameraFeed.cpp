/*
 * Picks a camera source, runs it, and hands its newest picture to the code that draws or
 * photographs it. start() builds the list of sources and runs the first that works, and
 * switchSource() moves through that same list; both go through startAt(), which sets the current
 * index and the running flag together. advance() drives the running source and keeps a failure for
 * takeState() to report. The preview and capture() both take their rectangle from previewBox(), so
 * the photo follows the preview.
 */
#include "desktop/media/CameraFeed.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "desktop/media/TestPictureCamera.h"
#include "desktop/media/V4l2Camera.h"
#include "engine/image/Image.h"

using glanport::LogPriority;

namespace {

constexpr const char* kTag = "Camera";

}  // namespace

CameraFeed::~CameraFeed() {
    end();
}

// A NaN or infinite number falls back to its full-window value, 0 for x and y and 1 for the sizes.
// Finite ones are clamped to 0..1, so 1.3 becomes 1.
void CameraFeed::place(float x, float y, float width, float height) {
    const auto fraction = [](float value, float fallback) {
        return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : fallback;
    };
    _x = fraction(x, 0.0f);
    _y = fraction(y, 0.0f);
    _width = fraction(width, 1.0f);
    _height = fraction(height, 1.0f);
}

int CameraFeed::start(const std::string& choice) {
    // The running source must stop before the list that _current points into is cleared.
    end();
    _sources.clear();
    if (!_headless && choice.rfind("/dev/", 0) == 0) {
        _sources.push_back(std::make_unique<V4l2Camera>(choice));
    } else {
        if (!_headless && choice != "test") {
            if (choice != "auto") {
                glanport::log(LogPriority::Warn, kTag, "camera source \"%s\" unknown: using auto",
                              choice.c_str());
            }
            for (const std::string& device : V4l2Camera::findDevices()) {
                _sources.push_back(std::make_unique<V4l2Camera>(device));
            }
        }
        // Sources are tried in list order, so the test picture goes last and shows only when no
        // webcam starts.
        _sources.push_back(std::make_unique<TestPictureCamera>());
    }
    for (size_t i = 0; i < _sources.size(); ++i) {
        if (startAt(i)) {
            return kStateRunning;
        }
    }
    return kStateUnusable;
}

bool CameraFeed::startAt(size_t index) {
    std::string error;
    if (!_sources[index]->start(error)) {
        glanport::log(LogPriority::Warn, kTag, "%s", error.c_str());
        return false;
    }
    _current = index;
    _running = true;
    // A newly started source counts as a new picture, so a texture filled from the previous source
    // is seen as out of date.
    ++_generation;
    glanport::log(LogPriority::Info, kTag, "showing %s", _sources[index]->name().c_str());
    return true;
}

void CameraFeed::end() {
    if (_running) {
        _sources[_current]->stop();
    }
    _running = false;
}

int CameraFeed::switchSource() {
    if (_sources.empty()) {
        return kStateUnusable;
    }
    // With three sources and index 1 running, the order is 2, 0, 1: the old source comes last and
    // is restarted if no other starts. When nothing runs, counting from the last index makes index
    // 0 the first one tried.
    const size_t from = _running ? _current : _sources.size() - 1;
    end();
    for (size_t step = 1; step <= _sources.size(); ++step) {
        if (startAt((from + step) % _sources.size())) {
            return kStateRunning;
        }
    }
    return kStateUnusable;
}

void CameraFeed::advance(double dtSeconds) {
    if (!_running) {
        return;
    }
    bool failed = false;
    if (_sources[_current]->advance(dtSeconds, failed)) {
        ++_generation;
    }
    if (failed) {
        glanport::log(LogPriority::Warn, kTag, "%s stopped working", _sources[_current]->name().c_str());
        end();
        // end() leaves this value alone, so the failure still reaches the next takeState()
        // although picture() already returns null.
        _pendingState = kStateUnusable;
    }
}

int CameraFeed::takeState() {
    const int state = _pendingState;
    _pendingState = 0;
    return state;
}

std::string CameraFeed::sourceName() const {
    return _running ? _sources[_current]->name() : std::string();
}

const CameraPicture* CameraFeed::picture() const {
    if (!_running) {
        return nullptr;
    }
    const CameraPicture& picture = _sources[_current]->picture();
    // A picture still at its default size of 0 counts as none, so callers may divide by its
    // height.
    return picture.width > 0 && picture.height > 0 ? &picture : nullptr;
}

void CameraFeed::previewBox(int surfaceWidth, int surfaceHeight, float& left, float& bottom, float& width,
                            float& height) const {
    left = _x * static_cast<float>(surfaceWidth);
    width = _width * static_cast<float>(surfaceWidth);
    height = _height * static_cast<float>(surfaceHeight);
    // Turns a distance from the top into one from the bottom: y 0.25 and height 0.5 on 720 rows
    // give 0.25 * 720 = 180.
    bottom = (1.0f - _y - _height) * static_cast<float>(surfaceHeight);
}

bool CameraFeed::capture(const std::string& path, int surfaceWidth, int surfaceHeight, std::string& error) {
    const CameraPicture* picture = this->picture();
    if (!picture) {
        error = "the camera shows no picture";
        return false;
    }
    float left = 0, bottom = 0, boxWidth = 0, boxHeight = 0;
    previewBox(surfaceWidth, surfaceHeight, left, bottom, boxWidth, boxHeight);
    // The preview fills its box and crops the rest; the photo is what the child saw in it.
    int cropWidth = picture->width;
    int cropHeight = picture->height;
    if (boxWidth > 0 && boxHeight > 0) {
        const float boxAspect = boxWidth / boxHeight;
        const float pictureAspect = static_cast<float>(picture->width) / static_cast<float>(picture->height);
        // A 640x480 picture (1.33) in a 1280x720 box (1.78) loses rows: 640 / 1.78 gives 360 of
        // them, starting at y0 = 60. A picture wider than the box loses columns instead. The floor
        // of 1 keeps a very thin box from giving an empty crop.
        if (pictureAspect > boxAspect) {
            cropWidth = std::max(1, static_cast<int>(std::lround(picture->height * boxAspect)));
        } else {
            cropHeight = std::max(1, static_cast<int>(std::lround(picture->width / boxAspect)));
        }
    }
    const int x0 = (picture->width - cropWidth) / 2;
    const int y0 = (picture->height - cropHeight) / 2;
    std::vector<uint8_t> crop(static_cast<size_t>(cropWidth) * cropHeight * 4);
    for (int y = 0; y < cropHeight; ++y) {
        std::memcpy(&crop[static_cast<size_t>(y) * cropWidth * 4],
                    &picture->rgba[(static_cast<size_t>(y0 + y) * picture->width + x0) * 4],
                    static_cast<size_t>(cropWidth) * 4);
    }
    glanport::Image image;
    if (!image.initWithRGBAData(crop.data(), cropWidth, cropHeight, false, false) ||
        !image.saveToPNG(path, false)) {
        error = "cannot save the photo to " + path;
        return false;
    }
    return true;
}
