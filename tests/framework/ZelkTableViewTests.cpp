/*
 * Checks a table view that keeps cells only for the visible part of its content: start position,
 * recycling, insertion and removal, scrolling to an index, fill order and touch lookup. Source
 * plays the data source; it asks the table's free list for a cell before it creates one and counts
 * both outcomes, so the tests can show that scrolling reuses cells. The fixture puts the table
 * into a scene and maps its live cells by index, and expectCellsMatchWindow holds that map against
 * the content offset. Tests that insert or remove change Source first and tell the table
 * afterwards, because the table reads its data back through the callbacks.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "framework/ZelkTableView.h"
#include "tests/framework/ScrollViewTestStage.h"

using glanport::Size;
using glanport::Vec2;

namespace {

constexpr float kCellLength = 100.0f;
const Size kViewSize(300.0f, 400.0f);
constexpr unsigned kCellsThatFit = 4;  // 400 / 100

// Cells of kCellLength (or per-index lengths) along the axis; records how each cell was obtained.
class Source : public ZelkTableViewDataSource {
public:
    explicit Source(unsigned cells) : count(cells) {}

    // Cells are square, so the same source serves a vertical and a horizontal table. An index
    // beyond the end of lengths falls back to kCellLength; a test that leaves the vector unfilled
    // gets uniform cells.
    Size tableCellSizeForIndex(ZelkTableView* /*table*/, unsigned idx) override {
        const float length = idx < lengths.size() ? lengths[idx] : kCellLength;
        return Size(length, length);
    }
    // The index is ignored because the cells carry no content. The index and position that the
    // tests read back from a cell are therefore the table's work, for a recycled cell as much as
    // for a new one.
    ZelkTableViewCell* tableCellAtIndex(ZelkTableView* table, unsigned /*idx*/) override {
        ZelkTableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++recycled;
        } else {
            cell = ZelkTableViewCell::create();
            ++created;
        }
        return cell;
    }
    unsigned numberOfCellsInTableView(ZelkTableView* /*table*/) override { return count; }

    unsigned count;
    std::vector<float> lengths;
    // Goes up only when the free list had nothing to give, so live plus free cells must equal it
    // until a test dequeues a cell by hand.
    int created = 0;
    int recycled = 0;
};

class TableView : public ScrollViewTestStage {
protected:
    ZelkTableView* makeTable(Source& source) {
        ZelkTableView* table = ZelkTableView::create(&source, kViewSize);
        // Kept off the origin so that touches have to be converted: the window point (120, 250) is
        // (100, 150) in the view.
        table->setPosition(Vec2(20, 100));
        _scene->addChild(table);
        frame();
        return table;
    }

    // Keys the container's children by index. For a duplicate index emplace returns false, which
    // fails the test and keeps the first cell. The cast relies on the container holding nothing
    // but cells, and the size check then catches a live count that disagrees with the children
    // actually attached.
    static std::map<unsigned, ZelkTableViewCell*> liveCells(ZelkTableView* table) {
        std::map<unsigned, ZelkTableViewCell*> cells;
        for (glanport::Node* child : table->getContainer()->getChildren()) {
            auto* cell = static_cast<ZelkTableViewCell*>(child);
            EXPECT_TRUE(cells.emplace(cell->getIdx(), cell).second) << "two cells show " << cell->getIdx();
        }
        EXPECT_EQ(cells.size(), table->getLiveCellCount());
        return cells;
    }

    // Live cells are exactly the ones that intersect the window, each at its place; bottom-up order.
    static void expectCellsMatchWindow(ZelkTableView* table, unsigned count) {
        // Scrolling moves the container, not the window, so the negated offset is the window's
        // lower edge in content space: an offset of -1000 shows 1000 to 1400.
        const float windowBottom = -table->getContentOffset().y;
        const float windowTop = windowBottom + kViewSize.height;
        for (const auto& [idx, cell] : liveCells(table)) {
            EXPECT_LT(idx, count);
            EXPECT_FLOAT_EQ(cell->getPosition().y, kCellLength * static_cast<float>(idx));
            // A live cell may merely touch the window, hence the inclusive comparisons here and
            // the strict ones in the loop below. With the window at 1000 to 1400, cells 10 to 13
            // must exist, while 9 and 14 may exist but are not required.
            EXPECT_LE(kCellLength * static_cast<float>(idx), windowTop);
            EXPECT_GE(kCellLength * static_cast<float>(idx + 1), windowBottom);
        }
        for (unsigned idx = 0; idx < count; ++idx) {
            const float bottom = kCellLength * static_cast<float>(idx);
            if (bottom + kCellLength > windowBottom && bottom < windowTop) {
                EXPECT_NE(table->cellAtIndex(idx), nullptr) << "visible cell " << idx << " missing";
            }
        }
    }
};

}  // namespace

