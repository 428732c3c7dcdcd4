// Feeds arbitrary bytes to the launcher's two readers of what a person types: as a script, and, split at line
// breaks, as command-line arguments. A script is either refused with the line that is wrong or read into
// steps whose touches lie inside the frame; arguments are either refused with a reason or give sane options.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/LaunchOptions.h"
#include "desktop/ScriptParser.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

bool isTouch(ScriptStep::Kind kind) {
    return kind == ScriptStep::Kind::Press || kind == ScriptStep::Kind::Move ||
           kind == ScriptStep::Kind::Release;
}

void checkScript(const std::string& text) {
    ScriptParser parser(kWidth, kHeight);
    std::vector<ScriptStep> steps;
    std::string error;
    if (!parser.parse(text, steps, error)) {
        FUZZ_CHECK(error.compare(0, 5, "line ") == 0);
        return;
    }
    for (const ScriptStep& step : steps) {
        FUZZ_CHECK(step.line >= 1);
        if (isTouch(step.kind)) {
            FUZZ_CHECK(step.x >= 0 && step.x < kWidth && step.y >= 0 && step.y < kHeight);
        }
        FUZZ_CHECK(step.count >= 0 && step.seconds >= 0);
        if (step.kind == ScriptStep::Kind::DragNode && step.args.empty()) {
            FUZZ_CHECK(step.x >= 0 && step.x < kWidth && step.y >= 0 && step.y < kHeight);
        }
        if (step.kind == ScriptStep::Kind::TapNode || step.kind == ScriptStep::Kind::WaitScene ||
            step.kind == ScriptStep::Kind::WaitNode || step.kind == ScriptStep::Kind::ExpectSound) {
            FUZZ_CHECK(!step.name.empty());
        }
    }
}

void checkArguments(const std::string& text) {
    std::vector<std::string> args;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        args.push_back(line);
    }
    LaunchOptions options;
    std::string error;
    const LaunchOptions::Outcome outcome = LaunchOptions::parse(args, options, error);
    if (outcome == LaunchOptions::Outcome::Invalid) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(options.device.width > 0 && options.device.height > 0 && options.device.dpi > 0);
    FUZZ_CHECK(options.frames >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::silenceLogs();
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkScript(text);
    checkArguments(text);
    return 0;
}
