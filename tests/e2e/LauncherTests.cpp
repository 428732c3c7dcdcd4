/*
 * Runs the launcher with various options and scripts and judges it from outside, by its exit
 * status, its log, the screenshots it saves and the list of host calls it writes. Most tests go
 * through headless(), which puts the common options in front of their own, and then through
 * LauncherRun::run. The expected statuses are 0 for a good run, 1 for a run that began but missed
 * its script's demands, and 2 for input refused before the library starts. Tests share no folder,
 * so they do not depend on each other's order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>

#include "engine/image/Image.h"
#include "tests/ReadableParamName.h"
#include "tests/e2e/LauncherRun.h"

namespace {

// A test that needs the desktop services adds a second --services after this one and counts on the
// later value.
const std::vector<std::string> kHeadless{"--headless", "--services", "recording"};

std::vector<std::string> headless(std::vector<std::string> more) {
    std::vector<std::string> args = kHeadless;
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The calls stand one to a line in the order they were made, which lets tests compare positions in
// the text.
std::string hostCalls(const LauncherResult& result) {
    return readFile(result.outDir + "/host-calls.txt");
}

// An ASSERT cannot be used in a function that returns a value, so a failed read is recorded and
// the image returned all the same; the caller's size checks then stop the test.
glanport::Image decoded(const std::string& path) {
    glanport::Image image;
    EXPECT_TRUE(image.initWithImageFile(path)) << path;
    return image;
}

TEST(Launcher, StartsTheLibraryThroughTheHostAndDrawsEveryFrame) {
    const LauncherResult result = LauncherRun::run(headless({"--frames", "30", "--size", "640x480"}));
    ASSERT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(result.logged("I/Launcher: host services: recording")) << result.log;
    EXPECT_TRUE(result.logged("D/main: nativeInit : first..")) << result.log;
    // The second-start line belongs to a replaced GL context, and this run keeps its first one.
    EXPECT_FALSE(result.logged("nativeInit : second..")) << result.log;
    ASSERT_TRUE(result.hasApp()) << result.log;
    EXPECT_TRUE(result.logged("D/main: GL view frame size 640x480")) << result.log;
    // The app runs its own first scene: the engine's empty stand-in is not needed.
    EXPECT_FALSE(result.logged("running an empty scene")) << result.log;
    // The director ran a scene in every frame the launcher drew.
    EXPECT_TRUE(result.logged("frames drawn: 30; director frames: 30")) << result.log;
}

struct FrameCase {
    const char* size;
    int width;
    int height;
};

// googletest finds this by the argument's type, so it has to stay in the namespace of FrameCase;
// without it a failure would show the struct's raw bytes.
void PrintTo(const FrameCase& frame, std::ostream* out) {
    *out << frame.size;
}

class LauncherScreenshot : public ::testing::TestWithParam<FrameCase> {};

// Sizes are given as numbers or as a name the launcher knows, and the file's header must show the
// pixels they stand for: "phone" is 2340 by 1080. The picture's content is not looked at.
TEST_P(LauncherScreenshot, HasTheFrameSize) {
    const LauncherResult result =
        LauncherRun::run(headless({"--size", GetParam().size}), "wait 2\nscreenshot shot\n");
    ASSERT_EQ(result.exitCode, 0) << result.log;
    const PngSize size = readPngSize(result.outDir + "/shot.png");
    EXPECT_EQ(size.width, GetParam().width);
    EXPECT_EQ(size.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LauncherScreenshot,
                         ::testing::Values(FrameCase{"640x480", 640, 480}, FrameCase{"phone", 2340, 1080},
                                           FrameCase{"tablet", 2048, 1536}, FrameCase{"hd", 1920, 1080}),
                         testsupport::ReadableParamName());

TEST(Launcher, KeepsDrawingTheSameFrameAfterTheContextIsLostAtFrame910) {
    // The desktop services let the intro go on to the agreement, which then stands still; a fresh data
    // directory makes sure it is asked. Without the intro's video (the player finds none) the cover lasts
    // its 3 s of frame time, so the agreement is up long before frame 900 however busy the machine is.
    const std::string data = LauncherRun::makeTempDir();
    ASSERT_FALSE(data.empty());
    // The screenshots lie on either side of the loss: one after 900 frames, the other 20 frames
    // later, with the context replaced at 910. Moving any of these numbers must keep that order.
    const LauncherResult result =
        LauncherRun::run(headless({"--size", "320x240", "--lose-context-at", "910", "--services", "desktop",
                                   "--data-dir", data}),
                         "wait 900\nscreenshot before\nwait 20\nscreenshot after\n",
                         {"env", "JAVA_TOOL_OPTIONS=-Dphonics.player.resources=/nonexistent"});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(result.logged("I/Launcher: GL context lost before frame 910; making a new one"))
        << result.log;
    EXPECT_TRUE(result.logged("D/main: nativeInit : second..")) << result.log;
    const glanport::Image before = decoded(result.outDir + "/before.png");
    const glanport::Image after = decoded(result.outDir + "/after.png");
    ASSERT_EQ(after.getWidth(), 320);
    ASSERT_EQ(after.getHeight(), 240);
    // The agreement stands still, so every pixel after the loss must be as before it, and not blank.
    ASSERT_EQ(before.getData().size(), after.getData().size());
    // Four bytes make a pixel. The comparison takes in all four, while the count of lit pixels
    // leaves out alpha, since an opaque black pixel would otherwise count as lit. Indexing both
    // images with one counter relies on the equal sizes asserted above.
    size_t differing = 0;
    size_t lit = 0;
    for (size_t i = 0; i < after.getData().size(); i += 4) {
        differing += std::memcmp(&before.getData()[i], &after.getData()[i], 4) != 0 ? 1 : 0;
        lit += (after.getData()[i] | after.getData()[i + 1] | after.getData()[i + 2]) != 0 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u) << "pixels of the frame after the loss differ from the one before";
    // The size is in bytes, so an eighth of it is half the pixels: 320 * 240 * 4 = 307200 bytes,
    // and more than 38400 of the 76800 pixels must be lit.
    EXPECT_GT(lit, after.getData().size() / 8) << "most of the frame is black after the loss";
}

TEST(Launcher, BackgroundStopsTheAppAndForegroundResumesIt) {
    const LauncherResult result =
        LauncherRun::run(headless({"--frames", "30"}), "wait 10\nbackground\nwait 10\nforeground\n");
    ASSERT_EQ(result.exitCode, 0) << result.log;
    // Positions in the log stand for time: the pause has to be found before the resume.
    const size_t paused = result.log.find("D/main: pause: the app goes to the background");
    const size_t resumed = result.log.find("D/main: resume: the app comes to the foreground");
    ASSERT_NE(paused, std::string::npos) << result.log;
    ASSERT_NE(resumed, std::string::npos) << result.log;
    EXPECT_LT(paused, resumed) << result.log;
    // Frames 11 to 20 ran in the background, where the director neither steps nor draws.
    EXPECT_TRUE(result.logged("frames drawn: 30; director frames: 20")) << result.log;
    // The app's own steps: it notes the time it left and came back (to patch again after a day away), and
    // the membership edition asks who is signed in on its return.
    const std::string calls = hostCalls(result);
    const std::string clock = "KivGameUtils.timeFrom1970()\n";
    const size_t left = calls.find(clock);
    ASSERT_NE(left, std::string::npos) << calls;
    // Starting past the first match makes this the second clock call, the one on the return. The
    // sign-in check is then searched from there, so an earlier one at the app's start does not
    // satisfy it.
    const size_t back = calls.find(clock, left + clock.size());
    ASSERT_NE(back, std::string::npos) << calls;
    EXPECT_NE(calls.find("MembershipProxy.checkAuthorized()", back), std::string::npos) << calls;
}

// The app opens on the intro, which takes Back: during its video a press leaves the app.
TEST(Launcher, BackDuringTheIntroVideoLeavesTheApp) {
    // The 100 frames are an upper limit; Back comes after five of them, while the video is still
    // on.
    const LauncherResult result = LauncherRun::run(headless({"--frames", "100"}), "wait 5\nback\n");
    ASSERT_EQ(result.exitCode, 0) << result.log;
    // The intro pops the last scene itself, so the host has nothing to do.
    EXPECT_TRUE(result.logged("D/main: Back key used by the app")) << result.log;
    EXPECT_FALSE(result.logged("I/Launcher: Back was not used by the app: the host leaves it")) << result.log;
    // The intro gives the player back as it goes.
    const std::string calls = hostCalls(result);
    const std::string leaving = "MoviePlayerProxy.endMoviePlayer()\n";
    // The last match must end exactly where the text ends, so no host call may follow the one that
    // gives the player back.
    EXPECT_EQ(calls.rfind(leaving), calls.size() - leaving.size()) << calls;
}

TEST(Launcher, AppLeftBeforeTheScriptEndsFailsTheRunNamingTheLineNotReached) {
    const LauncherResult result =
        LauncherRun::run(headless({}), "wait 2\nback\nwait 5\nwait 5\nscreenshot late\n");
    EXPECT_EQ(result.exitCode, 1) << result.log;
    EXPECT_TRUE(result.logged("before script line 4")) << result.log;
    // A file that does not exist reads as empty text, for which readPngSize gives a width of 0.
    EXPECT_FALSE(readPngSize(result.outDir + "/late.png").width > 0) << "the screenshot after Back was taken";
}

TEST(Launcher, AHostCallCheckThatFailsFailsTheRun) {
    const LauncherResult result = LauncherRun::run(
        headless({}), "wait 3\nexpect-no-call KivGameMsgBox.showMsgBox\nexpect-call NoSuchHost.call \"x\"\n");
    EXPECT_EQ(result.exitCode, 1) << result.log;
    EXPECT_TRUE(result.logged("script line 3: expected a host call NoSuchHost.call(\"x\"); the calls were:"))
        << result.log;
}

struct BadScript {
    const char* script;
    const char* message;
};

void PrintTo(const BadScript& bad, std::ostream* out) {
    *out << bad.message;
}

class LauncherBadScript : public ::testing::TestWithParam<BadScript> {};

// The whole script is checked before the library is loaded into action: in the first case a valid
// wait precedes the bad line, and still nativeInit must not appear in the log.
TEST_P(LauncherBadScript, IsReportedWithItsLineAndTheAppNeverStarts) {
    const LauncherResult result = LauncherRun::run(headless({}), GetParam().script);
    EXPECT_EQ(result.exitCode, 2) << result.log;
    EXPECT_TRUE(result.logged(GetParam().message)) << result.log;
    EXPECT_FALSE(result.logged("nativeInit")) << result.log;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LauncherBadScript,
    ::testing::Values(BadScript{"wait 1\n\ntapp 0.5,0.5\n", "line 3: unknown step \"tapp\""},
                      BadScript{"screenshot ../escape\n", "line 1: screenshot takes one plain"},
                      BadScript{"wait 1\nrelease 3,3\n", "line 2: finger 0 is not down"}),
    testsupport::ReadableParamName());

// The parameter holds the options that follow the common headless ones.
class LauncherBadOptions : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(LauncherBadOptions, ExitWithStatus2AndAMessage) {
    const LauncherResult result = LauncherRun::run(headless(GetParam()));
    EXPECT_EQ(result.exitCode, 2) << result.log;
    EXPECT_FALSE(result.log.empty());
    EXPECT_FALSE(result.logged("nativeInit")) << result.log;
}

// The paths fail in different ways: /nonexistent cannot be opened, /tmp exists but is a directory,
// and /proc/version can be read but holds no JSON. Each must end in status 2 and not in a start
// with defaults.
INSTANTIATE_TEST_SUITE_P(
    Options, LauncherBadOptions,
    ::testing::Values(std::vector<std::string>{"--size", "0x0"},
                      std::vector<std::string>{"--edition", "nowhere"},
                      std::vector<std::string>{"--env", "/nonexistent/env.json"},
                      std::vector<std::string>{"--script", "/nonexistent/script.txt"},
                      std::vector<std::string>{"--script", "/tmp"}, std::vector<std::string>{"--env", "/tmp"},
                      std::vector<std::string>{"--env", "/proc/version"},
                      std::vector<std::string>{"--host-jar", "/nonexistent/host.jar"},
                      std::vector<std::string>{"--library", "/nonexistent/libphonics.so"}),
    testsupport::ReadableParamName());

TEST(Launcher, AnEnvironmentThatIsNotAJsonObjectIsRefused) {
    const std::string folder = LauncherRun::makeTempDir();
    ASSERT_FALSE(folder.empty());
    // This is valid JSON with an array at the top, so it gets past the parser and tests the check
    // on the kind of value.
    std::ofstream(folder + "/env.json") << "[\"publishstore\", \"googlemarket\"]";
    const LauncherResult result = LauncherRun::run(headless({"--env", folder + "/env.json"}));
    EXPECT_EQ(result.exitCode, 2) << result.log;
    EXPECT_TRUE(result.logged("is not a JSON object")) << result.log;
}

TEST(Launcher, AScriptWithNoStepsEndsTheRunAfterItsFirstFrame) {
    // The text must not be empty, since LauncherRun::run leaves out --script for an empty string
    // and the launcher would then run without end.
    const LauncherResult result =
        LauncherRun::run(headless({}), "# nothing to do yet\n\n   # still nothing\n");
    EXPECT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(result.logged("has no steps; the run ends after its first frame")) << result.log;
    EXPECT_TRUE(result.logged("frames drawn: 1;")) << result.log;
}

// A run without --frames or a script goes on until stopped; it keeps the app's time with the wall clock, so
// in two seconds it draws about 120 frames, not the thousands an unpaced loop would.
TEST(Launcher, AnEndlessHeadlessRunSaysHowToStopItAndKeepsRealTime) {
    // timeout sends the interrupt after two seconds, as Ctrl+C would. With --preserve-status it
    // returns the launcher's own status; otherwise it would report 124 even after a clean stop.
    const LauncherResult result =
        LauncherRun::run(headless({}), "", {"timeout", "--preserve-status", "-s", "INT", "2"});
    EXPECT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(result.logged("until stopped with Ctrl+C")) << result.log;
    std::smatch drawn;
    ASSERT_TRUE(std::regex_search(result.log, drawn, std::regex("frames drawn: ([0-9]+);"))) << result.log;
    // The limit is five times the 120 frames expected at 60 a second, which leaves room for a late
    // stop and still catches a loop without pacing.
    EXPECT_LT(std::stoi(drawn[1].str()), 600) << result.log;
}

TEST(Launcher, AMissingResourceRootIsNamedOnce) {
    const LauncherResult result = LauncherRun::run(headless({"--frames", "2"}), "",
                                                   {"env", "GLANPORT_RESOURCE_ROOT=/nonexistent/pack"});
    EXPECT_EQ(result.exitCode, 0) << result.log;
    const std::string warning =
        "the resource root GLANPORT_RESOURCE_ROOT=/nonexistent/pack is not a directory";
    // The second search begins one character past the first match, so any repeat during the two
    // frames is found.
    const size_t first = result.log.find(warning);
    ASSERT_NE(first, std::string::npos) << result.log;
    EXPECT_EQ(result.log.find(warning, first + 1), std::string::npos) << result.log;
}

TEST(Launcher, HelpListsTheOptions) {
    // The common headless options are left out, so --help is the sole argument.
    const LauncherResult result = LauncherRun::run({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const char* option : {"--headless", "--realtime", "--frames", "--script", "--out", "--size", "--dpi",
                               "--tablet", "--lose-context-at", "--edition", "--env", "--services",
                               "--data-dir", "--host-jar", "--library", "--monkey", "--seed", "--home"}) {
        EXPECT_TRUE(result.logged(option)) << option;
    }
}

// The app object decides the letter-box when it launches; these run once it is linked into the library.
struct LetterBoxCase {
    const char* size;
    bool letterBoxed;
};

void PrintTo(const LetterBoxCase& frame, std::ostream* out) {
    *out << frame.size;
}

class LauncherLetterBox : public ::testing::TestWithParam<LetterBoxCase> {};

// The bars are what remains beside a 16:9 picture of the frame's height. For "phone", 1080 * 16 /
// 9 = 1920, and (2340 - 1920) / 2 = 210 for each side. "hd" is 1920 wide at that height, exactly
// 16:9, and so marks the boundary where nothing is written.
TEST_P(LauncherLetterBox, PropertiesAreWrittenOnlyForFramesWiderThan16By9) {
    const LauncherResult result = LauncherRun::run(headless({"--size", GetParam().size}), "wait 5\n");
    ASSERT_EQ(result.exitCode, 0) << result.log;
    ASSERT_TRUE(result.hasApp()) << "the library registers its application object" << result.log;
    const std::string calls = hostCalls(result);
    if (GetParam().letterBoxed) {
        EXPECT_NE(calls.find("KivGameProperty.setBool(\"isShowLetterBox\", true)"), std::string::npos)
            << calls;
        EXPECT_NE(calls.find("KivGameProperty.setInt(\"widthOrigin\", 2340)"), std::string::npos) << calls;
        EXPECT_NE(calls.find("KivGameProperty.setInt(\"widthLetterBox\", 210)"), std::string::npos) << calls;
    } else {
        // The bare names are searched for, so a call that stores false or 0 fails the test as
        // well.
        EXPECT_EQ(calls.find("isShowLetterBox"), std::string::npos) << calls;
        EXPECT_EQ(calls.find("widthOrigin"), std::string::npos) << calls;
        EXPECT_EQ(calls.find("widthLetterBox"), std::string::npos) << calls;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, LauncherLetterBox,
                         ::testing::Values(LetterBoxCase{"phone", true}, LetterBoxCase{"hd", false}),
                         testsupport::ReadableParamName());

// The parameter is the kind of host services, so the window is tried with both.
class LauncherWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(LauncherWindow, RunsThirtyFramesInAWindowUnderXvfb) {
    // The shell looks the tool up and its status is nonzero when it is absent; the test is then
    // skipped, because a machine without it says nothing about the launcher.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed (./dev deps installs it)";
    }
    const std::string services = GetParam();
    // These arguments do not go through headless(), as --headless would keep the window from being
    // opened.
    std::vector<std::string> args{"--frames", "30", "--size", "640x480", "--services", services};
    if (services == "desktop") {
        // A fresh folder keeps the run apart from data stored by earlier ones.
        args.insert(args.end(), {"--data-dir", LauncherRun::makeTempDir()});
    }
    // The -a option lets xvfb-run pick a free display number, so runs side by side do not collide.
    const LauncherResult result =
        LauncherRun::run(args, "wait 5\ntap 0.5,0.5\nscreenshot window\n", {"xvfb-run", "-a"});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    // The line break at the end makes the name match in full and not as the start of a longer one.
    EXPECT_TRUE(result.logged("I/Launcher: host services: " + services + "\n")) << result.log;
    EXPECT_TRUE(result.logged("frames drawn: 30")) << result.log;
    const PngSize size = readPngSize(result.outDir + "/window.png");
    EXPECT_EQ(size.width, 640);
    EXPECT_EQ(size.height, 480);
}

INSTANTIATE_TEST_SUITE_P(Services, LauncherWindow, ::testing::Values("recording", "desktop"),
                         testsupport::ReadableParamName());

}  // namespace
