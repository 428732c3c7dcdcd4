#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace glanport {

// Something a menu can activate. The callback gets the item as sender: either a target's member
// function (SEL_MenuHandler) or a function object.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    static MenuItem* create(Callback callback);

    bool init() override;
    // The target is not retained: it is the scene or layer that owns the menu.
    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(Callback callback);

    // Calls the callback, only while enabled.
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // The item's area in its parent's space, for hit tests.
    Rect rect() const { return getBoundingBox(); }

private:
    Ref* _target = nullptr;
    SEL_MenuHandler _selector = nullptr;
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

}  // namespace glanport
