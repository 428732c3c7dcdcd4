#pragma once

#include <cstddef>
#include <vector>

namespace glanport {

class Ref;

// Holds one pending release per autorelease() call; the director drains it once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every queued object. Objects autoreleased while draining wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> _objects;
};

}  // namespace glanport
