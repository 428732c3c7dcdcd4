/*
 * Wraps std::vector so that the container's references follow its contents: adding retains,
 * removing releases, and moving, swapping or sorting leaves the counts alone. Elements must not be
 * null, because they are dereferenced without a check. Removal takes the pointer out of the vector
 * before releasing it, since that release may run a destructor that looks at this container again.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"

namespace glanport {

// A vector that holds one reference on each element it contains.
template <class T>
class RefVector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    RefVector() = default;
    RefVector(const RefVector& other) : _data(other._data) { retainAll(); }
    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            // The copy retains the new elements before the old ones are released, so an object
            // held by both vectors never drops to zero in between.
            RefVector copy(other);
            swap(copy);
        }
        return *this;
    }
    // The source must end up empty: its destructor would otherwise release references that now
    // belong to this vector.
    RefVector(RefVector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T object) {
        object->retain();
        _data.push_back(object);
    }
    // The index may equal size(), which appends; anything larger is outside what std::vector
    // allows.
    void insert(size_t index, T object) {
        object->retain();
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    // Removes the first occurrence; returns false when the object is not held.
    bool eraseObject(T object) {
        auto it = std::find(_data.begin(), _data.end(), object);
        if (it == _data.end()) {
            return false;
        }
        _data.erase(it);
        object->release();
        return true;
    }
    void erase(size_t index) {
        T object = _data[index];
        _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    // Removes the object at `index` and hands it out autoreleased: it outlives its removal until the pool
    // drains.
    T takeAutoreleased(size_t index) {
        T object = _data[index];
        // Balances the release inside erase(). With a count of 1, retain makes 2, erase leaves 1,
        // and the pool's queued release drops the last one.
        object->retain();
        object->autorelease();
        erase(index);
        return object;
    }
    void clear() {
        // Swapping first leaves this vector already empty while the releases run, so a destructor
        // that reaches back here cannot disturb the loop.
        std::vector<T> old;
        old.swap(_data);
        for (T object : old) {
            object->release();
        }
    }
    void swap(RefVector& other) { _data.swap(other._data); }

    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    long getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }
    // Throws std::out_of_range on a bad index, while front() and back() require a non-empty
    // vector. The returned pointer carries no reference of its own.
    T at(size_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    void reserve(size_t n) { _data.reserve(n); }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    // Sorting keeps the references as they are; it only reorders.
    template <class Compare>
    void stableSort(Compare compare) {
        std::stable_sort(_data.begin(), _data.end(), compare);
    }
    const std::vector<T>& raw() const { return _data; }

private:
    void retainAll() {
        for (T object : _data) {
            object->retain();
        }
    }
    std::vector<T> _data;
};

}  // namespace glanport
