/*
 * Checks how a list of command-line arguments becomes LaunchOptions, and which JSON text an
 * edition name yields. Two parameterised suites feed argument lists to LaunchOptions::parse: one
 * expects Run and compares the resulting device, the other expects Invalid with a reason. Plain
 * tests cover the help outcome and EditionEnvironment. The tests share no state, since options,
 * error and json are locals of the test bodies.
 */
#include <gtest/gtest.h>

#include "desktop/EditionEnvironment.h"
#include "desktop/LaunchOptions.h"
#include "tests/ReadableParamName.h"

namespace {

struct DeviceCase {
    std::vector<std::string> args;
    DeviceProfile expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failing row
// shows its arguments instead of raw bytes. The row without arguments prints nothing.
void PrintTo(const DeviceCase& device, std::ostream* out) {
    for (const std::string& arg : device.args) {
        *out << arg << ' ';
    }
}

class LaunchOptionsDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(LaunchOptionsDevice, SetsFrameSizeDpiAndTabletAnswer) {
    LaunchOptions options;
    std::string error;
    // ASSERT rather than EXPECT: after a refused parse the device fields below would say nothing
    // about the row.
    ASSERT_EQ(LaunchOptions::parse(GetParam().args, options, error), LaunchOptions::Outcome::Run) << error;
    EXPECT_EQ(options.device.width, GetParam().expected.width);
    EXPECT_EQ(options.device.height, GetParam().expected.height);
    EXPECT_EQ(options.device.dpi, GetParam().expected.dpi);
    EXPECT_EQ(options.device.tablet, GetParam().expected.tablet);
}

// The empty row pins the defaults, 1280x720 at 160 dpi. A preset brings its own dpi, while 640x480
// stays at 160. In the last row --dpi 240 stands before --size phone and still wins over the
// preset's 420, so an explicit dpi must hold whatever the order; --tablet likewise overrides the
// phone's false.
INSTANTIATE_TEST_SUITE_P(Devices, LaunchOptionsDevice,
                         ::testing::Values(DeviceCase{{}, {1280, 720, 160, false}},
                                           DeviceCase{{"--size", "phone"}, {2340, 1080, 420, false}},
                                           DeviceCase{{"--size", "tablet"}, {2048, 1536, 320, true}},
                                           DeviceCase{{"--size", "hd"}, {1920, 1080, 160, false}},
                                           DeviceCase{{"--size", "640x480"}, {640, 480, 160, false}},
                                           DeviceCase{{"--dpi", "240", "--size", "phone", "--tablet"},
                                                      {2340, 1080, 240, true}}),
                         testsupport::ReadableParamName());

class LaunchOptionsInvalid : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(LaunchOptionsInvalid, IsRefusedWithAReason) {
    LaunchOptions options;
    std::string error;
    EXPECT_EQ(LaunchOptions::parse(GetParam(), options, error), LaunchOptions::Outcome::Invalid);
    // The wording is left open; a refusal just has to give some reason.
    EXPECT_FALSE(error.empty());
}

// The last three rows do name a home screen, and then add a zero event count, a script or a
// negative seed. "--frames" also stands alone, with its value missing at the end of the list.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LaunchOptionsInvalid,
    ::testing::Values(std::vector<std::string>{"--size", "0x480"}, std::vector<std::string>{"--size", "640x"},
                      std::vector<std::string>{"--size", "watch"},
                      std::vector<std::string>{"--size", "99999x2"},
                      std::vector<std::string>{"--frames", "-1"}, std::vector<std::string>{"--frames", "ten"},
                      std::vector<std::string>{"--frames"}, std::vector<std::string>{"--services", "cloud"},
                      std::vector<std::string>{"--env", "a.json", "--edition", "amazon"},
                      std::vector<std::string>{"--fullscreen"}, std::vector<std::string>{"--monkey", "100"},
                      std::vector<std::string>{"--monkey", "0", "--home", "MainMenuScene"},
                      std::vector<std::string>{"--monkey", "100", "--home", "MainMenuScene", "--script",
                                               "s.txt"},
                      std::vector<std::string>{"--monkey", "100", "--home", "MainMenuScene", "--seed", "-2"}),
    testsupport::ReadableParamName());

// --help comes last here, after a complete --frames 3, and still decides the outcome.
TEST(LaunchOptions, HelpWinsOverEverythingElse) {
    LaunchOptions options;
    std::string error;
    EXPECT_EQ(LaunchOptions::parse({"--frames", "3", "--help"}, options, error),
              LaunchOptions::Outcome::Help);
    EXPECT_NE(LaunchOptions::usage().find("--lose-context-at"), std::string::npos);
}

TEST(EditionEnvironment, EachEditionNamesItsStoreFlagAndIdentifiers) {
    std::string json;
    ASSERT_TRUE(EditionEnvironment::forEdition("googlemarket", json));
    // Compared as one whole string, so the order of the keys and the quoted "false" are pinned
    // too.
    EXPECT_EQ(json,
              "{\"publishstore\":\"googlemarket\",\"isforflindle\":\"false\",\"cmsid\":\"phonics\","
              "\"marketid\":\"wimblet.phonics_android_googlemarket\"}");
    ASSERT_TRUE(EditionEnvironment::forEdition("flindle", json));
    EXPECT_NE(json.find("\"isforflindle\":\"true\""), std::string::npos);
    ASSERT_TRUE(EditionEnvironment::forEdition("brennik", json));
    EXPECT_NE(json.find("\"publishstore\":\"brennik\""), std::string::npos);
    // Edition names are matched by case: "googlemarket" is accepted above, this spelling is not.
    EXPECT_FALSE(EditionEnvironment::forEdition("GoogleMarket", json));
}

}  // namespace
