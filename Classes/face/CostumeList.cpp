/*
 * Makes twelve item nodes look like an endless row by moving them instead of creating more. The
 * scroll view's content offset is the only record of the position: each scroll callback reads it,
 * works out the number of the leftmost slot, and from that the costume and the x of the twelve
 * slots. The items are made once in initWithIndex and afterwards only moved or refreshed.
 */
#include "Classes/face/CostumeList.h"

#include <cmath>

#include "Classes/face/CostumeListItem.h"
#include "base/Log.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkScrollView.h"

using glanport::Node;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "CostumeList";
// The container's middle, where the strip opens, and the numbers of the re-laying that keep slot 0 between
// 159 points left of and 54 points right of the view's left edge.
constexpr float kMiddle = 512000.0f;
constexpr double kSlotCentring = 106.0;
constexpr int kSlotBase = 512052;
constexpr int kSlotNumberOffset = 2403;

}  // namespace

CostumeList* CostumeList::create(int firstIndex, const std::vector<glanport::Sprite*>& shadows) {
    auto* list = new CostumeList();
    if (!list->initWithIndex(firstIndex, shadows)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

// The strip is the scroll view's delegate; unhooking it keeps a view that something else still
// holds from calling a destroyed strip.
CostumeList::~CostumeList() {
    if (_scrollView != nullptr) {
        _scrollView->setDelegate(nullptr);
    }
}

// Costume 1 sits at the container's middle: firstIndex 1 gives -512000 and firstIndex 0 gives
// -511787. Negative indexes work too: -2 opens on costume 10.
float CostumeList::openingOffset(int firstIndex) {
    return -(kItemWidth * static_cast<float>(firstIndex - 1)) - kMiddle;
}

// Rounded down, so that an offset right of the container's start (a bounce) still finds its slot: the
// view's offsets are at most 0, where this is the plain integer division.
int CostumeList::firstSlotNumber(float offsetX) {
    return static_cast<int>(std::floor((kSlotCentring - static_cast<double>(offsetX)) / kItemWidth));
}

// For offset -511787 the slot number is floor(511893 / 213) = 2403, so slot 0 lands at 2403 * 213
// - 512052 + 512000 = 511787, exactly the view's left edge.
float CostumeList::slotX(float offsetX, int slot) {
    const int base = firstSlotNumber(offsetX) * static_cast<int>(kItemWidth) - kSlotBase;
    return static_cast<float>(base) + kMiddle + kItemWidth * static_cast<float>(slot);
}

// Slot number 2403 stands for costume 0. Below it the C++ remainder is negative, hence the added
// kItemCount: -2 % 12 is -2, which becomes 10.
int CostumeList::costumeInSlot(float offsetX, int slot) {
    return ((firstSlotNumber(offsetX) - kSlotNumberOffset + slot) % kItemCount + kItemCount) % kItemCount;
}

bool CostumeList::initWithIndex(int firstIndex, const std::vector<glanport::Sprite*>& shadows) {
    if (!Node::init()) {
        return false;
    }
    for (glanport::Sprite* shadow : shadows) {
        _shadows.emplace_back(shadow);
    }
    _itemCount = kItemCount;
    _firstIndex = firstIndex;

    Node* container = Node::create();
    container->setContentSize(glanport::Size(kContainerWidth, kViewHeight));
    container->setAnchorPoint(Vec2::zero());
    _scrollView = ZelkScrollView::create(glanport::Size(kViewWidth, kViewHeight), container);
    if (_scrollView == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no scroll view");
        return false;
    }
    _scrollView->ignoreAnchorPointForPosition(true);
    _scrollView->setDirection(ZelkScrollView::kHorizontal);
    _scrollView->setDelegate(this);
    addChild(_scrollView);

    for (int i = 0; i < _itemCount; ++i) {
        CostumeListItem* item = CostumeListItem::create(i);
        if (item == nullptr) {
            glanport::log(glanport::LogPriority::Error, kTag, "costume %d could not be made", i);
            return false;
        }
        container->addChild(item);
        _items.push_back(item);
    }
    _scrollView->setContentOffset(Vec2(openingOffset(firstIndex), 0), false);
    scrollViewDidScroll(_scrollView);
    return true;
}

void CostumeList::scrollViewDidScroll(ZelkScrollView* view) {
    // The size check ignores callbacks that come while initWithIndex is still adding items, when
    // indexing _items would run past its end.
    if (view == nullptr || _items.size() != static_cast<size_t>(_itemCount)) {
        return;
    }
    const float x = view->getContentOffset().x;
    // Twelve consecutive slots give twelve different costumes, so each item is placed exactly
    // once, and the row of 12 * 213 = 2556 points is wider than the view.
    for (int slot = 0; slot < _itemCount; ++slot) {
        _items[static_cast<size_t>(costumeInSlot(x, slot))]->setPosition(slotX(x, slot), 0);
    }
}

CostumeListItem* CostumeList::getItem(int costume) const {
    for (CostumeListItem* item : _items) {
        if (item->getIndex() == costume) {
            return item;
        }
    }
    return nullptr;
}

void CostumeList::listSelected(int index) {
    for (CostumeListItem* item : _items) {
        item->refreshLayout(item->getIndex() == index);
    }
}

void CostumeList::faceChanged() {
    for (CostumeListItem* item : _items) {
        item->refreshFace();
    }
}
