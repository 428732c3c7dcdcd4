/*
 * Builds one GLSL program and sets its uniforms, skipping uploads of values the program already
 * has. create and reload both go through build, which needs a current context and records that
 * context's generation; releaseGLObject compares the number before it deletes anything. Binding
 * and deletion go through the shared state cache, so its record of the current program stays
 * right.
 */
#include "engine/renderer/GLProgram.h"

#include <vector>

#include "base/Log.h"
#include "engine/renderer/GLStateCache.h"

namespace glanport {

namespace {

const char* const kTag = "GL";

template <class GetLength, class GetLog>
std::string infoLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminating zero, so 1 means an empty log.
    if (length <= 1) {
        return "(no info log)";
    }
    std::vector<GLchar> text(static_cast<size_t>(length));
    getLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

}  // namespace

GLProgram* GLProgram::create(GLStateCache& stateCache, const std::string& label,
                             const std::string& vertexSource, const std::string& fragmentSource) {
    auto* program = new GLProgram(stateCache, label, vertexSource, fragmentSource);
    if (!program->build()) {
        program->release();
        return nullptr;
    }
    // The caller gets an autoreleased program and must retain it to keep it, as
    // GLProgramCache::addProgram does.
    program->autorelease();
    return program;
}

GLProgram::GLProgram(GLStateCache& stateCache, std::string label, std::string vertexSource,
                     std::string fragmentSource)
    : _stateCache(stateCache),
      _label(std::move(label)),
      _vertexSource(std::move(vertexSource)),
      _fragmentSource(std::move(fragmentSource)) {}

GLProgram::~GLProgram() {
    releaseGLObject();
}

// If the rebuild fails the object lives on without a GL program: isValid is then false and the
// uniform setters do nothing.
bool GLProgram::reload() {
    releaseGLObject();
    return build();
}

void GLProgram::releaseGLObject() {
    // A name from a lost context may already stand for another object in the new one.
    if (_program != 0 && _contextGeneration == _stateCache.getContextGeneration()) {
        _stateCache.deleteProgram(_program);
    }
    _program = 0;
    // A location of -1 turns the setters off until build succeeds. The known flags must fall too:
    // a newly linked program starts with zeroed uniforms, and skipping an "unchanged" matrix would
    // leave them so.
    _mvpLocation = _alphaThresholdLocation = -1;
    _mvpKnown = _alphaThresholdKnown = false;
}

GLuint GLProgram::compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const GLchar* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    // Starting from GL_FALSE sends a failed glCreateShader down the error path, since the query
    // then leaves this untouched.
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        log(LogPriority::Error, kTag, "program '%s': %s shader does not compile: %s", _label.c_str(),
            type == GL_VERTEX_SHADER ? "vertex" : "fragment",
            infoLog(shader, glGetShaderiv, glGetShaderInfoLog).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GLProgram::build() {
    // Both shaders are compiled before either is checked, so one run logs the errors of both.
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, _vertexSource);
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, _fragmentSource);
    GLuint program = 0;
    if (vertexShader != 0 && fragmentShader != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        glBindAttribLocation(program, kAttributePosition, "a_position");
        glBindAttribLocation(program, kAttributeTexCoord, "a_texCoord");
        glBindAttribLocation(program, kAttributeColor, "a_color");
        glLinkProgram(program);
    }
    // The program keeps what it needs; the shader objects would only leak.
    glDeleteShader(vertexShader);
    // glDeleteShader ignores 0, so a shader that did not compile needs no test.
    glDeleteShader(fragmentShader);
    if (program == 0) {
        return false;
    }
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        log(LogPriority::Error, kTag, "program '%s' does not link: %s", _label.c_str(),
            infoLog(program, glGetProgramiv, glGetProgramInfoLog).c_str());
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    _contextGeneration = _stateCache.getContextGeneration();
    _mvpLocation = glGetUniformLocation(program, kUniformMVPMatrix);
    _alphaThresholdLocation = glGetUniformLocation(program, kUniformAlphaThreshold);
    const GLint textureLocation = glGetUniformLocation(program, kUniformTexture);
    // The location is -1 for a program without a texture, such as the plain colour one.
    // glUniform1i acts on the current program, so use comes first, and this program stays current
    // afterwards.
    if (textureLocation >= 0) {
        use();
        glUniform1i(textureLocation, 0);
    }
    return true;
}

void GLProgram::use() {
    _stateCache.useProgram(_program);
}

void GLProgram::setMVPMatrix(const Mat4& matrix) {
    // The known flag is needed because the initial _lastMVP was never sent; without it a first
    // matrix equal to it would be skipped.
    if (_mvpLocation < 0 || (_mvpKnown && _lastMVP == matrix)) {
        return;
    }
    // OpenGL ES 2 accepts only GL_FALSE for the transpose argument, so matrix.m must hold the
    // matrix column by column.
    glUniformMatrix4fv(_mvpLocation, 1, GL_FALSE, matrix.m.data());
    _lastMVP = matrix;
    _mvpKnown = true;
}

void GLProgram::setAlphaThreshold(float threshold) {
    if (_alphaThresholdLocation < 0 || (_alphaThresholdKnown && _lastAlphaThreshold == threshold)) {
        return;
    }
    glUniform1f(_alphaThresholdLocation, threshold);
    _lastAlphaThreshold = threshold;
    _alphaThresholdKnown = true;
}

}  // namespace glanport
