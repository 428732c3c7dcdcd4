/*
 * Checks that the static screen settings start at 160 DPI and scale 1, keep usable values, and log
 * and drop unusable ones. The settings outlive a test, so the fixture resets them both before and
 * after it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/Device.h"
#include "tests/engine/PlatformTestSupport.h"

using namespace glanport;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Device::resetToDefaults(); }
    void TearDown() override { Device::resetToDefaults(); }
};

}  // namespace

TEST_F(DeviceTest, DefaultsDescribeAMediumDensityScreen) {
    EXPECT_EQ(Device::getDPI(), 160);
    EXPECT_FLOAT_EQ(Device::getContentScaleFactorX(), 1.0f);
    EXPECT_FLOAT_EQ(Device::getContentScaleFactorY(), 1.0f);
}

TEST_F(DeviceTest, KeepsTheValuesSet) {
    Device::setDPI(320);
    Device::setContentScaleFactors(2.0f, 1.5f);
    EXPECT_EQ(Device::getDPI(), 320);
    EXPECT_FLOAT_EQ(Device::getContentScaleFactorX(), 2.0f);
    EXPECT_FLOAT_EQ(Device::getContentScaleFactorY(), 1.5f);
}

TEST_F(DeviceTest, NonPositiveDPIIsLoggedAndIgnored) {
    Device::setDPI(480);
    for (int bad : {0, -1, std::numeric_limits<int>::min()}) {
        // A new capture for each value, so the message for one bad value cannot satisfy the check
        // for the next.
        testsupport::LogCapture capture;
        Device::setDPI(bad);
        EXPECT_EQ(Device::getDPI(), 480) << bad;
        EXPECT_TRUE(capture.contains("DPI")) << bad;
    }
}

TEST_F(DeviceTest, UnusableScaleFactorsAreLoggedAndIgnored) {
    Device::setContentScaleFactors(3.0f, 3.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Only one side of each pair is bad, yet both getters must still read 3: {1, -2} may not leave
    // X at 1.
    const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {1.0f, -2.0f}, {nan, 1.0f}, {1.0f, infinity}};
    for (auto [x, y] : cases) {
        testsupport::LogCapture capture;
        Device::setContentScaleFactors(x, y);
        EXPECT_FLOAT_EQ(Device::getContentScaleFactorX(), 3.0f) << x << "," << y;
        EXPECT_FLOAT_EQ(Device::getContentScaleFactorY(), 3.0f) << x << "," << y;
        EXPECT_FALSE(capture.lines().empty());
    }
}
