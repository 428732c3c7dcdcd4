#pragma once

#include <GLES2/gl2.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/renderer/Mat4.h"

namespace glanport {

class GLStateCache;

// A linked vertex + fragment shader pair with the engine's fixed attribute slots and uniforms.
// It keeps its sources so that it can be rebuilt in a new context after the old one was lost.
class GLProgram : public Ref {
public:
    // Attribute slots are bound before linking so that every program reads the quad vertices alike.
    static constexpr GLuint kAttributePosition = 0;
    static constexpr GLuint kAttributeTexCoord = 1;
    static constexpr GLuint kAttributeColor = 2;
    static constexpr const char* kUniformMVPMatrix = "u_MVPMatrix";
    static constexpr const char* kUniformTexture = "u_texture";
    static constexpr const char* kUniformAlphaThreshold = "u_alphaThreshold";

    // Null (with the GL info log in the log) when the sources do not compile or link.
    static GLProgram* create(GLStateCache& stateCache, const std::string& label,
                             const std::string& vertexSource, const std::string& fragmentSource);
    ~GLProgram() override;

    // Compiles and links again from the kept sources, in the current context.
    bool reload();
    bool isValid() const { return _program != 0; }
    GLuint getName() const { return _program; }
    const std::string& getLabel() const { return _label; }

    // Makes this the current program; the setters below need that.
    void use();
    void setMVPMatrix(const Mat4& matrix);
    // Only the alpha-test program has this uniform; for the others it does nothing.
    void setAlphaThreshold(float threshold);
    bool hasAlphaThreshold() const { return _alphaThresholdLocation >= 0; }

private:
    GLProgram(GLStateCache& stateCache, std::string label, std::string vertexSource,
              std::string fragmentSource);
    bool build();
    GLuint compile(GLenum type, const std::string& source);
    void releaseGLObject();

    GLStateCache& _stateCache;
    std::string _label;
    std::string _vertexSource;
    std::string _fragmentSource;
    GLuint _program = 0;
    unsigned _contextGeneration = 0;
    GLint _mvpLocation = -1;
    GLint _alphaThresholdLocation = -1;
    // Uniform values live in the program object, so they are cached per program and forgotten with it.
    Mat4 _lastMVP;
    bool _mvpKnown = false;
    float _lastAlphaThreshold = 0.0f;
    bool _alphaThresholdKnown = false;
};

}  // namespace glanport
