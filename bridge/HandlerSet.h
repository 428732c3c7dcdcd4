#pragma once

// A set of listeners of one kind (messages from the host, account results). A handler added twice is held
// once, and handlers are told in the set's order. Delivery walks a snapshot, so a handler may add or remove
// handlers (itself included) while it is being told: a handler removed during delivery is not told
// afterwards, one added during delivery is first told with the next message.

#include <algorithm>
#include <set>
#include <vector>

template <typename Handler>
class HandlerSet {
public:
    void add(Handler* handler) {
        if (handler) {
            _handlers.insert(handler);
        }
    }
    void remove(Handler* handler) { _handlers.erase(handler); }
    bool contains(Handler* handler) const { return _handlers.count(handler) != 0; }
    size_t size() const { return _handlers.size(); }
    bool empty() const { return _handlers.empty(); }

    template <typename Deliver>
    void forEach(Deliver&& deliver) {
        const std::vector<Handler*> snapshot(_handlers.begin(), _handlers.end());
        for (Handler* handler : snapshot) {
            if (contains(handler)) {
                deliver(handler);
            }
        }
    }

private:
    std::set<Handler*> _handlers;
};
