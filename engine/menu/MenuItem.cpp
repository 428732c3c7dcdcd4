/*
 * Holds a menu item's handler and runs it on activation. The handler is either a target with a
 * member function or a function object; each setter clears the other kind, so the latest call
 * wins.
 */
#include "engine/menu/MenuItem.h"
#include "engine/base/RetainPtr.h"

#include "engine/scene/NodeCreate.h"

namespace glanport {

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    MenuItem* item = createInitialized<MenuItem>();
    item->setTarget(target, selector);
    return item;
}

MenuItem* MenuItem::create(Callback callback) {
    MenuItem* item = createInitialized<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

bool MenuItem::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    _target = target;
    _selector = selector;
    _callback = nullptr;
}

void MenuItem::setCallback(Callback callback) {
    _callback = std::move(callback);
    _target = nullptr;
    _selector = nullptr;
}

// A disabled item, or one with no handler, does nothing.
void MenuItem::activate() {
    if (!_enabled) {
        return;
    }
    // The handler may remove the menu and with it this item.
    const RetainPtr<MenuItem> keep(this);
    if (_callback) {
        _callback(this);
    } else if (_target && _selector) {
        (_target->*_selector)(this);
    }
}

}  // namespace glanport
