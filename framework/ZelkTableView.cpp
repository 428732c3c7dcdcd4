/*
 * Keeps the live cells matched to the visible window. The data source's sizes are summed into a
 * table of cell borders; the scroll callback turns the window's two edges into a first and a last
 * index, frees cells outside that range and asks the source for the missing ones. The used list,
 * sorted by index, and the index set describe the same cells and must change together. The border
 * table is a snapshot, so it has to be rebuilt after the source's count or sizes change and before
 * any cell is placed.
 */
#include "framework/ZelkTableView.h"

#include "base/Log.h"

using glanport::log;
using glanport::LogPriority;
using glanport::Node;
using glanport::Size;
using glanport::Vec2;

namespace {

constexpr const char* kLogTag = "ZelkTableView";

}  // namespace

ZelkTableView* ZelkTableView::create(ZelkTableViewDataSource* dataSource, const Size& viewSize) {
    return create(dataSource, viewSize, nullptr);
}

// The data source is set only after initialisation, so a scroll callback during setup finds zero
// cells and does nothing. The table is returned autoreleased; a caller that keeps it must retain
// it.
ZelkTableView* ZelkTableView::create(ZelkTableViewDataSource* dataSource, const Size& viewSize,
                                     Node* container) {
    auto* table = new ZelkTableView();
    if (!table->initWithViewSize(viewSize, container)) {
        table->release();
        return nullptr;
    }
    table->autorelease();
    if (!dataSource) {
        log(LogPriority::Warn, kLogTag, "create: no data source; the table stays empty");
    }
    table->_dataSource = dataSource;
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

bool ZelkTableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ZelkScrollView::initWithViewSize(viewSize, container)) {
        return false;
    }
    _verticalFillOrder = kFillBottomUp;
    setDirection(kVertical);
    setDelegate(this);
    return true;
}

unsigned int ZelkTableView::cellCount() {
    return _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
}

// Needs a data source; the loop that calls it runs zero times without one, because cellCount() is
// then 0.
float ZelkTableView::sizeAlongAxis(unsigned int idx) {
    const Size size = _dataSource->tableCellSizeForIndex(this, idx);
    return getDirection() == kHorizontal ? size.width : size.height;
}

// --- layout ------------------------------------------------------------------------------------------------

void ZelkTableView::_updateCellPositions() {
    const unsigned int count = cellCount();
    _cellsPositions.assign(count + 1, 0.0f);
    for (unsigned int i = 0; i < count; ++i) {
        _cellsPositions[i + 1] = _cellsPositions[i] + sizeAlongAxis(i);
    }
}

// Reads the total from the border table, so _updateCellPositions() must run first. Three 50-high
// cells in a vertical view 200 wide make a content size of 200 by 150.
void ZelkTableView::_updateContentSize() {
    const unsigned int count = cellCount();
    Size size;
    if (count > 0) {
        const float length = _cellsPositions.back();
        size = getDirection() == kHorizontal ? Size(length, getViewSize().height)
                                             : Size(getViewSize().width, length);
    }
    setContentSize(size);
    // The offset goes back to the head only when the direction differs from the last layout;
    // otherwise the reader's place is kept. The initial -1 matches no direction, so the first
    // layout counts as a change.
    if (_oldDirection != getDirection()) {
        // A new layout starts at its head: the left end, or the top.
        setContentOffset(getDirection() == kHorizontal ? Vec2::zero() : Vec2(0.0f, minContainerOffset().y),
                         false);
        _oldDirection = getDirection();
    }
}

// Gives the cell's lower left corner in the container. Borders are measured from the first cell,
// while y grows upwards, so top-down order mirrors them: in a container 150 high, cell 0 of height
// 50 sits at 150 - 0 - 50 = 100.
Vec2 ZelkTableView::offsetFromIndex(unsigned int idx) {
    if (idx + 1 >= _cellsPositions.size()) {
        log(LogPriority::Warn, kLogTag, "no position for cell %u of %zu", idx,
            _cellsPositions.empty() ? size_t{0} : _cellsPositions.size() - 1);
        return Vec2::zero();
    }
    Vec2 offset;
    (getDirection() == kHorizontal ? offset.x : offset.y) = _cellsPositions[idx];
    if (_verticalFillOrder == kFillTopDown) {
        const Size cell = _dataSource->tableCellSizeForIndex(this, idx);
        offset.y = getContainer()->getContentSize().height - offset.y - cell.height;
    }
    return offset;
}

