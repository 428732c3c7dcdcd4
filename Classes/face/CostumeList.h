#pragma once

#include <vector>

#include "engine/base/RetainPtr.h"
#include "engine/scene/Node.h"
#include "framework/ZelkScrollViewDelegate.h"

class CostumeListItem;
class ZelkScrollView;

namespace glanport {
class Sprite;
}

// The endless strip of the twelve costumes at the bottom of face select. The scroll view's container is
// very wide and opens in its middle; after every scroll the twelve items are laid out again around the
// visible part, so the costumes repeat in index order however far the child scrolls either way.
class CostumeList : public glanport::Node, public ZelkScrollViewDelegate {
public:
    static constexpr int kItemCount = 12;
    static constexpr float kItemWidth = 213.0f;
    static constexpr float kViewWidth = 1024.0f;
    static constexpr float kViewHeight = 410.0f;
    static constexpr float kContainerWidth = 1024000.0f;

    // `firstIndex` is the costume in the first visible slot (the selected one less two puts the selected one
    // in the middle of the five visible slots); the shadows are the scene's, kept but not drawn here.
    // Null when the strip cannot be made.
    static CostumeList* create(int firstIndex, const std::vector<glanport::Sprite*>& shadows);
    virtual bool initWithIndex(int firstIndex, const std::vector<glanport::Sprite*>& shadows);
    ~CostumeList() override;

    void listSelected(int index);
    void faceChanged();
    void scrollViewDidScroll(ZelkScrollView* view) override;

    // The content offset at which the first visible slot shows the costume.
    static float openingOffset(int firstIndex);
    // The slot a costume lands in for a content offset: its x in the container, and which costume a slot
    // shows.
    static int firstSlotNumber(float offsetX);
    static float slotX(float offsetX, int slot);
    static int costumeInSlot(float offsetX, int slot);

    ZelkScrollView* getScrollView() const { return _scrollView; }
    int getFirstIndex() const { return _firstIndex; }
    const std::vector<CostumeListItem*>& getItems() const { return _items; }
    CostumeListItem* getItem(int costume) const;

private:
    CostumeList() = default;

    std::vector<glanport::RetainPtr<glanport::Sprite>> _shadows;
    int _itemCount = kItemCount;
    int _firstIndex = 0;
    ZelkScrollView* _scrollView = nullptr;  // child
    std::vector<CostumeListItem*> _items;   // children of the container, in costume-index order
};
