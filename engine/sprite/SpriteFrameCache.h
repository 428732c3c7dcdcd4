#pragma once

#include <map>
#include <string>

#include "engine/sprite/SpriteFrame.h"

namespace glanport {

// Sprite frames by name. The cache holds one reference on each frame; a frame nobody else holds is
// "unused", and dropping it lets its texture become unused in turn.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // A frame already under the name is replaced. Null frames and empty names are refused (logged).
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;

    std::map<std::string, SpriteFrame*> _frames;
};

}  // namespace glanport
