#pragma once

namespace glanport {

// What the engine knows about the screen. The launcher sets the real values at start; until then the
// defaults describe a medium-density screen (160 DPI, one pixel per point).
class Device {
public:
    static constexpr int kDefaultDPI = 160;

    static int getDPI();
    // A DPI that is not positive is logged and ignored.
    static void setDPI(int dpi);

    // Pixels per point along each axis. A factor that is not a positive finite number is logged and
    // ignored, keeping both factors as they were.
    static float getContentScaleFactorX();
    static float getContentScaleFactorY();
    static void setContentScaleFactors(float x, float y);

    static void resetToDefaults();
};

}  // namespace glanport
