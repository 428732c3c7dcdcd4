#pragma once

// Listeners grouped by an integer tag, plus the tag each URL was started under (downloads). A host report
// names only the URL; the URL's tag picks the listeners. A URL never recorded has tag 0. Each {tag, handler}
// pair is held once, in registration order. Delivery walks a snapshot and skips pairs removed meanwhile, so a
// listener may unregister itself or others while being told.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

template <typename Handler>
class TagList {
public:
    struct Entry {
        int tag = 0;
        Handler* handler = nullptr;

        bool operator==(const Entry& other) const { return tag == other.tag && handler == other.handler; }
    };

    void addHandler(Handler* handler, int tag) {
        const Entry entry{tag, handler};
        if (std::find(_entries.begin(), _entries.end(), entry) == _entries.end()) {
            _entries.push_back(entry);
        }
    }
    void removeHandler(Handler* handler, int tag) {
        const Entry entry{tag, handler};
        _entries.erase(std::remove(_entries.begin(), _entries.end(), entry), _entries.end());
    }
    const std::vector<Entry>& entries() const { return _entries; }

    template <typename Deliver>
    void forEachHandlerOf(int tag, Deliver&& deliver) {
        const std::vector<Entry> snapshot = _entries;
        for (const Entry& entry : snapshot) {
            if (entry.tag == tag && entry.handler && isRegistered(entry)) {
                deliver(entry.handler);
            }
        }
    }

    void recordUrl(const std::string& url, int tag) { _urlTags[url] = tag; }
    int tagOfUrl(const std::string& url) const {
        auto found = _urlTags.find(url);
        return found == _urlTags.end() ? 0 : found->second;
    }
    void forgetUrl(const std::string& url) { _urlTags.erase(url); }
    std::vector<std::string> urlsWithTag(int tag) const {
        std::vector<std::string> urls;
        for (const auto& [url, urlTag] : _urlTags) {
            if (urlTag == tag) {
                urls.push_back(url);
            }
        }
        return urls;
    }

private:
    bool isRegistered(const Entry& entry) const {
        return std::find(_entries.begin(), _entries.end(), entry) != _entries.end();
    }

    std::vector<Entry> _entries;
    std::map<std::string, int> _urlTags;
};
