/*
 * Serves wall time in three units from one replaceable source, falling back to the system clock
 * when none is set.
 */
#include "engine/platform/Clock.h"

#include <ctime>

namespace glanport {

namespace {

Clock::Source& currentSource() {
    static Clock::Source source;
    return source;
}

}  // namespace

int64_t Clock::nowMicroseconds() {
    const Source& source = currentSource();
    return source ? source() : systemMicroseconds();
}

int64_t Clock::nowMilliseconds() {
    // Whole milliseconds only: 1999 microseconds give 1.
    return nowMicroseconds() / 1000;
}

double Clock::nowSeconds() {
    return static_cast<double>(nowMicroseconds()) / 1e6;
}

void Clock::setSource(Source source) {
    currentSource() = std::move(source);
}

void Clock::useSystemClock() {
    currentSource() = nullptr;
}

int64_t Clock::systemMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Widening before the multiplication keeps the product in 64 bits even where time_t is
    // narrower.
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace glanport
