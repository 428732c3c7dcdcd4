// phonics: the desktop launcher of the app (phonics --help).

#include <cstdio>

#include "desktop/LaunchOptions.h"
#include "desktop/Launcher.h"

// Turns the command line into launch options and runs the launcher with them, unless parsing ends
// the program first: help goes to stdout with kSuccess, a parse error goes to stderr with
// kBadInput.
int main(int argc, char** argv) {
    LaunchOptions options;
    std::string error;
    switch (LaunchOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        case LaunchOptions::Outcome::Help:
            std::fputs(LaunchOptions::usage().c_str(), stdout);
            return Launcher::kSuccess;
        case LaunchOptions::Outcome::Invalid:
            std::fprintf(stderr, "phonics: %s (phonics --help lists the options)\n", error.c_str());
            return Launcher::kBadInput;
        case LaunchOptions::Outcome::Run:
            break;
    }
    return Launcher(std::move(options)).run();
}