// Binary search over the borders, after undoing the top-down mirroring. With borders 0, 50, 100,
// 150, an offset of 120 first tries cell 1, then finds cell 2. A point before the first cell gives
// 0 and one past the end gives -1, which callers must tell apart from an index.
long ZelkTableView::indexFromOffset(Vec2 offset) {
    const long count = static_cast<long>(_cellsPositions.size()) - 1;
    if (count <= 0) {
        return -1;
    }
    if (_verticalFillOrder == kFillTopDown) {
        offset.y = getContainer()->getContentSize().height - offset.y;
    }
    const float along = getDirection() == kHorizontal ? offset.x : offset.y;
    long low = 0;
    long high = count - 1;
    while (low <= high) {
        const long mid = low + (high - low) / 2;
        const float start = _cellsPositions[static_cast<size_t>(mid)];
        const float end = _cellsPositions[static_cast<size_t>(mid) + 1];
        // Both ends count as inside, so a shared border belongs to whichever neighbour is tried
        // first: here 50 and 100 both give cell 1.
        if (along >= start && along <= end) {
            return mid;
        }
        if (along < start) {
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    return low > 0 ? -1 : 0;
}

// --- cells -------------------------------------------------------------------------------------------------

ZelkTableViewCell* ZelkTableView::cellAtIndex(unsigned int idx) const {
    // The set answers for indices that are not live without walking the used list.
    if (_indices.count(idx) == 0) {
        return nullptr;
    }
    for (ZelkTableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() == idx) {
            return cell;
        }
    }
    return nullptr;
}

// Takes a cell out of use while keeping it for reuse. The index is read for the set before reset()
// runs, and a touched cell is forgotten so getTouchedCell() cannot name a cell that no longer
// shows.
void ZelkTableView::moveCellOutOfSight(ZelkTableViewCell* cell) {
    if (cell == _touchedCell) {
        _touchedCell = nullptr;
    }
    // Into the free list first, so the cell outlives leaving the used list.
    _cellsFree.pushBack(cell);
    _cellsUsed.eraseObject(cell);
    _indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == getContainer()) {
        getContainer()->removeChild(cell, true);
    }
}

void ZelkTableView::placeCell(unsigned int idx, ZelkTableViewCell* cell) {
    // A zero anchor makes the position mean the lower left corner, which is what offsetFromIndex()
    // computes.
    cell->setAnchorPoint(Vec2::zero());
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void ZelkTableView::addCellIfNecessary(ZelkTableViewCell* cell) {
    if (cell->getParent() != getContainer()) {
        getContainer()->addChild(cell);
    }
    // Inserts before the first cell with an equal or higher index; scrollViewDidScroll trims from
    // both ends and relies on this order.
    size_t at = 0;
    while (at < _cellsUsed.size() && _cellsUsed.at(at)->getIdx() < cell->getIdx()) {
        ++at;
    }
    _cellsUsed.insert(at, cell);
    _indices.insert(cell->getIdx());
}

void ZelkTableView::updateCellAtIndex(unsigned int idx) {
    if (idx == ZelkTableViewCell::kInvalidIndex || idx >= cellCount()) {
        return;
    }
    // The old cell is freed before the source is asked, so the source can dequeue that same cell
    // and refill it.
    if (ZelkTableViewCell* live = cellAtIndex(idx)) {
        moveCellOutOfSight(live);
    }
    ZelkTableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    // The index stays out of the set, so the next scroll that shows it asks again.
    if (!cell) {
        log(LogPriority::Error, kLogTag, "the data source gave no cell for index %u", idx);
        return;
    }
    // A source that hands back a live or free cell without dequeuing it must not get it listed twice.
    if (_cellsUsed.contains(cell)) {
        // The set entry goes by the cell's old index, which placeCell() is about to overwrite.
        _indices.erase(cell->getIdx());
        _cellsUsed.eraseObject(cell);
    }
    _cellsFree.eraseObject(cell);
    placeCell(idx, cell);
    addCellIfNecessary(cell);
}

// Moves all cells from an index on by the same amount, so the list stays sorted. The set is
// rebuilt afterwards rather than edited on the way: turning 2 into 3 while the old 3 is still live
// would mix up the two entries.
void ZelkTableView::shiftCells(unsigned int from, int by) {
    for (ZelkTableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() >= from) {
            placeCell(static_cast<unsigned int>(static_cast<long>(cell->getIdx()) + by), cell);
        }
    }
    rebuildIndices();
}

