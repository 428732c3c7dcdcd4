#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace glanport {

// Application-wide named notifications ("the app went to the background").
//
// Observers are called in order of registration. Targets are not retained: an observer removes itself
// (usually when its scene exits) before it goes away. A post works on a snapshot, so observers may add and
// remove observers from inside their call: a removed observer is not called again, not even later in the
// same post, and an added one is first called by the next post.
class NotificationCenter {
public:
    static NotificationCenter* getInstance();

    // `sender` filters: when not null, only posts carrying that very object reach this observer.
    // A second registration for the same target and name is ignored.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* sender);
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many registrations were removed.
    int removeAllObservers(Ref* target);
    bool isObserved(Ref* target, const std::string& name) const;
    size_t getObserverCount() const { return _observers.size(); }

    void postNotification(const std::string& name);
    // Observers receive `object` as their argument.
    void postNotification(const std::string& name, Ref* object);

    // Forgets every observer, so each test starts from an empty centre.
    void resetForTests();

private:
    struct Observer {
        Ref* target;
        SEL_CallFuncO selector;
        std::string name;
        Ref* sender;
        bool removed = false;
    };

    NotificationCenter() = default;
    int removeMatching(const std::function<bool(const Observer&)>& predicate);

    std::vector<std::shared_ptr<Observer>> _observers;
};

}  // namespace glanport
