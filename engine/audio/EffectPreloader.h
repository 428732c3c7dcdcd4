#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace glanport {

// Decodes effects on one background thread so that a scene can warm its sounds without stalling frames.
// The thread touches nothing but the backend and its own queues: results wait until the engine thread
// collects them, so user callbacks and log sinks only ever run on the engine thread.
class EffectPreloader {
public:
    struct Completion {
        std::string path;
        bool ok = false;
        std::string reason;
        std::function<void(bool ok)> onDone;
    };

    EffectPreloader() = default;
    EffectPreloader(const EffectPreloader&) = delete;
    EffectPreloader& operator=(const EffectPreloader&) = delete;
    // Finishes the load in progress, drops the ones not yet started and their completions.
    ~EffectPreloader();

    // The job holds its backend so that switching backends cannot pull it away mid-load.
    void enqueue(std::shared_ptr<AudioBackend> backend, const std::string& path,
                 std::function<void(bool ok)> onDone);
    std::vector<Completion> takeCompletions();

private:
    struct Job {
        std::shared_ptr<AudioBackend> backend;
        std::string path;
        std::function<void(bool ok)> onDone;
    };

    void run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::vector<Completion> _completions;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace glanport