void ZelkTableView::rebuildIndices() {
    _indices.clear();
    for (ZelkTableViewCell* cell : _cellsUsed) {
        _indices.insert(cell->getIdx());
    }
}

void ZelkTableView::insertCellAtIndex(unsigned int idx) {
    if (idx == ZelkTableViewCell::kInvalidIndex || idx >= cellCount()) {
        return;
    }
    // The positions of the new count first, so that shifted cells land where they now belong.
    _updateCellPositions();
    // Shifting first empties the slot: live cells 1, 2, 3 become 1, 3, 4 for an insert at 2, and
    // the new cell then displaces none of them.
    shiftCells(idx, 1);
    updateCellAtIndex(idx);
    _updateContentSize();
}

void ZelkTableView::removeCellAtIndex(unsigned int idx) {
    if (idx == ZelkTableViewCell::kInvalidIndex || idx >= cellCount()) {
        return;
    }
    // The removed cell leaves before the shift, so the next one can take over its index without
    // two cells sharing it.
    if (ZelkTableViewCell* cell = cellAtIndex(idx)) {
        moveCellOutOfSight(cell);
    }
    _indices.erase(idx);
    _updateCellPositions();
    shiftCells(idx + 1, -1);
}

void ZelkTableView::reloadData() {
    // Forces _updateContentSize() to treat the layout as new, so a reload also scrolls back to the
    // head.
    _oldDirection = -1;
    while (!_cellsUsed.empty()) {
        moveCellOutOfSight(_cellsUsed.back());
    }
    _indices.clear();
    _touchedCell = nullptr;
    _updateCellPositions();
    _updateContentSize();
    if (cellCount() > 0) {
        // Fills the window from the source. Cells that are already live again by now are found in
        // the set and not requested twice.
        scrollViewDidScroll(this);
    }
}

// Takes the front of the list, while freed cells join at the back, so the cell that has been free
// longest is reused first.
ZelkTableViewCell* ZelkTableView::dequeueCell() {
    if (_cellsFree.empty()) {
        return nullptr;
    }
    return _cellsFree.takeAutoreleased(0);
}

void ZelkTableView::setVerticalFillOrder(int order) {
    if (order == _verticalFillOrder) {
        return;
    }
    _verticalFillOrder = order;
    // The border table does not depend on the order, so with no live cell there is nothing to
    // place again.
    if (!_cellsUsed.empty()) {
        reloadData();
    }
}

// Works on x alone. In a view 100 wide at offset 0, cell 1 of width 60 spans 60 to 120, so the
// offset becomes -(60 - (100 - 60)) = -20 and its right edge meets the view's. A cell cut off on
// the left is aligned to the left edge instead.
void ZelkTableView::scrollToIndex(unsigned int idx) {
    if (idx >= cellCount()) {
        log(LogPriority::Warn, kLogTag, "scrollToIndex: no cell %u", idx);
        return;
    }
    const float x = offsetFromIndex(idx).x;
    const float width = _dataSource->tableCellSizeForIndex(this, idx).width;
    const Vec2 current = getContentOffset();
    const float viewWidth = getViewSize().width;
    if (x < -current.x) {
        setContentOffset(Vec2(-x, current.y), false);
    } else if (x + width > viewWidth - current.x) {
        setContentOffset(Vec2(-(x - (viewWidth - width)), current.y), false);
    }
}

