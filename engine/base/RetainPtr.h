#pragma once

#include <utility>

namespace glanport {

// Holds one reference on a reference-counted object for as long as it lives, so that a value type that
// is copied freely (a keyframe's value) can carry an engine object.
template <class T>
class RetainPtr {
public:
    RetainPtr() = default;
    explicit RetainPtr(T* object) : _object(object) {
        if (_object) {
            _object->retain();
        }
    }
    RetainPtr(const RetainPtr& other) : RetainPtr(other._object) {}
    RetainPtr(RetainPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    RetainPtr& operator=(RetainPtr other) noexcept {
        std::swap(_object, other._object);
        return *this;
    }
    ~RetainPtr() {
        if (_object) {
            _object->release();
        }
    }

    T* get() const { return _object; }

private:
    T* _object = nullptr;
};

}  // namespace glanport
