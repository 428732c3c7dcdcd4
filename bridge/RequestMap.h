#pragma once

// Pending requests under an id the caller chose (runtime permissions). The whole request record is kept and
// handed back when the answer arrives; Record must have a member `handler` (a pointer), which
// removeCallbacks() nulls for a screen that leaves, so the answer to its request reaches nobody. A new
// request under an id that is still pending replaces the old one.

#include <map>
#include <optional>
#include <utility>

template <typename Id, typename Record>
class RequestMap {
public:
    void add(Id id, Record record) { _entries[id] = std::move(record); }

    std::optional<Record> take(Id id) {
        auto found = _entries.find(id);
        if (found == _entries.end()) {
            return std::nullopt;
        }
        Record record = std::move(found->second);
        _entries.erase(found);
        return record;
    }

    template <typename Handler>
    void removeCallbacks(Handler* handler) {
        for (auto& [id, record] : _entries) {
            if (record.handler == handler) {
                record.handler = nullptr;
            }
        }
    }

    bool contains(Id id) const { return _entries.count(id) != 0; }
    size_t size() const { return _entries.size(); }

private:
    std::map<Id, Record> _entries;
};
