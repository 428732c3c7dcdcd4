#include "engine/audio/EffectPreloader.h"

namespace glanport {

EffectPreloader::~EffectPreloader() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_one();
    if (_thread.joinable()) {
        _thread.join();
    }
}

void EffectPreloader::enqueue(std::shared_ptr<AudioBackend> backend, const std::string& path,
                              std::function<void(bool ok)> onDone) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(Job{std::move(backend), path, std::move(onDone)});
        // Started on first use so that programs that never preload in the background never own a thread.
        if (!_thread.joinable()) {
            _thread = std::thread(&EffectPreloader::run, this);
        }
    }
    _wake.notify_one();
}

std::vector<EffectPreloader::Completion> EffectPreloader::takeCompletions() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Completion> taken;
    taken.swap(_completions);
    return taken;
}

void EffectPreloader::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping) {
            return;
        }
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        Completion done{job.path, false, {}, std::move(job.onDone)};
        done.ok = job.backend->preloadEffect(job.path, done.reason);
        // The backend reference goes before the lock is retaken so a last owner never tears down under it.
        job.backend.reset();
        lock.lock();
        _completions.push_back(std::move(done));
    }
}

}  // namespace glanport
