#include "engine/base/Ref.h"

#include "base/Log.h"
#include "engine/base/AutoreleasePool.h"

namespace glanport {

Ref::~Ref() = default;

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
