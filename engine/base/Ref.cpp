/*
 * Keeps the intrusive count behind retain(), release() and autorelease(), where the release that
 * brings it to zero deletes the object. Constructor and destructor also maintain a separate tally
 * of live objects.
 */
#include "engine/base/Ref.h"

#include "base/Log.h"
#include "engine/base/AutoreleasePool.h"

#include <atomic>

namespace glanport {

namespace {

// A function-local static is initialised on first use, so the tally is ready even for a Ref
// constructed during static initialisation.
std::atomic<long>& liveCount() {
    static std::atomic<long> count{0};
    return count;
}

}  // namespace

Ref::Ref() {
    liveCount().fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref() {
    liveCount().fetch_sub(1, std::memory_order_relaxed);
}

long Ref::getLiveCount() {
    return liveCount().load(std::memory_order_relaxed);
}

void Ref::retain() {
    ++_referenceCount;
}

void Ref::release() {
    if (_referenceCount == 0) {
        log(LogPriority::Error, "Ref", "release of an object whose count is already zero");
        return;
    }
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

}  // namespace glanport
