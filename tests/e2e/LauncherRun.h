#pragma once

// Runs the launcher as its own process, as a user would, in a fresh temporary folder that holds the
// script and receives the outputs; the run's standard output and error are kept for the checks.

#include <string>
#include <vector>

struct LauncherResult {
    int exitCode = -1;
    std::string log;
    std::string outDir;

    bool logged(const std::string& line) const { return log.find(line) != std::string::npos; }
    // The app object is not linked into every build of the library yet; the entry says so at start.
    bool hasApp() const { return !logged("nativeInit: no application has been registered"); }
};

class LauncherRun {
public:
    // The script (when not empty) is passed as --script, the temporary folder as --out.
    static LauncherResult run(const std::vector<std::string>& args, const std::string& script = "",
                              const std::vector<std::string>& prefix = {});
    static std::string launcherPath();
    // A fresh folder under /tmp for what outlives one run (a data directory); empty when none can be made.
    static std::string makeTempDir();
    // A fresh data directory of a child who has started the app before: the agreement was given and the
    // photo invitation came three times, so the intro goes straight on to the home screen. Empty when none
    // can be made.
    static std::string makeReturningChildDataDir();
};

std::string readFile(const std::string& path);

struct PngSize {
    int width = 0;
    int height = 0;
};

// Width and height from the file's header; zero when it is not a PNG.
PngSize readPngSize(const std::string& path);
