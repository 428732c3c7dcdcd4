#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace glanport {

class Action;

// Turns the names a layout carries into code: menu-item and control selectors into member functions of
// `target`, callback keyframes into actions that run when a timeline reaches them. `target` is the owner
// the layout was read for or the document's root node, as the document says.
class SelectorResolver {
public:
    virtual ~SelectorResolver() = default;
    virtual SEL_MenuHandler onResolveMenuItemSelector(Ref* target, const std::string& selectorName) = 0;
    virtual SEL_MenuHandler onResolveControlSelector(Ref* /*target*/, const std::string& /*selectorName*/) {
        return nullptr;
    }
    // A fresh action, run each time the timeline reaches the keyframe; it must take a finite time
    // (usually an instant call). Null when the name means nothing to the resolver.
    virtual Action* onResolveCallbackKeyframe(Ref* /*target*/, const std::string& /*callbackName*/) {
        return nullptr;
    }
};

}  // namespace glanport
