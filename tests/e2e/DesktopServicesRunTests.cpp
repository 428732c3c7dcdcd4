#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "tests/ReadableParamName.h"
#include "tests/e2e/LauncherRun.h"

// Runs with the desktop services, as `./dev run` starts the app, each in a data directory of its own so no
// run touches the user's files or another test's.
namespace {

const std::string kPropertiesFile = "/properties.txt";

std::vector<std::string> desktopRun(const std::string& dataDir, std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--services", "desktop", "--data-dir", dataDir};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

size_t positionOf(const LauncherResult& result, const std::string& line) {
    return result.log.find(line);
}

TEST(DesktopRun, ServesTheBundledContentOnLoopbackFromStartToExit) {
    const std::string data = LauncherRun::makeTempDir();
    ASSERT_FALSE(data.empty());
    const LauncherResult result = LauncherRun::run(desktopRun(data, {"--frames", "20"}));
    ASSERT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(result.logged("I/Launcher: host services: desktop")) << result.log;
    std::smatch serving;
    ASSERT_TRUE(std::regex_search(result.log, serving,
                                  std::regex("LocalContentServer: serving (\\S+)/content at "
                                             "http://127\\.0\\.0\\.1:([0-9]+)\\n")))
        << result.log;
    const std::string base = "http://127.0.0.1:" + serving[2].str();
    // The services download from the server the launcher started, and keep their files where they were told.
    EXPECT_TRUE(result.logged("Launcher: data directory " + data + ", content service " + base + "\n"))
        << result.log;
    // The pack's catalogue is served, and the player finds the intro's videos in the same resource root.
    std::smatch resources;
    ASSERT_TRUE(std::regex_search(result.log, resources, std::regex("I/Launcher: resources from (\\S+)/\\n")))
        << result.log;
    EXPECT_EQ(serving[1].str(), resources[1].str()) << result.log;
    EXPECT_TRUE(result.logged("Launcher: app videos from " + resources[1].str() + "\n")) << result.log;
    const size_t started = positionOf(result, "LocalContentServer: serving");
    const size_t firstFrame = positionOf(result, "nativeInit : first..");
    const size_t lastFrame = positionOf(result, "frames drawn: 20; director frames: 20");
    const size_t stopped =
        positionOf(result, "LocalContentServer: stopped serving " + serving[1].str() + "/content");
    ASSERT_NE(lastFrame, std::string::npos) << result.log;
    ASSERT_NE(stopped, std::string::npos) << result.log;
    // The server starts beside the first frames, not before them; it serves until after the last.
    ASSERT_NE(firstFrame, std::string::npos) << result.log;
    EXPECT_LT(started, stopped) << result.log;
    EXPECT_GT(stopped, lastFrame) << result.log;
}

// The store's file format (docs/host.md): a header, one "type TAB key TAB value" line per entry, a count.
std::string propertiesFile(const std::vector<std::string>& lines) {
    std::string text = "phonics-properties 1\n";
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text + "end\t" + std::to_string(lines.size()) + "\n";
}

// The store's file with the lessons' download bookkeeping left out (the data patcher's catalogue writes it at
// every start); the count line must count every entry of the file.
std::string withoutLessonBookkeeping(const std::string& text) {
    std::vector<std::string> kept;
    size_t entries = 0;
    std::string countLine;
    size_t from = text.find('\n');
    while (from != std::string::npos && from + 1 < text.size()) {
        const size_t end = text.find('\n', from + 1);
        const std::string line = text.substr(from + 1, end - from - 1);
        from = end;
        if (line.rfind("end\t", 0) == 0) {
            countLine = line;
            break;
        }
        ++entries;
        const std::string key = line.substr(2, line.find('\t', 2) - 2);
        if (key.rfind("calced_npk_", 0) != 0 && key.rfind("original_npk_", 0) != 0) {
            kept.push_back(line);
        }
    }
    EXPECT_EQ(countLine, "end\t" + std::to_string(entries));
    return propertiesFile(kept);
}

// A value no app code writes shows that a run read the file back: the store rewrites the whole file on every
// change, so the value survives only when it was loaded first.
TEST(DesktopRun, KeepsTheAppsPropertiesInTheDataDirectoryForTheNextRun) {
    const std::string data = LauncherRun::makeTempDir();
    ASSERT_FALSE(data.empty());
    const std::string seed = "s\te2e.earlierRun\tkept";
    std::ofstream(data + kPropertiesFile) << propertiesFile({seed});

    const LauncherResult first = LauncherRun::run(desktopRun(data, {"--size", "phone", "--frames", "5"}));
    ASSERT_EQ(first.exitCode, 0) << first.log;
    ASSERT_TRUE(first.hasApp()) << "the library registers its application object" << first.log;
    EXPECT_EQ(withoutLessonBookkeeping(readFile(data + kPropertiesFile)),
              propertiesFile({"s\te2e.earlierRun\tkept", "b\tisShowLetterBox\ttrue", "i\twidthLetterBox\t210",
                              "i\twidthOrigin\t2340"}));

    const LauncherResult second =
        LauncherRun::run(desktopRun(data, {"--size", "2400x1080", "--frames", "5"}));
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_FALSE(second.logged("corrupt")) << second.log;
    EXPECT_EQ(withoutLessonBookkeeping(readFile(data + kPropertiesFile)),
              propertiesFile({"s\te2e.earlierRun\tkept", "b\tisShowLetterBox\ttrue", "i\twidthLetterBox\t240",
                              "i\twidthOrigin\t2400"}));
}

std::vector<std::string> entriesOf(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* listing = opendir(directory.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The user's own data folders are somewhere else entirely: a run with --data-dir must leave them untouched,
// the engine's stored settings and the child's photos included.
TEST(DesktopRun, KeepsAllOfTheAppsDataInTheDataDirectory) {
    const std::string data = LauncherRun::makeTempDir();
    const std::string home = LauncherRun::makeTempDir();
    ASSERT_FALSE(data.empty() || home.empty());
    const LauncherResult result = LauncherRun::run(
        desktopRun(data, {"--frames", "5"}), "", {"env", "HOME=" + home, "XDG_DATA_HOME=" + home + "/share"});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(result.logged("I/Launcher: app files in " + data + "/\n")) << result.log;
    EXPECT_EQ(entriesOf(home), std::vector<std::string>{}) << result.log;
}

struct ServicesCase {
    const char* script;
    bool withDataDir;
    const char* installed;
};

void PrintTo(const ServicesCase& run, std::ostream* out) {
    *out << run.installed;
}

class LauncherAutoServices : public ::testing::TestWithParam<ServicesCase> {};

TEST_P(LauncherAutoServices, AreDesktopUnlessTheScriptChecksHostCalls) {
    std::vector<std::string> args{"--headless"};
    if (GetParam().withDataDir) {
        args.insert(args.end(), {"--data-dir", LauncherRun::makeTempDir()});
    }
    const LauncherResult result = LauncherRun::run(args, GetParam().script);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    EXPECT_TRUE(result.logged(std::string("I/Launcher: host services: ") + GetParam().installed + "\n"))
        << result.log;
}

INSTANTIATE_TEST_SUITE_P(Scripts, LauncherAutoServices,
                         ::testing::Values(ServicesCase{"wait 3\n", true, "desktop"},
                                           ServicesCase{"wait 3\nexpect-no-call KivGameMsgBox.showMsgBox\n",
                                                        false, "recording"}),
                         testsupport::ReadableParamName());

struct BadHostSetup {
    std::vector<std::string> args;
    const char* script;
    const char* message;
};

void PrintTo(const BadHostSetup& bad, std::ostream* out) {
    *out << bad.message;
}

class LauncherBadHostSetup : public ::testing::TestWithParam<BadHostSetup> {};

TEST_P(LauncherBadHostSetup, ExitsWithStatus2BeforeTheAppStarts) {
    const LauncherResult result = LauncherRun::run(GetParam().args, GetParam().script);
    EXPECT_EQ(result.exitCode, 2) << result.log;
    EXPECT_TRUE(result.logged(GetParam().message)) << result.log;
    EXPECT_FALSE(result.logged("nativeInit")) << result.log;
}

INSTANTIATE_TEST_SUITE_P(
    Options, LauncherBadHostSetup,
    ::testing::Values(
        BadHostSetup{{"--headless", "--data-dir", "/proc/phonics-e2e/data"},
                     "",
                     "cannot create the data directory /proc/phonics-e2e/data"},
        BadHostSetup{{"--headless", "--services", "recording", "--data-dir", "/tmp"},
                     "",
                     "--data-dir is where the desktop services keep their files; the recording services keep "
                     "none"},
        BadHostSetup{{"--headless", "--data-dir", ""}, "", "invalid value for --data-dir: \"\""},
        BadHostSetup{{"--headless", "--services", "desktop"},
                     "wait 1\nexpect-no-call KivGameMsgBox.showMsgBox\n",
                     "line 2: host-call checks need --services recording"}),
    testsupport::ReadableParamName());

}  // namespace
