/*
 * Computes the overlap and the common bounding box of two rectangles from their edges.
 */
#include "engine/base/Rect.h"

#include <algorithm>

namespace glanport {

Rect Rect::intersection(const Rect& r) const {
    float minX = std::max(getMinX(), r.getMinX());
    float minY = std::max(getMinY(), r.getMinY());
    float maxX = std::min(getMaxX(), r.getMaxX());
    float maxY = std::min(getMaxY(), r.getMaxY());
    // Touching edges count as no overlap: x ranges 0..10 and 10..20 give a zero-sized result.
    if (maxX <= minX || maxY <= minY) {
        return Rect(minX, minY, 0.0f, 0.0f);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect Rect::unionWithRect(const Rect& r) const {
    // Also covers any gap between the two, and an empty rectangle still stretches the result to
    // its origin.
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace glanport
