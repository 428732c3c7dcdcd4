/*
 * Draws an artificial camera picture in software: a sky gradient, drifting clouds and a swaying,
 * blinking face. start draws the first picture; advance gathers frame time and draws another once
 * a picture interval has passed. The drawing depends only on the time handed to draw, so equal
 * times give equal pixels. After the sky, shapes are laid over each other through Canvas, later
 * ones covering earlier ones.
 */
#include "desktop/media/TestPictureCamera.h"

#include <algorithm>
#include <cmath>

namespace {

struct Colour {
    float r, g, b;
};

constexpr Colour kSkyTop{0.45f, 0.72f, 0.96f};
constexpr Colour kSkyBottom{0.80f, 0.92f, 1.00f};
constexpr Colour kCloud{1.0f, 1.0f, 1.0f};
constexpr Colour kShirt{0.98f, 0.55f, 0.25f};
constexpr Colour kSkin{0.99f, 0.82f, 0.67f};
constexpr Colour kHair{0.42f, 0.25f, 0.13f};
constexpr Colour kEyeWhite{1.0f, 1.0f, 1.0f};
constexpr Colour kPupil{0.16f, 0.12f, 0.10f};
constexpr Colour kCheek{0.98f, 0.55f, 0.55f};
constexpr Colour kMouth{0.78f, 0.22f, 0.25f};
constexpr double kPi = 3.14159265358979323846;

// Coverage of a pixel by a shape whose signed distance (negative inside) is d, over about one pixel.
float coverage(float distance) {
    // On the outline (distance 0) a pixel is half covered; from half a pixel inside it is full,
    // from half a pixel outside it is empty.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// The scaled radius is 1 on the outline. For a circle of radius 20, a point 21 away gives (1.05 -
// 1) * 20 = 1 pixel. Along the longer axis of a flat ellipse the result is smaller than the true
// distance, so the edge there is softer.
float ellipseDistance(float x, float y, float cx, float cy, float rx, float ry) {
    const float nx = (x - cx) / rx;
    const float ny = (y - cy) / ry;
    // Scaled back to pixels by the smaller radius: close enough for a soft edge.
    return (std::sqrt(nx * nx + ny * ny) - 1.0f) * std::min(rx, ry);
}

class Canvas {
public:
    // Keeps a reference, so the picture must outlive the canvas and have its pixels allocated
    // before the first blend.
    explicit Canvas(CameraPicture& picture) : _picture(picture) {}

    void blend(int x, int y, const Colour& colour, float alpha) {
        // The bounds test here lets shapes hang over the picture's edges, as the clouds and the
        // shirt do.
        if (alpha <= 0.0f || x < 0 || y < 0 || x >= _picture.width || y >= _picture.height) {
            return;
        }
        uint8_t* p = &_picture.rgba[(static_cast<size_t>(y) * _picture.width + x) * 4];
        const auto mix = [alpha](uint8_t under, float over) {
            // Moves the byte towards the colour by alpha: white at 0.5 over 100 gives 177.5,
            // rounded to 178. Colours and alpha within 0 to 1 keep the result within a byte.
            return static_cast<uint8_t>(std::lround(under + (over * 255.0f - under) * alpha));
        };
        p[0] = mix(p[0], colour.r);
        p[1] = mix(p[1], colour.g);
        p[2] = mix(p[2], colour.b);
        p[3] = 255;
    }

    // An ellipse, touching only the pixels of its bounding box.
    void ellipse(float cx, float cy, float rx, float ry, const Colour& colour, float alpha = 1.0f) {
        // One pixel more on each side leaves room for the soft edge.
        for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y) {
            for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
                // Half a pixel is added to measure from the pixel's centre.
                blend(x, y, colour, alpha * coverage(ellipseDistance(x + 0.5f, y + 0.5f, cx, cy, rx, ry)));
            }
        }
    }

    // The lower half of a ring: a smile.
    void smile(float cx, float cy, float radius, float thickness, const Colour& colour) {
        for (int y = static_cast<int>(cy); y <= static_cast<int>(cy + radius + thickness); ++y) {
            for (int x = static_cast<int>(cx - radius - thickness);
                 x <= static_cast<int>(cx + radius + thickness); ++x) {
                const float dx = x + 0.5f - cx;
                const float dy = y + 0.5f - cy;
                // Distance from the ring's middle line less half its thickness, negative inside:
                // with radius 36 and thickness 8, a point 39 from the centre gives 3 - 4 = -1,
                // fully covered.
                const float ring = std::fabs(std::sqrt(dx * dx + dy * dy) - radius) - thickness * 0.5f;
                // The second factor fades the ring in over the first four pixels below the centre,
                // so the corners of the mouth are not cut off hard.
                blend(x, y, colour, coverage(ring) * std::clamp(dy / 4.0f, 0.0f, 1.0f));
            }
        }
    }

private:
    CameraPicture& _picture;
};

}  // namespace

bool TestPictureCamera::start(std::string&) {
    _seconds = 0.0;
    _sinceDrawn = 0.0;
    // Draws at once, so a picture exists before the first advance.
    draw(0.0);
    return true;
}

