/*
 * Turns one finger's touch into the selection and activation of a menu item. touchBegan starts
 * tracking and selects, touchMoved shifts the selection, and touchEnded or touchCancelled clears
 * both. Since _selectedItem is a plain pointer to a child, removing that child or leaving the
 * scene clears it too.
 */
#include "engine/menu/Menu.h"

#include "engine/menu/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

Menu* Menu::create() {
    return createInitialized<Menu>();
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Menu* menu = create();
    for (MenuItem* item : items) {
        if (item) {
            menu->addChild(item);
        }
    }
    return menu;
}

bool Menu::init() {
    if (!Layer::init()) {
        return false;
    }
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// A hidden ancestor hides the menu although the menu's own flag is still set, so the whole parent
// chain is checked.
bool Menu::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // rect() is in the item's parent space, which is this menu's space, so the touch is converted
    // to match.
    const Vec2 local = convertTouchToNodeSpace(touch);
    const RefVector<Node*>& children = getChildren();
    // The item drawn on top wins where items overlap.
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children.at(i));
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

// Returning early on an unchanged item keeps selected() and unselected() paired, one call per
// change, however often the finger moves.
void Menu::select(MenuItem* item) {
    if (item == _selectedItem) {
        return;
    }
    if (_selectedItem) {
        _selectedItem->unselected();
    }
    _selectedItem = item;
    if (_selectedItem) {
        _selectedItem->selected();
    }
}

bool Menu::touchBegan(Touch* touch, Event*) {
    // While one finger is tracked, a second one is refused.
    if (_tracking || !_enabled || !isShownOnScreen()) {
        return false;
    }
    MenuItem* item = itemForTouch(touch);
    if (!item) {
        return false;
    }
    _tracking = true;
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch, Event*) {
    if (_tracking) {
        select(itemForTouch(touch));
    }
}

void Menu::touchEnded(Touch*, Event*) {
    if (!_tracking) {
        return;
    }
    // All touch state is cleared before activate(), because the handler may remove this menu; no
    // member is used afterwards.
    _tracking = false;
    MenuItem* item = _selectedItem;
    select(nullptr);
    if (item) {
        item->activate();
    }
}

void Menu::touchCancelled(Touch*, Event*) {
    _tracking = false;
    select(nullptr);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Tracking goes on, so the same finger can still slide onto another item.
    if (child && child == _selectedItem) {
        _selectedItem->unselected();
        _selectedItem = nullptr;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    select(nullptr);
    _tracking = false;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit() {
    _tracking = false;
    select(nullptr);
    Layer::onExit();
}

}  // namespace glanport