// --- scrolling ---------------------------------------------------------------------------------------------

void ZelkTableView::scrollViewDidScroll(ZelkScrollView* /*view*/) {
    const unsigned int count = cellCount();
    Node* container = getContainer();
    if (count == 0 || !container) {
        return;
    }
    const float scaleX = container->getScaleX();
    const float scaleY = container->getScaleY();
    if (scaleX == 0.0f || scaleY == 0.0f) {
        // A container scaled to nothing shows no cell.
        return;
    }
    const long last = static_cast<long>(count) - 1;
    const float windowHeight = getViewSize().height / scaleY;
    // The negated offset is the window's lower left corner in the container. Top-down order starts
    // from the upper edge instead, as the lowest index lies highest. At scale 1, with a view 100
    // high over three 50-high cells at offset -50, the edges 150 and 50 mirror to 0 and 100,
    // giving cells 0 and 1.
    Vec2 offset = -getContentOffset();
    if (_verticalFillOrder == kFillTopDown) {
        offset.y += windowHeight;
    }
    long startIdx = indexFromOffset(offset);
    // -1 means the edge lies past the last cell, as when the content is shorter than the window.
    if (startIdx < 0) {
        startIdx = last;
    }
    offset.y += _verticalFillOrder == kFillTopDown ? -windowHeight : windowHeight;
    offset.x += getViewSize().width / scaleX;
    long endIdx = indexFromOffset(offset);
    if (endIdx < 0) {
        endIdx = last;
    }

    // Trimming comes before filling, so the cells just freed can be dequeued for the indices that
    // come into view.
    while (!_cellsUsed.empty() && static_cast<long>(_cellsUsed.front()->getIdx()) < startIdx) {
        moveCellOutOfSight(_cellsUsed.front());
    }
    while (!_cellsUsed.empty()) {
        const long idx = static_cast<long>(_cellsUsed.back()->getIdx());
        if (idx > last || idx <= endIdx) {
            break;
        }
        moveCellOutOfSight(_cellsUsed.back());
    }
    for (long i = startIdx; i <= endIdx; ++i) {
        if (_indices.count(static_cast<unsigned int>(i)) == 0) {
            updateCellAtIndex(static_cast<unsigned int>(i));
        }
    }
}

// --- touches -----------------------------------------------------------------------------------------------

bool ZelkTableView::touchBegan(glanport::Touch* touch, glanport::Event* event) {
    if (!isVisible()) {
        return false;
    }
    // The scroll view decides first; a touch it does not claim never selects a cell.
    const bool claimed = ZelkScrollView::touchBegan(touch, event);
    if (!claimed) {
        return false;
    }
    if (getTouchCount() == 1) {
        // The touch is converted to container space, where the cell borders are measured, so
        // scrolling needs no correction here.
        const long idx = indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
        _touchedCell = idx < 0 ? nullptr : cellAtIndex(static_cast<unsigned int>(idx));
    } else {
        _touchedCell = nullptr;
    }
    return true;
}

void ZelkTableView::touchMoved(glanport::Touch* touch, glanport::Event* event) {
    // The base class runs first because isTouchMoved() depends on its handling of this move.
    ZelkScrollView::touchMoved(touch, event);
    if (isTouchMoved()) {
        _touchedCell = nullptr;
    }
}

void ZelkTableView::touchEnded(glanport::Touch* touch, glanport::Event* event) {
    // The touched cell is cleared only after the base class has handled the end, so code running
    // inside that call can still read it; a cancel clears it beforehand.
    ZelkScrollView::touchEnded(touch, event);
    _touchedCell = nullptr;
}

void ZelkTableView::touchCancelled(glanport::Touch* touch, glanport::Event* event) {
    _touchedCell = nullptr;
    ZelkScrollView::touchCancelled(touch, event);
}
