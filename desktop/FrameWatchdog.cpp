/*
 * Ends the process when the engine thread takes too long over one frame, measured both in its
 * processor time and in wall time. frameDrawn() records both readings under the mutex, and a
 * second thread compares them with the present every 250 ms. The object has to be created on the
 * engine thread, because the constructor takes the processor clock of the calling thread.
 */
#include "desktop/FrameWatchdog.h"

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// How often the watchdog looks at the engine thread's processor time.
constexpr std::chrono::milliseconds kLookEvery{250};

}  // namespace

// Members are initialised in the order of their declaration: the clock is looked up before
// engineTime() first uses it, and the thread starts last, when all it reads is set. A wall limit
// below the other limit is raised to it: 30 s and 10 s become 30 s and 30 s.
FrameWatchdog::FrameWatchdog(std::chrono::seconds limit, std::chrono::seconds wallLimit,
                             std::function<void()> onHang)
    : _limit(limit),
      _wallLimit(std::max(limit, wallLimit)),
      _onHang(std::move(onHang)),
      _engineClockKnown(pthread_getcpuclockid(pthread_self(), &_engineClock) == 0),
      _lastFrame(std::chrono::steady_clock::now()),
      _engineTimeAtLastFrame(engineTime()),
      _thread([this] { watch(); }) {}

FrameWatchdog::~FrameWatchdog() {
    {
        // Setting the flag under the lock means the watcher either sees it or is already waiting
        // for the notification. The lock is released before join(), since the watcher needs it to
        // finish.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

// Without the thread's clock, wall time stands in for it (the stricter limit then holds).
std::chrono::nanoseconds FrameWatchdog::engineTime() const {
    timespec now{};
    if (!_engineClockKnown || clock_gettime(_engineClock, &now) != 0) {
        return std::chrono::steady_clock::now().time_since_epoch();
    }
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void FrameWatchdog::frameDrawn() {
    const std::chrono::nanoseconds spent = engineTime();
    std::lock_guard<std::mutex> lock(_mutex);
    _lastFrame = std::chrono::steady_clock::now();
    _engineTimeAtLastFrame = spent;
}

void FrameWatchdog::watch() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stopping) {
        const auto now = std::chrono::steady_clock::now();
        if (now - _lastFrame >= _wallLimit) {
            endTheProcess(lock, _wallLimit, "of wall time");
        }
        if (engineTime() - _engineTimeAtLastFrame >= _limit) {
            endTheProcess(lock, _limit, "of the engine thread's processor time");
        }
        // The wait gives up the lock, which lets frameDrawn() in. Waking early does no harm,
        // because the loop checks everything again.
        _wake.wait_for(lock, kLookEvery);
    }
}

void FrameWatchdog::endTheProcess(std::unique_lock<std::mutex>& lock, std::chrono::seconds limit,
                                  const char* what) {
    const auto wall =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - _lastFrame);
    std::fprintf(stderr, "E/Launcher: no frame for %lld s %s (%lld s of wall time): the app hangs\n",
                 static_cast<long long>(limit.count()), what, static_cast<long long>(wall.count()));
    std::fflush(stderr);
    // The engine thread must not wait for this lock while its stack is taken: it is to show where it hangs.
    lock.unlock();
    if (_onHang) {
        _onHang();
    }
    std::fflush(stderr);
    // _exit runs no destructors or exit handlers, which could block on the hung thread; it does
    // not flush stdio either, hence the fflush before it.
    _exit(kExitStatus);
}

void FrameWatchdog::printThreadStacks() {
    const std::string pid = std::to_string(getpid());
    std::fprintf(stderr, "E/Launcher: the stacks of process %s:\n", pid.c_str());
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        // gdb writes the stacks to its standard output, so that is joined to stderr.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execlp("timeout", "timeout", "60", "gdb", "-p", pid.c_str(), "-batch", "-nx", "-ex",
               "thread apply all bt 40", static_cast<char*>(nullptr));
        // Reached only when the timeout program could not be started.
        _exit(127);
    }
    if (child < 0) {
        std::fprintf(stderr, "E/Launcher: cannot start gdb for the stacks\n");
        return;
    }
    int status = 0;
    // The wait is bounded by the 60 seconds given to timeout, which ends gdb and exits with a
    // non-zero status.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // This prints the raw wait status, not the exit code: on Linux an exit with 127 shows as
        // 32512.
        std::fprintf(stderr, "E/Launcher: gdb could not print the stacks (status %d)\n", status);
    }
}