TEST_F(TableView, ADataSourceWithoutCellsGivesNoContentAndNoCells) {
    Source source(0);
    ZelkTableView* table = makeTable(source);
    EXPECT_EQ(table->getContentSize(), Size(0, 0));
    EXPECT_EQ(table->getLiveCellCount(), 0u);
    // Reloading, scrolling and tapping an empty table must all get by without asking the source
    // for a cell; the created count at the end proves it.
    table->reloadData();
    table->setContentOffset(Vec2(0, -100), false);
    down(1, Vec2(100, 200));
    up(1, Vec2(100, 200));
    EXPECT_EQ(table->getLiveCellCount(), 0u);
    EXPECT_EQ(source.created, 0);
    EXPECT_EQ(table->getTouchedCell(), nullptr);
}

TEST_F(TableView, StartsAtTheTopOfAVerticalListFilledBottomUp) {
    Source source(50);
    ZelkTableView* table = makeTable(source);
    EXPECT_EQ(table->getDirection(), ZelkScrollView::kVertical);
    EXPECT_EQ(table->getVerticalFillOrder(), ZelkTableView::kFillBottomUp);
    EXPECT_EQ(table->getContentSize(), Size(kViewSize.width, 50 * kCellLength));
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    // With index 0 at the bottom, the top of the list is the last cell: 49 spans 4900 to 5000 of
    // the 5000-point content, and cell 0 is far below the window.
    EXPECT_NE(table->cellAtIndex(49), nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    expectCellsMatchWindow(table, 50);
}

TEST_F(TableView, ScrollingAFullViewRecyclesCellsFromTheFreeList) {
    Source source(50);
    ZelkTableView* table = makeTable(source);
    // Never on a cell boundary: a window edge exactly on one also keeps the neighbour that touches it.
    const float start = table->getContentOffset().y + 3.0f;
    // Steps of 8 on top of an offset of 3 keep the distance odd, so it never lands on a multiple
    // of 100. The loop covers 800 points, eight cell lengths, which is where the lower bound of
    // eight recycled cells comes from.
    for (float moved = 0.0f; moved <= kViewSize.height * 2; moved += 8.0f) {
        table->setContentOffset(Vec2(0, start + moved), false);
        SCOPED_TRACE(moved);
        // Off a boundary the window cuts five cells: at 3 to 403 it shows part of cell 0, all of 1
        // to 3 and a strip of 4.
        EXPECT_LE(table->getLiveCellCount(), kCellsThatFit + 1);
        // No cell is lost or made twice: every cell ever made is either live or free.
        EXPECT_EQ(table->getLiveCellCount() + table->getFreeCellCount(), static_cast<size_t>(source.created));
        expectCellsMatchWindow(table, 50);
    }
    EXPECT_LE(source.created, static_cast<int>(kCellsThatFit + 1));
    EXPECT_GE(source.recycled, static_cast<int>(2 * kCellsThatFit));
    // Dequeuing is also the way to look through the free list, and it ends with null. It takes the
    // cells away from the table, so it has to come after the live and free counts have been
    // compared.
    for (ZelkTableViewCell* free = table->dequeueCell(); free; free = table->dequeueCell()) {
        EXPECT_EQ(free->getParent(), nullptr);
        EXPECT_EQ(free->getIdx(), ZelkTableViewCell::kInvalidIndex);
    }
}

TEST_F(TableView, InsertingAtZeroShiftsEveryLiveCellByOne) {
    Source source(20);
    // Filled in explicitly so that a shorter cell can be put in front and the other lengths move
    // up with their indices.
    source.lengths.assign(20, kCellLength);
    ZelkTableView* table = makeTable(source);
    table->setContentOffset(Vec2(0, -50), false);
    const std::map<unsigned, ZelkTableViewCell*> before = liveCells(table);
    ASSERT_FALSE(before.empty());

    // Source must describe the new list before the table is told, otherwise its callbacks would
    // answer with the old count and lengths.
    source.count = 21;
    source.lengths.insert(source.lengths.begin(), 60.0f);
    table->insertCellAtIndex(0);
    const std::map<unsigned, ZelkTableViewCell*> after = liveCells(table);
    for (const auto& [idx, cell] : before) {
        ASSERT_EQ(after.count(idx + 1), 1u);
        // Comparing pointers shows that cells are moved, not rebuilt. Old cell 2 becomes cell 3
        // and sits at 60 + 200 = 260, the sum of the three lengths now below it.
        EXPECT_EQ(after.at(idx + 1), cell);
        EXPECT_FLOAT_EQ(cell->getPosition().y, 60.0f + kCellLength * static_cast<float>(idx));
    }
    ASSERT_EQ(after.count(0), 1u);
    EXPECT_EQ(after.at(0)->getPosition(), Vec2::zero());
    EXPECT_FLOAT_EQ(table->getContentSize().height, 60.0f + 20 * kCellLength);

    // The next scroll pass agrees with the shifted cells: nothing made twice.
    table->setContentOffset(table->getContentOffset(), false);
    EXPECT_EQ(liveCells(table).size(), table->getLiveCellCount());
}

TEST_F(TableView, RemovingACellFreesItAndShiftsTheCellsAfterIt) {
    Source source(20);
    ZelkTableView* table = makeTable(source);
    // Offset 0 puts the window at 0 to 400, so cells 0 to 3 are live and there are cells on both
    // sides of the one removed.
    table->setContentOffset(Vec2(0, 0), false);
    const std::map<unsigned, ZelkTableViewCell*> before = liveCells(table);
    ASSERT_GE(before.size(), 4u);
    const size_t freeBefore = table->getFreeCellCount();

    source.count = 19;
    table->removeCellAtIndex(1);
    const std::map<unsigned, ZelkTableViewCell*> after = liveCells(table);
    EXPECT_EQ(after.at(0), before.at(0));
    EXPECT_EQ(after.at(1), before.at(2));
    EXPECT_EQ(after.at(2), before.at(3));
    EXPECT_FLOAT_EQ(before.at(2)->getPosition().y, kCellLength);
    // The removed cell can still be read because it went to the free list, which the next line
    // finds one longer.
    EXPECT_EQ(before.at(1)->getParent(), nullptr);
    EXPECT_EQ(table->getFreeCellCount(), freeBefore + 1);

    // Setting the unchanged offset makes the table go over its window again without moving, so the
    // shifted cells are checked against a fresh pass.
    table->setContentOffset(table->getContentOffset(), false);
    expectCellsMatchWindow(table, 19);
}

TEST_F(TableView, OutOfRangeIndicesAreIgnored) {
    Source source(5);
    ZelkTableView* table = makeTable(source);
    const size_t live = table->getLiveCellCount();
    // 5 is the nearest bad value, one past the last of five cells.
    for (unsigned idx : {5u, 99u, ZelkTableViewCell::kInvalidIndex}) {
        table->updateCellAtIndex(idx);
        table->insertCellAtIndex(idx);
        table->removeCellAtIndex(idx);
        table->scrollToIndex(idx);
    }
    EXPECT_EQ(table->getLiveCellCount(), live);
}

TEST_F(TableView, ScrollToIndexMovesAHorizontalListOnlyAsFarAsNeeded) {
    Source source(20);
    ZelkTableView* table = makeTable(source);
    table->setDirection(ZelkScrollView::kHorizontal);
    // The cells were laid out along y until now; the reload lays them out along x and brings the
    // offset to zero.
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2::zero());
    struct Case {
        float startX;
        unsigned idx;
        float expectedX;
    };
    const Case cases[] = {
        {0.0f, 1, 0.0f},        // fully visible: unchanged
        {-250.0f, 4, -250.0f},  // 400..500 lies inside 250..550
        {0.0f, 7, -500.0f},     // right edge brought to the view's right edge
        {-900.0f, 2, -200.0f},  // left edge brought to the view's left edge
        {-130.0f, 1, -100.0f},  // partly hidden on the left
    };
    // The view is 300 wide and shows -startX to -startX + 300. Cell 7 spans 700 to 800, so from 0
    // the offset becomes -(800 - 300) = -500. Cell 2 starts at 200, left of the window at 900 to
    // 1200, so the offset becomes -200.
    for (const Case& c : cases) {
        table->setContentOffset(Vec2(c.startX, 0), false);
        table->scrollToIndex(c.idx);
        EXPECT_EQ(table->getContentOffset().x, c.expectedX) << "cell " << c.idx << " from " << c.startX;
    }
}

