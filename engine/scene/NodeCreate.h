#pragma once

#include <utility>

namespace glanport {

// The one shape of every create(): construct, initialise with the given arguments, hand the creator's
// reference to the autorelease pool; null when initialisation fails.
template <class T, class... InitArgs>
T* createInitialized(InitArgs&&... initArgs) {
    T* object = new T();
    if (!object->init(std::forward<InitArgs>(initArgs)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace glanport
