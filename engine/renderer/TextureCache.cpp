/*
 * Shares textures by full path, so that asking twice for the same file decodes and uploads it
 * once. The map holds one reference on each texture; the remove functions give it back, and a
 * texture still retained elsewhere lives on outside the cache. addResourceImage() needs a path
 * resolver to be set before it can turn a name into a path and scale factor.
 */
#include "engine/renderer/TextureCache.h"

#include "base/Log.h"
#include "engine/renderer/GLStateCache.h"

namespace glanport {

TextureCache::~TextureCache() {
    removeAllTextures();
}

// The path alone is the key: on a hit the scale factor and premultiplied arguments are not looked
// at, and the texture keeps those of its first load.
Texture2D* TextureCache::addImage(const std::string& fullPath, float scaleFactor, bool premultiplied) {
    if (Texture2D* cached = getTextureForKey(fullPath)) {
        return cached;
    }
    Texture2D* texture = Texture2D::createWithFile(_stateCache, fullPath, scaleFactor, premultiplied);
    if (!texture) {
        log(LogPriority::Error, "Texture", "TextureCache: cannot load '%s'", fullPath.c_str());
        return nullptr;
    }
    // The cache's own reference, since createWithFile() returns an autoreleased texture.
    texture->retain();
    _textures[fullPath] = texture;
    return texture;
}

Texture2D* TextureCache::addResourceImage(const std::string& name, bool premultiplied) {
    std::string fullPath;
    float scaleFactor = 1.0f;
    if (!_resolver || !_resolver(name, fullPath, scaleFactor)) {
        log(LogPriority::Error, "Texture", "TextureCache: '%s' %s", name.c_str(),
            _resolver ? "was not found" : "cannot be resolved without a path resolver");
        return nullptr;
    }
    return addImage(fullPath, scaleFactor, premultiplied);
}

Texture2D* TextureCache::getTextureForKey(const std::string& fullPath) const {
    auto it = _textures.find(fullPath);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& fullPath) {
    auto it = _textures.find(fullPath);
    if (it == _textures.end()) {
        return;
    }
    Texture2D* texture = it->second;
    _textures.erase(it);
    texture->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference, so nobody else is using the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> old;
    // Emptying the map before releasing means that no lookup can meet a texture that is already
    // gone.
    old.swap(_textures);
    for (auto& entry : old) {
        entry.second->release();
    }
}

std::vector<std::string> TextureCache::getCachedPaths() const {
    std::vector<std::string> paths;
    paths.reserve(_textures.size());
    for (const auto& entry : _textures) {
        paths.push_back(entry.first);
    }
    return paths;
}

size_t TextureCache::getCachedTextureBytes() const {
    size_t bytes = 0;
    for (const auto& entry : _textures) {
        // A texture whose reload failed keeps its pixel size but has no GL storage, so it must not
        // be counted.
        if (entry.second->getName() == 0) {
            continue;
        }
        bytes += static_cast<size_t>(entry.second->getPixelsWide()) *
                 static_cast<size_t>(entry.second->getPixelsHigh()) * 4u;
    }
    return bytes;
}

// Unlike getCachedTextureBytes(), this counter also covers textures outside the cache, such as
// blank ones, as long as they use the same state cache.
size_t TextureCache::getTextureBytes() const {
    return _stateCache.getTextureBytes().getBytes();
}

size_t TextureCache::getPeakTextureBytes() const {
    return _stateCache.getTextureBytes().getPeakBytes();
}

void TextureCache::resetPeakTextureBytes() {
    _stateCache.getTextureBytes().resetPeak();
}

bool TextureCache::reloadAllTextures() {
    bool allReloaded = true;
    for (auto& entry : _textures) {
        // reload() stands left of && so that one failure does not stop the remaining textures from
        // being rebuilt.
        allReloaded = entry.second->reload() && allReloaded;
    }
    return allReloaded;
}

}  // namespace glanport
