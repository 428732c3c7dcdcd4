#pragma once

#include <map>
#include <string>

#include "engine/renderer/GLProgram.h"

namespace glanport {

class GLStateCache;

// The engine's programs by name: the three built-in ones and any a caller adds.
class GLProgramCache {
public:
    // Straight texture times premultiplied vertex colour: sprites, labels, render textures.
    static constexpr const char* kTexturedColor = "textured_color";
    // Vertex colour only: colour layers and solid shapes.
    static constexpr const char* kColor = "color";
    // As textured colour, but fragments whose texel alpha is at or below u_alphaThreshold are discarded,
    // so that only the opaque part of a picture marks the stencil.
    static constexpr const char* kTexturedColorAlphaTest = "textured_color_alpha_test";

    explicit GLProgramCache(GLStateCache& stateCache) : _stateCache(stateCache) {}
    ~GLProgramCache();
    GLProgramCache(const GLProgramCache&) = delete;
    GLProgramCache& operator=(const GLProgramCache&) = delete;

    // Builds the built-in programs; false (logged) when any fails, the others are still usable.
    bool loadDefaultPrograms();
    // Null when no program has that name.
    GLProgram* getProgram(const std::string& key) const;
    // Holds a reference; a program already under the key is released.
    void addProgram(const std::string& key, GLProgram* program);
    // Rebuilds every program in the current context; false when any could not be rebuilt.
    bool reloadAll();

private:
    GLStateCache& _stateCache;
    std::map<std::string, GLProgram*> _programs;
};

}  // namespace glanport