bool TestPictureCamera::advance(double dtSeconds, bool& failed) {
    failed = false;
    if (!(dtSeconds > 0.0)) {
        return false;
    }
    _seconds += dtSeconds;
    _sinceDrawn += dtSeconds;
    // The tiny allowance lets steps that should add up to exactly one interval count despite
    // rounding.
    if (_sinceDrawn + 1e-9 < 1.0 / kPicturesPerSecond) {
        return false;
    }
    // The excess is dropped, not carried over: with a 40 ms interval and 30 ms frames a picture
    // comes every 60 ms. Motion keeps its speed because _seconds holds the full time.
    _sinceDrawn = 0.0;
    draw(_seconds);
    return true;
}

void TestPictureCamera::draw(double seconds) {
    _picture.width = kWidth;
    _picture.height = kHeight;
    _picture.rgba.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    // The sky overwrites every pixel, so nothing of the previous picture shows through.
    for (int y = 0; y < kHeight; ++y) {
        const float t = static_cast<float>(y) / kHeight;
        const Colour sky{kSkyTop.r + (kSkyBottom.r - kSkyTop.r) * t,
                         kSkyTop.g + (kSkyBottom.g - kSkyTop.g) * t,
                         kSkyTop.b + (kSkyBottom.b - kSkyTop.b) * t};
        for (int x = 0; x < kWidth; ++x) {
            uint8_t* p = &_picture.rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            p[0] = static_cast<uint8_t>(sky.r * 255.0f);
            p[1] = static_cast<uint8_t>(sky.g * 255.0f);
            p[2] = static_cast<uint8_t>(sky.b * 255.0f);
            p[3] = 255;
        }
    }
    Canvas canvas(_picture);
    // Clouds drift to the right and come round again.
    for (int cloud = 0; cloud < 3; ++cloud) {
        // The 200 extra pixels, shifted by 100, let x run from -100 to 100 past the right edge. A
        // cloud reaches at most 60 pixels from x, so it jumps back while out of sight.
        const float span = kWidth + 200.0f;
        const float x =
            std::fmod(static_cast<float>(seconds) * (18.0f + 7.0f * cloud) + cloud * 260.0f, span) - 100.0f;
        const float y = 60.0f + 45.0f * cloud;
        canvas.ellipse(x, y, 46, 20, kCloud, 0.9f);
        canvas.ellipse(x + 30, y - 12, 30, 20, kCloud, 0.9f);
        canvas.ellipse(x - 28, y - 6, 26, 16, kCloud, 0.9f);
    }
    // The face sways gently, centred where the app's face frame is.
    const float sway = static_cast<float>(std::sin(seconds * 2.0 * kPi / 3.0)) * 14.0f;
    const float bob = static_cast<float>(std::sin(seconds * 2.0 * kPi / 1.5)) * 4.0f;
    const float cx = kWidth * 0.5f + sway;
    const float cy = kHeight * 0.47f + bob;
    // Sizes are for a face of 292 pixels, drawn at k of that.
    constexpr float k = 0.82f;
    // The shirt follows only half the sway, so the body moves less than the head.
    canvas.ellipse(kWidth * 0.5f + sway * 0.5f, kHeight + 40.0f, 220 * k, 140 * k, kShirt);
    canvas.ellipse(cx, cy - 48 * k, 132 * k, 112 * k, kHair);
    canvas.ellipse(cx - 128 * k, cy + 8 * k, 22 * k, 30 * k, kSkin);
    canvas.ellipse(cx + 128 * k, cy + 8 * k, 22 * k, 30 * k, kSkin);
    // Covers the inner part of the two side ellipses: they reach 150 units out and the face 124,
    // so only their outer rims remain as ears.
    canvas.ellipse(cx, cy + 10 * k, 124 * k, 146 * k, kSkin);
    // Drawn after the face to cover its top as a fringe.
    canvas.ellipse(cx, cy - 108 * k, 112 * k, 46 * k, kHair);
    // A blink of a fifth of a second every four seconds.
    const bool blinking = std::fmod(seconds, 4.0) > 3.8;
    for (float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * 46.0f * k;
        const float ey = cy - 12.0f * k;
        if (blinking) {
            canvas.ellipse(ex, ey, 20 * k, 3 * k, kPupil);
        } else {
            canvas.ellipse(ex, ey, 20 * k, 24 * k, kEyeWhite);
            // The pupil shifts by a fifth of the sway, at most 2.8 pixels, and so stays within the
            // white; the highlight takes the same shift to stay on it.
            canvas.ellipse(ex + sway * 0.2f, ey + 3 * k, 11 * k, 13 * k, kPupil);
            canvas.ellipse(ex + sway * 0.2f - 4 * k, ey - 3 * k, 4 * k, 4 * k, kEyeWhite);
        }
        canvas.ellipse(cx + side * 78.0f * k, cy + 42.0f * k, 22 * k, 14 * k, kCheek, 0.7f);
    }
    canvas.ellipse(cx, cy + 20 * k, 9 * k, 7 * k, kCheek);
    canvas.smile(cx, cy + 42 * k, 44 * k, 9 * k, kMouth);
}
