#pragma once

#include <cstdint>
#include <functional>

namespace glanport {

// The engine's single reader of the time of day. Everything that needs wall time (millisecond stamps,
// double-click guards, seconds since 1970) asks here, so tests can pin or step the time exactly.
// Frame time is not wall time: it comes from the frame step's dt.
class Clock {
public:
    using Source = std::function<int64_t()>;

    // Microseconds since 1970-01-01 UTC, as gettimeofday reports them.
    static int64_t nowMicroseconds();
    static int64_t nowMilliseconds();
    static double nowSeconds();

    // Replaces the time source (tests); an empty source restores the system clock.
    static void setSource(Source source);
    static void useSystemClock();

private:
    static int64_t systemMicroseconds();
};

}  // namespace glanport
