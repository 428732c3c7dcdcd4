/*
 * Turns the command line into a LaunchOptions and holds the help text. parse() walks the arguments
 * once, sending each option that takes a value through a table of setters, which check the value
 * and store it. Rules that involve several options, and the device refinements, wait until the
 * loop is over, so the order of the arguments does not matter to them. The first problem ends the
 * parse with a message, and options may then be partly filled, so it is meant for use only after
 * Outcome::Run.
 */
#include "desktop/LaunchOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

struct NamedDevice {
    const char* name;
    DeviceProfile profile;
};

// The values follow DeviceProfile's field order: width, height, dpi, tablet. The sizes and
// densities are repeated by hand in usage(), so a change here needs one there.
const NamedDevice kNamedDevices[] = {
    {"phone", {2340, 1080, 420, false}},
    {"tablet", {2048, 1536, 320, true}},
    {"hd", {1920, 1080, 160, false}},
};

// Larger frames than any device's would only exhaust memory in the surface and in screenshots.
constexpr int kMaxFrameSide = 8192;

// Accepts plain decimal digits within min and max, both included, and leaves value untouched on
// failure. With min 1, "60" gives 60, while "", "0", "-5", "+5" and "6x" are refused.
bool parseInt(const std::string& text, int min, int max, int& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // strtol reports overflow only through errno and does not reset it on success, so an old error
    // must be cleared first. Where long is wider than int, a number too big for int is caught by
    // the comparison with max instead.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), nullptr, 10);
    if (errno != 0 || parsed < min || parsed > max) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// A device name replaces the whole profile, density and tablet answer included. WxH sets only the
// width and height, so "800x600" on a fresh profile keeps 160 DPI.
bool parseSize(const std::string& text, DeviceProfile& device) {
    for (const NamedDevice& named : kNamedDevices) {
        if (text == named.name) {
            device = named.profile;
            return true;
        }
    }
    // The text is split at the first x, and parseInt refuses what is left over: "800x600x2" fails
    // on "600x2", and "800x" on its empty height.
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    // Both sides are parsed into locals first, so a bad height does not leave the device with a
    // new width.
    int width = 0;
    int height = 0;
    if (!parseInt(text.substr(0, x), 1, kMaxFrameSide, width) ||
        !parseInt(text.substr(x + 1), 1, kMaxFrameSide, height)) {
        return false;
    }
    device.width = width;
    device.height = height;
    return true;
}

}  // namespace

