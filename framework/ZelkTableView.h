#pragma once

#include <set>
#include <vector>

#include "engine/base/RefVector.h"
#include "framework/ZelkScrollView.h"
#include "framework/ZelkScrollViewDelegate.h"
#include "framework/ZelkTableViewCell.h"
#include "framework/ZelkTableViewDataSource.h"

// A recycling list: cells laid out one after another along the scroll direction, of which only those
// that intersect the visible window exist as nodes. A cell that scrolls out of sight is detached and
// kept in a free list, from which the data source takes it back (dequeueCell) for the next index shown.
//
// The table is its own scroll delegate: every offset change re-evaluates which cells are visible.
class ZelkTableView : public ZelkScrollView, public ZelkScrollViewDelegate {
public:
    enum VerticalFillOrder { kFillTopDown = 0, kFillBottomUp = 1 };

    static ZelkTableView* create(ZelkTableViewDataSource* dataSource, const glanport::Size& viewSize);
    static ZelkTableView* create(ZelkTableViewDataSource* dataSource, const glanport::Size& viewSize,
                                 glanport::Node* container);

    using ZelkScrollView::initWithViewSize;
    bool initWithViewSize(const glanport::Size& viewSize, glanport::Node* container) override;

    ZelkTableViewDataSource* getDataSource() const { return _dataSource; }

    // Rebuilds every visible cell from the data source.
    void reloadData();
    // The live cell showing the index, or null.
    ZelkTableViewCell* cellAtIndex(unsigned int idx) const;
    // Asks the data source again for the cell of the index.
    void updateCellAtIndex(unsigned int idx);
    // After the data source gained a cell at `idx`: the cells from there on move up by one.
    void insertCellAtIndex(unsigned int idx);
    // After the data source lost the cell at `idx`: the cells after it move down by one.
    void removeCellAtIndex(unsigned int idx);
    // A free cell for the data source to fill, autoreleased; null when none is free.
    ZelkTableViewCell* dequeueCell();
    // Scrolls a horizontal table just far enough that the cell is fully visible.
    void scrollToIndex(unsigned int idx);

    void setVerticalFillOrder(int order);
    int getVerticalFillOrder() const { return _verticalFillOrder; }

    // The cell under a single finger that has not started dragging; null otherwise.
    ZelkTableViewCell* getTouchedCell() const { return _touchedCell; }
    size_t getLiveCellCount() const { return _cellsUsed.size(); }
    size_t getFreeCellCount() const { return _cellsFree.size(); }

    void scrollViewDidScroll(ZelkScrollView* view) override;

    bool touchBegan(glanport::Touch* touch, glanport::Event* event) override;
    void touchMoved(glanport::Touch* touch, glanport::Event* event) override;
    void touchEnded(glanport::Touch* touch, glanport::Event* event) override;
    void touchCancelled(glanport::Touch* touch, glanport::Event* event) override;

private:
    unsigned int cellCount();
    float sizeAlongAxis(unsigned int idx);
    void _updateCellPositions();
    void _updateContentSize();
    glanport::Vec2 offsetFromIndex(unsigned int idx);
    // -1 past the last cell.
    long indexFromOffset(glanport::Vec2 offset);
    void moveCellOutOfSight(ZelkTableViewCell* cell);
    void placeCell(unsigned int idx, ZelkTableViewCell* cell);
    void addCellIfNecessary(ZelkTableViewCell* cell);
    // After live cells changed their indices.
    void rebuildIndices();
    void shiftCells(unsigned int from, int by);

    ZelkTableViewCell* _touchedCell = nullptr;
    int _verticalFillOrder = kFillBottomUp;
    std::set<unsigned int> _indices;
    std::vector<float> _cellsPositions;
    glanport::RefVector<ZelkTableViewCell*> _cellsUsed;  // sorted by index
    glanport::RefVector<ZelkTableViewCell*> _cellsFree;
    ZelkTableViewDataSource* _dataSource = nullptr;
    int _oldDirection = -1;
};
