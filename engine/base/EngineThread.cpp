/*
 * Decides by thread id whether a call runs at once or waits in a mutex-guarded queue. runOrPost
 * fills the queue from other threads and runPosted empties it on the engine thread.
 */
#include "engine/base/EngineThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/Log.h"

namespace glanport {

namespace {

struct PostedCall {
    // Only the pointer is stored, so the text must outlive the queued call.
    const char* who;
    std::function<void()> work;
};

std::atomic<std::thread::id> g_engineThread{std::thread::id()};

// Never destroyed: a host thread may still call in while the process exits.
std::mutex& postedMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::vector<PostedCall>& posted() {
    static auto* calls = new std::vector<PostedCall>();
    return *calls;
}

}  // namespace

void EngineThread::adoptCurrent() {
    g_engineThread.store(std::this_thread::get_id());
}

bool EngineThread::isCurrent() {
    const std::thread::id engine = g_engineThread.load();
    // A default-constructed id stands for no adopted thread, and then every thread counts as
    // current.
    return engine == std::thread::id() || engine == std::this_thread::get_id();
}

void EngineThread::runOrPost(const char* who, std::function<void()> work) {
    if (isCurrent()) {
        work();
        return;
    }
    // No log line here: the log sink belongs to the engine thread too.
    std::lock_guard<std::mutex> lock(postedMutex());
    posted().push_back(PostedCall{who, std::move(work)});
}

void EngineThread::runPosted() {
    if (!isCurrent()) {
        return;
    }
    std::vector<PostedCall> calls;
    {
        std::lock_guard<std::mutex> lock(postedMutex());
        // Taking the whole queue keeps the lock short: the work runs unlocked, so other threads
        // can post meanwhile, and what they add waits for the next runPosted.
        calls.swap(posted());
    }
    if (calls.empty()) {
        return;
    }
    log(LogPriority::Warn, "EngineThread",
        "%zu call(s) into the library came from another thread than the engine's (first: %s); they run now, "
        "on the engine thread",
        calls.size(), calls.front().who);
    for (PostedCall& call : calls) {
        call.work();
    }
}

void EngineThread::reset() {
    g_engineThread.store(std::thread::id());
    std::lock_guard<std::mutex> lock(postedMutex());
    posted().clear();
}

}  // namespace glanport
