#pragma once

// The desktop host services (wimblet.desktop) and the bundled content service, reached with raw JNI from the
// VM the harness started: what the launcher sets up on a workstation, for tests that run the library against
// real downloads, a real property file and real files.

#include <jni.h>

#include <string>

namespace jvmtest {

class DesktopHost {
public:
    // Serves `contentDir` on 127.0.0.1 at an ephemeral port until the process ends (one server per
    // directory); answers the base address.
    static std::string startContentServer(const std::string& contentDir);

    // Installs every desktop service over whatever was installed, keeping its files in `dataDir` and fetching
    // from `contentUrl`; headless, so message boxes are answered at once. Closes the previous installation.
    static void install(const std::string& dataDir, const std::string& contentUrl);
    // Stops the installed services' downloads and patcher; the services stay installed.
    static void close();
    // The launcher's frame step of the installed services: dt seconds of frame time passed.
    static void onFrame(double dt);
};

}  // namespace jvmtest
