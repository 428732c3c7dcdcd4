/*
 * Keeps the screen's density and scale factors in one shared state that lasts for the whole run.
 * Setters check a value before storing it, so a refused one leaves the previous value in force.
 */
#include "engine/platform/Device.h"

#include <cmath>

#include "base/Log.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "Device";

struct DeviceState {
    int dpi = Device::kDefaultDPI;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

DeviceState& state() {
    static DeviceState current;
    return current;
}

// Infinity and NaN are refused as well as zero and negative factors.
bool isUsableScale(float factor) {
    return std::isfinite(factor) && factor > 0.0f;
}

}  // namespace

int Device::getDPI() {
    return state().dpi;
}

void Device::setDPI(int dpi) {
    if (dpi <= 0) {
        log(LogPriority::Warn, kLogTag, "ignoring DPI %d: it must be positive; keeping %d", dpi, state().dpi);
        return;
    }
    state().dpi = dpi;
}

float Device::getContentScaleFactorX() {
    return state().scaleX;
}

float Device::getContentScaleFactorY() {
    return state().scaleY;
}

void Device::setContentScaleFactors(float x, float y) {
    // Both factors are checked before either is stored: (2, 0) changes neither.
    if (!isUsableScale(x) || !isUsableScale(y)) {
        log(LogPriority::Warn, kLogTag, "ignoring content scale factors (%g, %g): both must be positive", x,
            y);
        return;
    }
    state().scaleX = x;
    state().scaleY = y;
}

void Device::resetToDefaults() {
    // A fresh state takes its values from the member initializers.
    state() = DeviceState{};
}

}  // namespace glanport
