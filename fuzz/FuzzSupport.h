#pragma once

// What every fuzz entry needs besides the parser: quiet logs (a fuzzer runs millions of inputs, and
// the parsers log every rejected one) and a check that stops the run the way a sanitizer does, so a
// broken promise of a parser is reported as a finding with the input that broke it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Log.h"

namespace fuzzsupport {

inline void silenceLogs() {
    static const bool silenced = [] {
        glanport::setLogSink([](glanport::LogPriority, const std::string&, const std::string&) {});
        return true;
    }();
    static_cast<void>(silenced);
}

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzzsupport

// Active in every build type: the replays run in Debug and Release alike.
#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : fuzzsupport::fail(#condition, __FILE__, __LINE__))
