/*
 * Keeps a flat list of observers and delivers a post by walking a copy of it, filtering by name
 * and sender. Every removal goes through removeMatching, which both drops observers from the list
 * and flags them, so a post already under way sees the change. Nothing here locks.
 */
#include "engine/base/NotificationCenter.h"
#include "engine/base/RetainPtr.h"

#include <algorithm>

#include "base/Log.h"

namespace glanport {

namespace {
constexpr const char* kLogTag = "NotificationCenter";
}  // namespace

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* sender) {
    if (!target || !selector) {
        log(LogPriority::Warn, kLogTag, "addObserver \"%s\": null target or selector ignored", name.c_str());
        return;
    }
    // Selector and sender are not compared: registering the same target and name with another
    // selector keeps the first registration unchanged.
    if (isObserved(target, name)) {
        log(LogPriority::Debug, kLogTag, "addObserver \"%s\": target %p already observes it", name.c_str(),
            static_cast<void*>(target));
        return;
    }
    _observers.push_back(std::make_shared<Observer>(Observer{target, selector, name, sender}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    removeMatching([target, &name](const Observer& o) { return o.target == target && o.name == name; });
}

int NotificationCenter::removeAllObservers(Ref* target) {
    return removeMatching([target](const Observer& o) { return o.target == target; });
}

bool NotificationCenter::isObserved(Ref* target, const std::string& name) const {
    return std::any_of(_observers.begin(), _observers.end(),
                       [target, &name](const auto& o) { return o->target == target && o->name == name; });
}

void NotificationCenter::postNotification(const std::string& name) {
    postNotification(name, nullptr);
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Copies the shared pointers, not the observers, so the `removed` flag set during a call is
    // visible here and a removed observer stays allocated until the post ends.
    const auto snapshot = _observers;
    for (const auto& observer : snapshot) {
        if (observer->removed || observer->name != name) {
            continue;
        }
        // A null sender accepts any object; a set one must be the same pointer, so a post without
        // an object never reaches it.
        if (observer->sender && observer->sender != object) {
            continue;
        }
        // Held for the call: an observer that removes itself may drop the last reference to its own target.
        const RetainPtr<Ref> target(observer->target);
        (target.get()->*(observer->selector))(object);
    }
}

void NotificationCenter::resetForTests() {
    removeMatching([](const Observer&) { return true; });
}

int NotificationCenter::removeMatching(const std::function<bool(const Observer&)>& predicate) {
    int count = 0;
    // remove_if keeps the remaining observers in registration order and only moves them forward;
    // the erase below shortens the list.
    auto kept = std::remove_if(_observers.begin(), _observers.end(), [&](const std::shared_ptr<Observer>& o) {
        if (!predicate(*o)) {
            return false;
        }
        // A post in progress still holds this observer in its snapshot; the flag tells it to skip.
        o->removed = true;
        ++count;
        return true;
    });
    _observers.erase(kept, _observers.end());
    return count;
}

}  // namespace glanport
