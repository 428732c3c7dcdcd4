#pragma once

#include <initializer_list>

#include "engine/scene/Layer.h"

namespace glanport {

class MenuItem;

// A layer of menu items that takes touches ahead of ordinary layers. A finger that goes down on an
// enabled, visible item selects it; moving selects the item under the finger (or none); lifting over the
// selected item activates it. The menu claims only fingers that start on an item.
class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);

    bool init() override;

    // Only menu items are hit-tested; other children are drawn but never touched.
    bool touchBegan(Touch* touch, Event* event) override;
    void touchMoved(Touch* touch, Event* event) override;
    void touchEnded(Touch* touch, Event* event) override;
    void touchCancelled(Touch* touch, Event* event) override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

    void onExit() override;
    // Forgets the selection when the selected item goes, so no finger reaches a removed item.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

private:
    MenuItem* itemForTouch(Touch* touch) const;
    bool isShownOnScreen() const;
    void select(MenuItem* item);

    bool _enabled = true;
    MenuItem* _selectedItem = nullptr;  // one of the children
    bool _tracking = false;
};

}  // namespace glanport
