/*
 * Runs the launcher as a separate process on short scripts, then judges each run by its exit code,
 * its log and the files it leaves behind. One test follows a start that must succeed; the others
 * make a script check fail on purpose and expect exit code 1 with a message that explains it.
 * Script lines run in order, so a check sees only what earlier lines have brought about.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// Launcher scripts that act on what is on screen by name, against the real app: the engine's inspector finds
// the scenes, popups and nodes, the sounds started and the files the library could not find.

namespace {

TEST(ActingByName, TheFirstStartReachesTheHomeScreenByNamesWithItsSoundsAndEveryFileFound) {
    const std::string script = PlayRun::firstStartToHome() +
                               "wait 30\n"
                               // The title is spoken before the first box's tick.
                               "expect-sound sound/main/title.mp3\n"
                               "expect-sound sound/main/button.mp3\n"
                               "describe-scene home\n"
                               "expect-no-missing-files\n";
    std::string data;
    const LauncherResult result = PlayRun::run(script, data);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    const std::string home = readFile(result.outDir + "/home.txt");
    // rfind with position 0 can match only at the very start, so this demands that the description
    // begins with the scene's line.
    EXPECT_EQ(home.rfind("MainMenuScene at 0,0 size 640x360\n", 0), 0u) << home;
    EXPECT_NE(readFile(data + "/properties.txt").find("b\tvorn_service_agree\ttrue\n"), std::string::npos)
        << "the agreement was confirmed by its button's name";
}

TEST(ActingByName, ASoundHeardInTheWrongOrderFailsTheRun) {
    // Each sound check looks only at sounds started since the previous one. The title plays before
    // the button, so finding the button first moves past the title and the second check fails.
    const std::string script = PlayRun::firstStartToHome() +
                               "expect-sound sound/main/button.mp3\n"
                               "expect-sound sound/main/title.mp3\n";
    std::string data;
    const LauncherResult result = PlayRun::run(script, data);
    EXPECT_EQ(result.exitCode, 1) << result.log;
    EXPECT_TRUE(result.logged("expected the sound sound/main/title.mp3 to have started since the last check"))
        << result.log;
}

TEST(ActingByName, ANodeNotOnScreenFailsTheRunNamingWhatIsShown) {
    std::string data;
    const LauncherResult result = PlayRun::run("wait-scene Intro 5s\ntap-node btnNowhere\n", data);
    EXPECT_EQ(result.exitCode, 1) << result.log;
    EXPECT_TRUE(
        result.logged("script line 2: no visible node carries the name \"btnNowhere\"; the scene is Intro"))
        << result.log;
}

TEST(ActingByName, FilesTheLibraryCannotFindFailTheRunThatExpectsNone) {
    const std::string emptyPack = LauncherRun::makeTempDir();
    ASSERT_FALSE(emptyPack.empty());
    const LauncherResult result = LauncherRun::run(
        {"--headless", "--services", "recording", "--size", "640x360"}, "wait 30\nexpect-no-missing-files\n",
        {"env", "GLANPORT_RESOURCE_ROOT=" + emptyPack});
    EXPECT_EQ(result.exitCode, 1) << result.log;
    EXPECT_TRUE(result.logged("files were not found:")) << result.log;

    // The same empty resource root without the check: missing files are still logged, but the exit
    // code stays 0.
    const LauncherResult unchecked =
        LauncherRun::run({"--headless", "--services", "recording", "--frames", "30"}, "",
                         {"env", "GLANPORT_RESOURCE_ROOT=" + emptyPack});
    EXPECT_EQ(unchecked.exitCode, 0) << unchecked.log;
    EXPECT_TRUE(unchecked.logged("files were not found during the run"))
        << "said at the end" << unchecked.log;
}

}  // namespace
