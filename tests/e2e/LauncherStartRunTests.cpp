#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/e2e/LauncherRun.h"

// What the launcher's start is made of.
namespace {

std::string commandOutput(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return text;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        text.append(buffer, n);
    }
    pclose(pipe);
    return text;
}

// Linked, FFmpeg's libraries and their hundred-odd dependencies were loaded before main() on every start; the
// decoder opens them on a thread of its own instead.
TEST(LauncherStart, FfmpegIsOpenedWhileRunningNotLinked) {
    const std::string needed = commandOutput("readelf -d " + LauncherRun::launcherPath() + " 2>&1");
    ASSERT_NE(needed.find("(NEEDED)"), std::string::npos) << needed;
    for (const char* library : {"libavformat", "libavcodec", "libavutil", "libswscale", "libswresample"}) {
        EXPECT_EQ(needed.find(library), std::string::npos) << library << " is linked:\n" << needed;
    }
}

// The intro's video plays from the first frame: the libraries opened beside the start are there when the
// decoder asks for them.
TEST(LauncherStart, TheIntroVideoDecodesWithTheLibrariesOpenedAtRunTime) {
    const std::string data = LauncherRun::makeTempDir();
    ASSERT_FALSE(data.empty());
    const LauncherResult result =
        LauncherRun::run({"--headless", "--services", "desktop", "--data-dir", data, "--frames", "5"});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    // The app asked the desktop player for the intro's video ...
    EXPECT_NE(readFile(data + "/player.jsonl").find("\"loadMovie\""), std::string::npos) << result.log;
    // ... which opened and decoded without a word of failure.
    EXPECT_FALSE(result.logged("videos cannot be decoded")) << result.log;
    EXPECT_FALSE(result.logged("no video can be decoded")) << result.log;
    EXPECT_FALSE(result.logged("MovieDecoder")) << result.log;
}

}  // namespace
