/*
 * Keeps a running byte total and its highest value: adding can raise the peak, while removing
 * lowers only the total.
 */
#include "engine/renderer/GLMemoryCounter.h"

#include <algorithm>

#include "base/Log.h"

namespace glanport {

void GLMemoryCounter::add(size_t bytes) {
    _bytes += bytes;
    _peak = std::max(_peak, _bytes);
}

void GLMemoryCounter::remove(size_t bytes) {
    if (bytes > _bytes) {
        log(LogPriority::Error, "GL", "memory counter: %zu bytes released of %zu counted", bytes, _bytes);
        _bytes = 0;
        return;
    }
    _bytes -= bytes;
}

}  // namespace glanport
