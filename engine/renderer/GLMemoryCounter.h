#pragma once

#include <cstddef>

namespace glanport {

// Bytes of one kind of GL image the engine holds in a context (texture pixels, render buffers), with the most
// it held since the last reset of the peak: what a scene change held at its worst moment, which sampling once
// a frame would miss.
class GLMemoryCounter {
public:
    void add(size_t bytes);
    // More than is counted is a bookkeeping fault: logged, and the count stops at zero.
    void remove(size_t bytes);
    size_t getBytes() const { return _bytes; }
    size_t getPeakBytes() const { return _peak; }
    // The peak starts again from what is held now.
    void resetPeak() { _peak = _bytes; }

private:
    size_t _bytes = 0;
    size_t _peak = 0;
};

}  // namespace glanport
