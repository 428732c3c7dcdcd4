#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/renderer/Texture2D.h"

namespace glanport {

class GLStateCache;

// Textures by resolved file path, so that every sprite showing one picture shares one GL texture.
// The cache holds one reference on each texture; a texture nobody else holds is "unused".
class TextureCache {
public:
    // Turns a resource-relative name into an absolute path and the scale factor of the directory it
    // was found in; false when there is no such file.
    using PathResolver =
        std::function<bool(const std::string& name, std::string& fullPath, float& scaleFactor)>;

    explicit TextureCache(GLStateCache& stateCache) : _stateCache(stateCache) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture for the path, loading it on first use; null (logged) when it cannot be loaded.
    // The first load decides the scale factor and premultiplication for everyone who asks later.
    Texture2D* addImage(const std::string& fullPath, float scaleFactor, bool premultiplied = true);
    // Resolves the name first; null (logged) without a resolver or when nothing resolves.
    Texture2D* addResourceImage(const std::string& name, bool premultiplied = true);
    void setPathResolver(PathResolver resolver) { _resolver = std::move(resolver); }

    Texture2D* getTextureForKey(const std::string& fullPath) const;
    void removeTextureForKey(const std::string& fullPath);
    // Drops every texture only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // After a context loss; false when any texture could not be rebuilt (those stay empty).
    bool reloadAllTextures();
    size_t getTextureCount() const { return _textures.size(); }
    // The resolved paths of the cached textures, in order.
    std::vector<std::string> getCachedPaths() const;
    // Pixel bytes of the textures this cache holds.
    size_t getCachedTextureBytes() const;
    // Pixel bytes of every texture of this context, cached or not (render targets, labels), now and at most
    // since the last reset: what the GL driver must hold for the engine's textures.
    size_t getTextureBytes() const;
    size_t getPeakTextureBytes() const;
    void resetPeakTextureBytes();

private:
    GLStateCache& _stateCache;
    PathResolver _resolver;
    std::map<std::string, Texture2D*> _textures;
};

}  // namespace glanport
