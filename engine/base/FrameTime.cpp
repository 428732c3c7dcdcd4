/*
 * Filters a time value, passing finite non-negative ones through and replacing others with 0.
 */
#include "engine/base/FrameTime.h"

#include <cmath>

#include "base/Log.h"

namespace glanport {

float usableSeconds(float seconds, const char* tag, const char* what) {
    // isfinite rejects NaN and both infinities.
    if (std::isfinite(seconds) && seconds >= 0.0f) {
        return seconds;
    }
    log(LogPriority::Warn, tag, "%s %f is not usable; using 0", what, static_cast<double>(seconds));
    return 0.0f;
}

}  // namespace glanport
