#pragma once

#include <string>
#include <vector>

// What a run of the launcher is asked to be: the device it pretends to be, windowed or headless, the
// script it plays, where its outputs go and which host it starts.
struct DeviceProfile {
    int width = 1280;
    int height = 720;
    int dpi = 160;
    // The host's tablet answer (GlanportHelper.isPadSize).
    bool tablet = false;
};

class LaunchOptions {
public:
    enum class Outcome { Run, Help, Invalid };

    static constexpr double kFrameInterval = 1.0 / 60.0;

    // Parses the arguments after the program name; on Invalid, error says why.
    static Outcome parse(const std::vector<std::string>& args, LaunchOptions& options, std::string& error);
    static std::string usage();

    DeviceProfile device;
    bool headless = false;
    // Frame time from the wall clock instead of exactly kFrameInterval per frame.
    bool realtime = false;
    // 0: no limit.
    int frames = 0;
    int loseContextAt = 0;
    std::string scriptPath;
    // Empty: screenshots go to the working directory and no host-call log is written.
    std::string outDir;
    std::string envPath;
    std::string edition;
    std::string hostJar;
    std::string library;
    // "auto", "desktop" or "recording".
    std::string services = "auto";
    // Where the desktop services keep their files; empty: their default place.
    std::string dataDir;
    // A monkey run (desktop/Monkey.h) instead of a script: this many random events, 0 for none.
    int monkeyEvents = 0;
    int monkeySeed = 1;
    // The class of the screen whose live objects the monkey compares.
    std::string homeClass;
};
