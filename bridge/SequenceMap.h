#pragma once

// Pending asynchronous questions to the host (message boxes, the parental gate), each under a sequence id
// that the host hands back with its answer. Ids come from a counter that is incremented before use, so the
// first id is 1 and 0 never names an entry. take() removes the entry its answer belongs to; removeCallbacks()
// is for a screen that leaves: its entries stay (their ids remain used) but their answers reach nobody.

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>

template <typename Handler, typename Value>
class SequenceMap {
public:
    struct Entry {
        Handler* handler = nullptr;
        Value value{};
    };

    int32_t add(Handler* handler, Value value) {
        // Wrapping to 1 keeps ids positive instead of overflowing after two billion questions.
        _lastId = _lastId == std::numeric_limits<int32_t>::max() ? 1 : _lastId + 1;
        _entries[_lastId] = Entry{handler, std::move(value)};
        return _lastId;
    }

    std::optional<Entry> take(int32_t id) {
        auto found = _entries.find(id);
        if (found == _entries.end()) {
            return std::nullopt;
        }
        Entry entry = std::move(found->second);
        _entries.erase(found);
        return entry;
    }

    // The entry without removing it, or null; valid until the map changes.
    const Entry* find(int32_t id) const {
        auto found = _entries.find(id);
        return found == _entries.end() ? nullptr : &found->second;
    }

    void removeCallbacks(Handler* handler) {
        for (auto& [id, entry] : _entries) {
            if (entry.handler == handler) {
                entry.handler = nullptr;
            }
        }
    }

    bool contains(int32_t id) const { return _entries.count(id) != 0; }
    size_t size() const { return _entries.size(); }
    int32_t lastId() const { return _lastId; }

private:
    int32_t _lastId = 0;
    std::map<int32_t, Entry> _entries;
};
