// The launcher's start against its floor: `phonics --headless --frames 1` against startup_floor (the same
// Java VM and an EGL context cleared once), run in turn, the order alternating from round to round so that
// neither always runs on a warmer machine. Each run is timed from its spawn to the line it prints after its
// first frame (the launcher's "frames drawn: 1", the floor's "first frame") and to its exit. Prints the
// median and spread of both, and of the per-round ratios launcher / floor.
//
//   startup_bench [rounds]     (default 10; one warm-up run of each comes first and is not counted)

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/Samples.h"

extern char** environ;

namespace {

struct Program {
    const char* name;
    std::vector<std::string> argv;
    std::string firstFrameLine;
};

struct Timing {
    bool ok = false;
    double firstFrameMs = 0.0;
    double exitMs = 0.0;
};

double nowMs() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// Runs the program to its end with its output read through a pipe (and dropped), timing the marker line.
Timing run(const Program& program) {
    Timing timing;
    int output[2];
    if (pipe(output) != 0) {
        return timing;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> argv;
    for (const std::string& arg : program.argv) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const double start = nowMs();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        std::fprintf(stderr, "startup_bench: cannot start %s\n", argv[0]);
        return timing;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        if (timing.firstFrameMs == 0.0 && text.find(program.firstFrameLine) != std::string::npos) {
            timing.firstFrameMs = nowMs() - start;
        }
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    timing.exitMs = nowMs() - start;
    timing.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && timing.firstFrameMs > 0.0;
    if (!timing.ok) {
        std::fprintf(stderr, "startup_bench: %s failed:\n%s\n", program.name, text.c_str());
    }
    return timing;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string ownDirectory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? directoryOf(std::string(path, static_cast<size_t>(n))) : std::string(".");
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string here = ownDirectory();
    char dataTemplate[] = "/tmp/phonics-startup-XXXXXX";
    if (!mkdtemp(dataTemplate)) {
        std::fprintf(stderr, "startup_bench: no temporary data directory\n");
        return 1;
    }
    const Program floor{"startup_floor", {here + "/startup_floor"}, "first frame"};
    const Program launcher{
        "phonics",
        {here + "/../desktop/phonics", "--headless", "--frames", "1", "--data-dir", dataTemplate},
        "frames drawn: 1;"};
    // The first runs fill the page cache and give the launcher a data directory it has seen before.
    if (!run(floor).ok || !run(launcher).ok) {
        return 1;
    }
    Samples floorFirst, floorExit, launcherFirst, launcherExit, ratioFirst, ratioExit;
    for (int round = 0; round < rounds; ++round) {
        Timing f, l;
        if (round % 2 == 0) {
            f = run(floor);
            l = run(launcher);
        } else {
            l = run(launcher);
            f = run(floor);
        }
        if (!f.ok || !l.ok) {
            return 1;
        }
        floorFirst.add(f.firstFrameMs);
        floorExit.add(f.exitMs);
        launcherFirst.add(l.firstFrameMs);
        launcherExit.add(l.exitMs);
        ratioFirst.add(l.firstFrameMs / f.firstFrameMs);
        ratioExit.add(l.exitMs / f.exitMs);
    }
    std::printf("%d rounds, floor and launcher in turn; median (min to max, ±half the interquartile range)\n",
                rounds);
    std::printf("%-34s %s\n", "floor, first frame ms", floorFirst.describe("%.0f").c_str());
    std::printf("%-34s %s\n", "launcher, first frame ms", launcherFirst.describe("%.0f").c_str());
    std::printf("%-34s %s\n", "floor, exit ms", floorExit.describe("%.0f").c_str());
    std::printf("%-34s %s\n", "launcher, exit ms", launcherExit.describe("%.0f").c_str());
    std::printf("%-34s %s\n", "ratio launcher/floor, first frame", ratioFirst.describe("%.2f").c_str());
    std::printf("%-34s %s\n", "ratio launcher/floor, exit", ratioExit.describe("%.2f").c_str());
    return 0;
}
