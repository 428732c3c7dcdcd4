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

// The same for initialisers not named init(): initialise(object) returns whether it succeeded.
template <class T, class Initialise>
T* createInitializedWith(Initialise initialise) {
    T* object = new T();
    if (!initialise(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace glanport
