#pragma once

#include "engine/base/Size.h"

class ZelkTableView;
class ZelkTableViewCell;

// Supplies a table view's cells. Must outlive the table.
class ZelkTableViewDataSource {
public:
    virtual ~ZelkTableViewDataSource() = default;
    // Only the size along the scroll axis matters: the width for a horizontal table, else the height.
    virtual glanport::Size tableCellSizeForIndex(ZelkTableView* table, unsigned int idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    // The size of every cell, for tables whose cells are all alike.
    virtual glanport::Size cellSizeForTable(ZelkTableView* /*table*/) { return glanport::Size(); }
    // Takes a cell from table->dequeueCell() when one is free, else creates one; returns it autoreleased.
    virtual ZelkTableViewCell* tableCellAtIndex(ZelkTableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(ZelkTableView* table) = 0;
};
