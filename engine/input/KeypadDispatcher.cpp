#include "engine/input/KeypadDispatcher.h"
#include "engine/base/RetainPtr.h"

#include <algorithm>

#include "base/Log.h"

namespace glanport {

namespace {
constexpr const char* kLogTag = "KeypadDispatcher";
}  // namespace

KeypadDispatcher* KeypadDispatcher::create() {
    auto* dispatcher = new KeypadDispatcher();
    dispatcher->autorelease();
    return dispatcher;
}

KeypadDispatcher::~KeypadDispatcher() {
    removeAllDelegates();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) {
        log(LogPriority::Warn, kLogTag, "addDelegate: null delegate ignored");
        return;
    }
    if (findEntry(delegate) != _entries.end()) {
        log(LogPriority::Warn, kLogTag, "addDelegate: delegate %p is already registered",
            static_cast<void*>(delegate));
        return;
    }
    Ref* ref = dynamic_cast<Ref*>(delegate);
    if (ref) {
        ref->retain();
    }
    _entries.push_back({delegate, ref});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    auto it = findEntry(delegate);
    if (it == _entries.end()) {
        return;  // layers unregister on every exit, registered or not
    }
    Entry removed = *it;
    _entries.erase(it);
    // Released after the erase: the delegate's destructor may call back into this dispatcher.
    releaseEntries({removed});
}

void KeypadDispatcher::removeAllDelegates() {
    std::vector<Entry> old;
    old.swap(_entries);
    releaseEntries(std::move(old));
}

bool KeypadDispatcher::isDelegateRegistered(KeypadDelegate* delegate) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [delegate](const Entry& entry) { return entry.delegate == delegate; });
}

bool KeypadDispatcher::dispatchKeypadMSG(KeypadMSGType type) {
    if (_entries.empty()) {
        return false;
    }
    // Copied out and retained: the delegate commonly removes itself (a popup closing, a scene popping),
    // and popping the last scene may drop the director's hold on this dispatcher.
    const Entry top = _entries.back();
    const RetainPtr<KeypadDispatcher> keepDispatcher(this);
    const RetainPtr<Ref> keepDelegate(top.ref);
    switch (type) {
        case KeypadMSGType::BackClicked:
            top.delegate->keyBackClicked();
            break;
        case KeypadMSGType::MenuClicked:
            top.delegate->keyMenuClicked();
            break;
    }
    return true;
}

std::vector<KeypadDispatcher::Entry>::iterator KeypadDispatcher::findEntry(KeypadDelegate* delegate) {
    return std::find_if(_entries.begin(), _entries.end(),
                        [delegate](const Entry& entry) { return entry.delegate == delegate; });
}

void KeypadDispatcher::releaseEntries(std::vector<Entry> entries) {
    for (const Entry& entry : entries) {
        if (entry.ref) {
            entry.ref->release();
        }
    }
}

}  // namespace glanport