LaunchOptions::Outcome LaunchOptions::parse(const std::vector<std::string>& args, LaunchOptions& options,
                                            std::string& error) {
    // --dpi and --tablet refine the device whatever the order, so they are applied after --size.
    int dpi = 0;
    // Kept apart from options.device because a named --size after --tablet would overwrite the
    // flag in the profile.
    bool tablet = false;
    using Setter = std::function<bool(const std::string&)>;
    // The setters capture dpi, tablet's neighbours in options and the rest by reference, so the
    // table must not outlive this call. Each returns false for a value it refuses; the text
    // options refuse only an empty one. An option given twice keeps its last value.
    const std::map<std::string, Setter> valued = {
        {"--size", [&](const std::string& v) { return parseSize(v, options.device); }},
        {"--dpi", [&](const std::string& v) { return parseInt(v, 1, 10000, dpi); }},
        {"--frames", [&](const std::string& v) { return parseInt(v, 1, INT_MAX, options.frames); }},
        {"--lose-context-at",
         [&](const std::string& v) { return parseInt(v, 1, INT_MAX, options.loseContextAt); }},
        {"--script", [&](const std::string& v) { return !(options.scriptPath = v).empty(); }},
        {"--out", [&](const std::string& v) { return !(options.outDir = v).empty(); }},
        {"--env", [&](const std::string& v) { return !(options.envPath = v).empty(); }},
        {"--edition", [&](const std::string& v) { return !(options.edition = v).empty(); }},
        {"--host-jar", [&](const std::string& v) { return !(options.hostJar = v).empty(); }},
        {"--library", [&](const std::string& v) { return !(options.library = v).empty(); }},
        {"--data-dir", [&](const std::string& v) { return !(options.dataDir = v).empty(); }},
        {"--monkey", [&](const std::string& v) { return parseInt(v, 1, INT_MAX, options.monkeyEvents); }},
        {"--seed", [&](const std::string& v) { return parseInt(v, 0, INT_MAX, options.monkeySeed); }},
        {"--home", [&](const std::string& v) { return !(options.homeClass = v).empty(); }},
        {"--services",
         [&](const std::string& v) {
             // Stored before it is checked, which does no harm to a run because a refused value
             // ends the parse as Invalid.
             options.services = v;
             return v == "auto" || v == "desktop" || v == "recording";
         }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help wins at once over whatever follows it, but an error in an earlier argument is
        // reported first.
        if (arg == "--help" || arg == "-h") {
            return Outcome::Help;
        }
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--tablet") {
            tablet = true;
        } else if (auto setter = valued.find(arg); setter != valued.end()) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return Outcome::Invalid;
            }
            // Advancing i consumes the value, so it is never read as an option itself: in "--out
            // --headless" the output directory becomes "--headless".
            const std::string& value = args[++i];
            if (!setter->second(value)) {
                error = "invalid value for " + arg + ": \"" + value + "\"";
                return Outcome::Invalid;
            }
        } else {
            error = "unknown option \"" + arg + "\"";
            return Outcome::Invalid;
        }
    }
    // These checks follow the loop because each needs the final state of two options, whichever
    // came first.
    if (!options.envPath.empty() && !options.edition.empty()) {
        error = "--env and --edition both set the environment; give one";
        return Outcome::Invalid;
    }
    if (options.monkeyEvents > 0 && !options.scriptPath.empty()) {
        error = "--monkey and --script both say what to play; give one";
        return Outcome::Invalid;
    }
    // homeClass alone is accepted without --monkey; only the reverse needs both.
    if (options.monkeyEvents > 0 && options.homeClass.empty()) {
        error = "--monkey needs --home CLASS, the screen whose live objects it compares";
        return Outcome::Invalid;
    }
    // parseInt lets no value below 1 through, so 0 here means --dpi was not given and the
    // profile's density stays. "--dpi 200 --size phone" ends as 2340x1080 at 200 DPI.
    if (dpi > 0) {
        options.device.dpi = dpi;
    }
    // The flag can only add the tablet answer: "--size tablet" stays a tablet without --tablet,
    // and "--tablet --size phone" becomes one.
    options.device.tablet = options.device.tablet || tablet;
    return Outcome::Run;
}

// The text is a raw string printed as laid out here, line breaks and indentation included. Its
// option names and defaults are not derived from the table in parse() or from the field defaults,
// so a new option or changed default must be entered here as well.
std::string LaunchOptions::usage() {
    return R"(usage: phonics [options]
Runs the phonics app: a window with the frame loop, or --headless on an off-screen surface.

  --size WxH|phone|tablet|hd  frame size in pixels (default 1280x720); phone = 2340x1080 at 420 DPI,
                              tablet = 2048x1536 at 320 DPI (a tablet), hd = 1920x1080 at 160 DPI
  --dpi N                     screen density the host reports (default 160, or the named device's)
  --tablet                    the host reports a tablet-sized screen
  --edition NAME              store edition: googlemarket (default), appstore, amazon, brennik, flindle
  --env FILE                  the environment JSON handed to the library instead of an edition's
  --headless                  no window and no audio device; 1/60 s per frame unless --realtime
  --realtime                  frame time from the wall clock in a headless run
  --frames N                  stop after N frames
  --script FILE               play a launcher script (docs/launcher-script.md)
  --out DIR                   where screenshots and host-calls.txt go (default .)
  --lose-context-at N         destroy and recreate the GL context before frame N
  --services auto|desktop|recording
                              host services: desktop, or recording for a script with host-call
                              checks (auto); desktop services download from a bundled local
                              content service on 127.0.0.1 (docs/host.md)
  --monkey N                  play N random taps, drags, Backs and trips to the background instead of a
                              script; fails on a hang (a frame that takes 10 s of the engine
                              thread's time, or 60 s) or a leak (see --home)
  --seed S                    the monkey's random sequence (default 1)
  --home CLASS                the monkey counts live engine objects each time a scene of CLASS comes back
                              and fails when they grow
  --data-dir DIR              where the desktop services keep their files (default
                              $XDG_DATA_HOME/phonics, else ~/.local/share/phonics)
  --host-jar FILE             the host classes (default: found next to this program)
  --library FILE              libphonics.so (default: the one this program runs on)
  --help                      this text

Exit status: 0 when the app ran and ended, 1 when the run failed (a script check, a screenshot, the app
ending before the script), 2 for bad options, a bad script or missing files.
)";
}
