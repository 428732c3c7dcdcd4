/*
 * Holds the GLSL text of the built-in programs and a map from key to program that owns one
 * reference per entry. loadDefaultPrograms builds the table through GLProgram::create and stores
 * the results with addProgram, which is open to callers' own programs too. reloadAll rebuilds the
 * programs in place, so pointers handed out by getProgram stay good across a context loss.
 */
#include "engine/renderer/GLProgramCache.h"

#include "base/Log.h"

namespace glanport {

namespace {

// Attribute and uniform names must match the ones GLProgram binds and looks up. A renamed
// attribute would get a slot picked by the linker, and a renamed uniform would never be set.
const char* const kTexturedVertexShader = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kTexturedFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const kColorVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

const char* const kColorFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// The test looks at the picture's own alpha, not the vertex colour's: a mask's shape must not change
// while its node fades.
const char* const kAlphaTestFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    if (texel.a <= u_alphaThreshold) {
        discard;
    }
    gl_FragColor = v_color * texel;
}
)";

// The key serves both as the map key and as the label in log messages.
struct BuiltInProgram {
    const char* key;
    const char* vertexSource;
    const char* fragmentSource;
};

const BuiltInProgram kBuiltInPrograms[] = {
    {GLProgramCache::kTexturedColor, kTexturedVertexShader, kTexturedFragmentShader},
    {GLProgramCache::kColor, kColorVertexShader, kColorFragmentShader},
    {GLProgramCache::kTexturedColorAlphaTest, kTexturedVertexShader, kAlphaTestFragmentShader},
};

}  // namespace

// Gives back the references taken in addProgram. A program that dies here deletes itself through
// the state cache, so that cache must outlive this one.
GLProgramCache::~GLProgramCache() {
    for (auto& entry : _programs) {
        entry.second->release();
    }
}

bool GLProgramCache::loadDefaultPrograms() {
    bool allBuilt = true;
    for (const BuiltInProgram& builtIn : kBuiltInPrograms) {
        GLProgram* program =
            GLProgram::create(_stateCache, builtIn.key, builtIn.vertexSource, builtIn.fragmentSource);
        if (!program) {
            allBuilt = false;
            continue;
        }
        addProgram(builtIn.key, program);
    }
    return allBuilt;
}

GLProgram* GLProgramCache::getProgram(const std::string& key) const {
    // find is used because operator[] would insert a null entry, which reloadAll would then
    // dereference.
    auto it = _programs.find(key);
    return it == _programs.end() ? nullptr : it->second;
}

void GLProgramCache::addProgram(const std::string& key, GLProgram* program) {
    if (!program) {
        log(LogPriority::Warn, "GL", "GLProgramCache: null program for '%s' ignored", key.c_str());
        return;
    }
    // Retained before the old entry is released, so adding the same program again under its key
    // cannot destroy it in between.
    program->retain();
    GLProgram*& slot = _programs[key];
    if (slot) {
        slot->release();
    }
    slot = program;
}

bool GLProgramCache::reloadAll() {
    bool allRebuilt = true;
    for (auto& entry : _programs) {
        // reload stands left of && so that it runs for each entry; the other way round, the first
        // failure would leave the rest unbuilt.
        allRebuilt = entry.second->reload() && allRebuilt;
    }
    return allRebuilt;
}

}  // namespace glanport