TEST_F(TableView, TopDownFillPutsTheFirstCellAtTheTop) {
    Source source(10);
    ZelkTableView* table = makeTable(source);
    // No reload follows, so the setter itself has to lay the cells out again. Cell 0 then sits at
    // 1000 - 100 = 900 and cell 9 at 0, out of sight.
    table->setVerticalFillOrder(ZelkTableView::kFillTopDown);
    ZelkTableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getPosition().y, 10 * kCellLength - kCellLength);
    EXPECT_EQ(table->cellAtIndex(9), nullptr);
    EXPECT_LE(table->getLiveCellCount(), kCellsThatFit + 1);
}

TEST_F(TableView, TheTouchedCellIsTheOneUnderAFingerThatHasNotDragged) {
    Source source(50);
    ZelkTableView* table = makeTable(source);
    table->setContentOffset(Vec2(0, -1000), false);
    // The table sits at (20, 100); 150 points into the view is 1150 into the content: cell 11.
    const Vec2 onCell(120, 250);
    down(1, onCell);
    ASSERT_NE(table->getTouchedCell(), nullptr);
    EXPECT_EQ(table->getTouchedCell(), table->cellAtIndex(11));
    // Thirty points count as a drag, after which the finger no longer selects a cell.
    move(1, onCell + Vec2(0, 30));
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    up(1, onCell + Vec2(0, 30));

    down(2, onCell);
    EXPECT_NE(table->getTouchedCell(), nullptr);
    // A second finger also drops the touched cell, even though the first has not moved.
    down(3, onCell + Vec2(50, 0));
    EXPECT_EQ(table->getTouchedCell(), nullptr);
}
