/*
 * Shares sprite frames by name across the process, with manual reference counts: storing a frame
 * retains it once, and taking it out of the map releases it once. Lookups return the bare pointer
 * without retaining it.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include "base/Log.h"

namespace glanport {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        log(LogPriority::Error, "SpriteFrameCache", "addSpriteFrame: a frame needs a frame and a name");
        return;
    }
    // Retained before the old entry goes: if the same frame is added again under its name, the
    // removal could otherwise drop its last reference.
    frame->retain();
    removeSpriteFrameByName(name);
    _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        return;
    }
    it->second->release();
    _frames.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of 1 is the map's own reference.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeAllSpriteFrames() {
    for (auto& entry : _frames) {
        entry.second->release();
    }
    _frames.clear();
}

}  // namespace glanport
