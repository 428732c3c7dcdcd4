/*
 * Queues raw Ref pointers and releases each queued entry once when cleared.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace glanport {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool* pool = new AutoreleasePool();
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Swapping first keeps the loop valid: a release that autoreleases something appends to
    // _objects, not to the vector being walked.
    std::vector<Ref*> draining;
    draining.swap(_objects);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace glanport
