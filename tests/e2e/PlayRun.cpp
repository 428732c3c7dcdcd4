#include "tests/e2e/PlayRun.h"

#include <filesystem>
#include <system_error>

std::string PlayRun::packDir() {
    const std::filesystem::path launcher(LauncherRun::launcherPath());
    return (launcher.parent_path().parent_path().parent_path() / "assets").string();
}

LauncherResult PlayRun::run(const std::string& script, std::string& dataDir, const std::string& size,
                            const std::vector<std::string>& moreArgs) {
    if (dataDir.empty()) {
        dataDir = LauncherRun::makeTempDir();
    }
    std::vector<std::string> args{"--headless", "--services", "desktop", "--data-dir",
                                  dataDir,      "--size",     size};
    args.insert(args.end(), moreArgs.begin(), moreArgs.end());
    // The desktop player finds the intro's and the lessons' videos in the pack.
    return LauncherRun::run(args, script,
                            {"env", "JAVA_TOOL_OPTIONS=-Dphonics.player.resources=" + packDir()});
}

void PlayRun::keepScreenshots(const LauncherResult& result, const std::string& prefix,
                              const std::vector<std::string>& names) {
    std::error_code ignored;
    std::filesystem::create_directories(PHONICS_SCREENSHOT_DIR, ignored);
    for (const std::string& name : names) {
        std::filesystem::copy_file(result.outDir + "/" + name + ".png",
                                   std::string(PHONICS_SCREENSHOT_DIR) + "/" + prefix + "-" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

std::string PlayRun::firstStartToHome() {
    // The agreement takes touches once it has slid in; its confirm button acts once every box is ticked.
    return "wait-scene PopupServiceAgree 30s\n"
           "wait 60\n"
           "tap-node checkbox_1\nwait 2\n"
           "tap-node checkbox_2\nwait 2\n"
           "tap-node checkbox_3\nwait 10\n"
           "tap-node btn_confirm\n"
           "wait-scene MainMenuScene 10s\n";
}
