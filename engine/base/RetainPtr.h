#pragma once

#include <cstddef>
#include <utility>

namespace glanport {

// Holds one reference on a reference-counted object for as long as it lives: the way every owning member and
// every guard holds an engine object, instead of a bare retain() and a release() that must not be forgotten
// on any path. A guard keeps an object alive across a call that may drop its last other reference:
//     const RetainPtr<Node> keep(node);
//     onTouchEvent(node, touch);  // may remove the node from the tree
template <class T>
class RetainPtr {
public:
    RetainPtr() = default;
    RetainPtr(std::nullptr_t) {}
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
    ~RetainPtr() { reset(); }

    // Takes over the reference `object` was created with (a `new` that is not autoreleased).
    static RetainPtr adopt(T* object) {
        RetainPtr held;
        held._object = object;
        return held;
    }

    // Holds `object` instead; the old object is released last, so resetting to the same object is safe.
    void reset(T* object = nullptr) {
        if (object) {
            object->retain();
        }
        T* old = std::exchange(_object, object);
        if (old) {
            old->release();
        }
    }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    operator T*() const { return _object; }

private:
    T* _object = nullptr;
};

}  // namespace glanport
