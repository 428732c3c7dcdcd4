#pragma once

namespace glanport {

class Node;

// Intrusive reference count. A new object starts with one reference owned by whoever created it;
// create() functions hand that reference to the autorelease pool, which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Queues one release for the end of the current frame; returns this for chaining.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

    // Objects constructed and not yet destroyed, on every thread: a leak shows as a count that does not
    // come back to where it was once the same screen is shown again.
    static long getLiveCount();

protected:
    Ref();

private:
    unsigned int _referenceCount = 1;
};

// Member-function callbacks in the engine's classic selector style.
using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncO = void (Ref::*)(Ref*);
using SEL_MenuHandler = void (Ref::*)(Ref*);

}  // namespace glanport

#define schedule_selector(_SELECTOR) static_cast<glanport::SEL_SCHEDULE>(&_SELECTOR)
#define callfunc_selector(_SELECTOR) static_cast<glanport::SEL_CallFunc>(&_SELECTOR)
#define callfuncN_selector(_SELECTOR) static_cast<glanport::SEL_CallFuncN>(&_SELECTOR)
#define callfuncO_selector(_SELECTOR) static_cast<glanport::SEL_CallFuncO>(&_SELECTOR)
#define menu_selector(_SELECTOR) static_cast<glanport::SEL_MenuHandler>(&_SELECTOR)
