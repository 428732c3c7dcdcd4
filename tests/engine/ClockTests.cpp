/*
 * Checks that an injected time source feeds the microsecond, millisecond and second readings, and
 * that system time returns once the source is dropped or empty. The source is static state that
 * outlives a test, so the fixture restores the system clock afterwards.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include "engine/platform/Clock.h"

using namespace glanport;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::useSystemClock(); }
};

}  // namespace

TEST_F(ClockTest, InjectedSourceDrivesEveryReading) {
    int64_t now = 1'700'000'123'456'789;
    Clock::setSource([&now] { return now; });
    EXPECT_EQ(Clock::nowMicroseconds(), 1'700'000'123'456'789);
    // Cut off, not rounded: 456'789 microseconds give 456 milliseconds, not 457.
    EXPECT_EQ(Clock::nowMilliseconds(), 1'700'000'123'456);
    EXPECT_DOUBLE_EQ(Clock::nowSeconds(), 1'700'000'123.456789);

    now += 16'667;
    EXPECT_EQ(Clock::nowMicroseconds(), 1'700'000'123'473'456);
    EXPECT_EQ(Clock::nowMilliseconds(), 1'700'000'123'473);
}

TEST_F(ClockTest, SystemClockAgreesWithGettimeofday) {
    // A leftover 42 would fail the lower bound below.
    Clock::setSource([] { return int64_t{42}; });
    Clock::useSystemClock();
    timeval before{};
    gettimeofday(&before, nullptr);
    int64_t reading = Clock::nowMicroseconds();
    timeval after{};
    gettimeofday(&after, nullptr);
    EXPECT_GE(reading, int64_t{before.tv_sec} * 1'000'000 + before.tv_usec);
    EXPECT_LE(reading, int64_t{after.tv_sec} * 1'000'000 + after.tv_usec);
}

TEST_F(ClockTest, EmptySourceFallsBackToTheSystemClock) {
    Clock::setSource(nullptr);
    EXPECT_GT(Clock::nowMicroseconds(), int64_t{1'600'000'000} * 1'000'000);
}
