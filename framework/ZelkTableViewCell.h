#pragma once

#include <climits>

#include "engine/scene/Node.h"

// One row (or column) of a table view. The table sets the index when it shows the cell and resets it when
// the cell goes back to the free list, so a recycled cell never claims an index it no longer shows.
class ZelkTableViewCell : public glanport::Node {
public:
    static constexpr unsigned int kInvalidIndex = UINT_MAX;

    static ZelkTableViewCell* create();

    unsigned int getIdx() const { return _idx; }
    void setIdx(unsigned int idx) { _idx = idx; }
    // Called when the cell leaves the table; a subclass clearing its own content calls this too.
    virtual void reset();

private:
    unsigned int _idx = kInvalidIndex;
};
