#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/ReadableParamName.h"
#include "tests/e2e/LauncherRun.h"

// The launcher with the host's class-data archive that the build makes beside host.jar, and with archives the
// VM cannot use beside a copy of the jar.

namespace {

const std::string kBuiltJar = PHONICS_HOST_JAR;

std::string builtArchive() {
    return kBuiltJar.substr(0, kBuiltJar.rfind('/')) + "/host.jsa";
}

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void copyFile(const std::string& from, const std::string& to) {
    std::ofstream(to, std::ios::binary | std::ios::trunc) << readFile(from);
}

TEST(HostClassArchiveRun, TheBuildsArchiveGivesTheVmTheHostClassesReadyMade) {
#ifndef PHONICS_HOST_CLASS_ARCHIVE_MADE
    GTEST_SKIP() << "this build makes no class archive (PHONICS_HOST_CLASS_ARCHIVE is off)";
#endif
    ASSERT_TRUE(isFile(builtArchive()))
        << builtArchive() << " is missing: the build's launcher run did not make it";
    const std::string logDir = LauncherRun::makeTempDir();
    ASSERT_FALSE(logDir.empty());
    const std::string classLog = logDir + "/classes.txt";
    const LauncherResult result =
        LauncherRun::run({"--headless", "--frames", "1"}, "",
                         {"env", "JAVA_TOOL_OPTIONS=-Xlog:class+load=info:file=" + classLog});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(result.logged("host classes archived in " + builtArchive())) << result.log;
    const std::string classes = readFile(classLog);
    // The host's first class and one that only the desktop services load.
    for (const char* hostClass : {"wimblet.Launcher", "wimblet.desktop.DesktopServices"}) {
        EXPECT_NE(classes.find(std::string(hostClass) + " source: shared objects file (top)"),
                  std::string::npos)
            << hostClass << " was not taken from the archive:\n"
            << classes.substr(0, 4000);
    }
}

struct UnusableArchive {
    const char* name;
    // Writes the archive beside the copied jar.
    void (*make)(const std::string& archive);
    // Whether the launcher itself leaves it out (older than the jar) instead of the VM refusing it.
    bool olderThanTheJar;
};

void PrintTo(const UnusableArchive& archive, std::ostream* out) {
    *out << archive.name;
}

class HostClassArchiveUnusable : public ::testing::TestWithParam<UnusableArchive> {};

TEST_P(HostClassArchiveUnusable, TheLauncherStartsWithoutItAndTheVmWarnsOfNothing) {
#ifndef PHONICS_HOST_CLASS_ARCHIVE_MADE
    GTEST_SKIP() << "this build makes no class archive (PHONICS_HOST_CLASS_ARCHIVE is off)";
#endif
    ASSERT_TRUE(isFile(builtArchive())) << builtArchive();
    const std::string dir = LauncherRun::makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string jar = dir + "/host.jar";
    const std::string archive = dir + "/host.jsa";
    if (GetParam().olderThanTheJar) {
        GetParam().make(archive);
        const timespec longAgo[2] = {{1000, 0}, {1000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, archive.c_str(), longAgo, 0), 0);
        copyFile(kBuiltJar, jar);
    } else {
        copyFile(kBuiltJar, jar);
        GetParam().make(archive);
    }
    const LauncherResult result = LauncherRun::run({"--headless", "--frames", "3", "--host-jar", jar});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(result.logged("frames drawn: 3;")) << result.log;
    EXPECT_EQ(result.logged("is older than " + jar), GetParam().olderThanTheJar) << result.log;
    EXPECT_FALSE(result.logged("[warning]")) << result.log;
    EXPECT_FALSE(result.logged("[error]")) << result.log;
}

INSTANTIATE_TEST_SUITE_P(
    Archives, HostClassArchiveUnusable,
    ::testing::Values(
        // Made for the build's jar at its own path: the VM refuses it for the copy.
        UnusableArchive{"AnotherJarsArchive", [](const std::string& to) { copyFile(builtArchive(), to); },
                        false},
        UnusableArchive{"NotAnArchive",
                        [](const std::string& to) { std::ofstream(to) << std::string(70000, 'x'); }, false},
        UnusableArchive{"EmptyFile", [](const std::string& to) { std::ofstream{to}; }, false},
        UnusableArchive{"OlderThanTheJar", [](const std::string& to) { copyFile(builtArchive(), to); },
                        true}),
    testsupport::ReadableParamName());

}  // namespace
