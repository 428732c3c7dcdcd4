#pragma once

// A child's run of the app on the desktop, played by name: the launcher headless on the desktop services
// (real downloads from the launcher's content server, real videos) with a fresh data directory, and the
// script pieces the play-throughs share.

#include <string>
#include <vector>

#include "tests/e2e/LauncherRun.h"

class PlayRun {
public:
    // Small, so the play-throughs stay quick on two cores; the app letter-boxes its 4:3 stage into it.
    static constexpr const char* kSmallFrame = "640x360";

    // Runs `script` from the data directory `dataDir` (made fresh when empty, and then set), in the
    // membership edition unless `edition` says otherwise.
    static LauncherResult run(const std::string& script, std::string& dataDir,
                              const std::string& size = kSmallFrame,
                              const std::vector<std::string>& moreArgs = {});
    // The resource pack the launcher reads (build/assets beside build/<preset>/desktop/phonics).
    static std::string packDir();
    // Copies the run's screenshots NAME.png to PHONICS_SCREENSHOT_DIR as PREFIX-NAME.png for a person to
    // look at.
    static void keepScreenshots(const LauncherResult& result, const std::string& prefix,
                                const std::vector<std::string>& names);

    // From the first start to the home screen: the intro, its agreement with the three boxes ticked and
    // confirmed, then the home screen.
    static std::string firstStartToHome();
};
