/*
 * Draws video frames and RGBA pictures as one textured rectangle straight into the current GL
 * surface. Uploading and drawing are separate steps: an upload fills textures that stay valid
 * until the next one, so one picture can be drawn in many frames. Both go through prepare(), which
 * builds the programs and textures on first use, and both need the GL context to be current.
 * MediaPlacement::inBox() works out the rectangle and the part of the picture it shows, and
 * drawQuad() turns that into vertices. After a context loss, forgetGLObjects() must run before
 * anything else here.
 */
#include "desktop/media/MediaDrawer.h"

#include <algorithm>
#include <string>

#include "base/Log.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

using glanport::LogPriority;

namespace {

constexpr const char* kTag = "MediaDrawer";
// These attribute slots are fixed by link() before linking, so drawQuad() can use the same numbers
// for both programs.
constexpr GLuint kPosition = 0;
constexpr GLuint kTexCoord = 1;
constexpr GLuint kEngineColor = 2;

// Positions arrive already in clip space from drawQuad(), so there is no matrix to set.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

// Planar YUV to RGB; offsets and matrix choose the range and the colour standard of the picture.
constexpr const char* kPictureShader = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_luma;
uniform sampler2D u_blue;
uniform sampler2D u_red;
uniform vec2 u_planeScale;
uniform vec3 u_offset;
uniform mat3 u_matrix;
void main() {
    vec3 yuv = vec3(texture2D(u_luma, vec2(v_texCoord.x * u_planeScale.x, v_texCoord.y)).r,
                    texture2D(u_blue, vec2(v_texCoord.x * u_planeScale.y, v_texCoord.y)).r,
                    texture2D(u_red, vec2(v_texCoord.x * u_planeScale.y, v_texCoord.y)).r);
    gl_FragColor = vec4(clamp(u_matrix * (yuv - u_offset), 0.0, 1.0), 1.0);
}
)";

// Alpha is forced to 1, so a picture with transparent parts is still written as opaque.
constexpr const char* kRgbaShader = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = vec4(texture2D(u_texture, v_texCoord).rgb, 1.0);
}
)";

// Column-major, as glUniformMatrix3fv takes them: rgb = M * (y, u, v).
constexpr GLfloat kBt601Limited[9] = {1.164f, 1.164f, 1.164f, 0.0f, -0.392f, 2.017f, 1.596f, -0.813f, 0.0f};
constexpr GLfloat kBt709Limited[9] = {1.164f, 1.164f, 1.164f, 0.0f, -0.213f, 2.112f, 1.793f, -0.533f, 0.0f};
constexpr GLfloat kBt601Full[9] = {1.0f, 1.0f, 1.0f, 0.0f, -0.344f, 1.772f, 1.402f, -0.714f, 0.0f};

// Gives 0 on failure, after logging the compiler's message and deleting the shader, so the caller
// has nothing to clean up.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[512] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        glanport::log(LogPriority::Error, kTag, "shader: %s", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const char* fragmentSource) {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Attribute locations take effect only at the next link, so both bindings must come before
        // glLinkProgram.
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kTexCoord, "a_texCoord");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glanport::log(LogPriority::Error, kTag, "the media program does not link");
            glDeleteProgram(program);
            program = 0;
        }
    }
    // GL ignores the name 0, so a shader that failed to compile needs no check. A shader attached
    // to a program is only marked here and goes away with that program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// In GLES2 a texture whose sides are not powers of two can be sampled only with edge clamping and
// a filter without mipmaps. The defaults are neither, and video planes would come out black.
GLuint newTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

MediaPlacement MediaPlacement::inBox(float boxLeft, float boxBottom, float boxWidth, float boxHeight,
                                     float pictureWidth, float pictureHeight, bool cover) {
    MediaPlacement placement;
    placement.left = boxLeft;
    placement.bottom = boxBottom;
    placement.right = boxLeft + boxWidth;
    placement.top = boxBottom + boxHeight;
    // With no usable size there is no scale to work out; the placement keeps the whole box and its
    // default texture range, which also avoids a division by zero.
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) {
        return placement;
    }
    const float scaleX = boxWidth / pictureWidth;
    const float scaleY = boxHeight / pictureHeight;
    if (cover) {
        // The larger scale fills the box, and the overflow is cut through the texture range. A
        // 640x480 picture in a 1280x720 box has scales 2 and 1.5; at 2 it is 1280x960, so shownV =
        // 720 / 960 = 0.75 and v runs from 0.125 to 0.875.
        const float scale = std::max(scaleX, scaleY);
        const float shownU = boxWidth / (pictureWidth * scale);
        const float shownV = boxHeight / (pictureHeight * scale);
        placement.u0 = (1.0f - shownU) * 0.5f;
        placement.u1 = placement.u0 + shownU;
        placement.v0 = (1.0f - shownV) * 0.5f;
        placement.v1 = placement.v0 + shownV;
        return placement;
    }
    // The smaller scale keeps the whole picture visible and shrinks the rectangle instead. The
    // same 640x480 picture at 1.5 becomes 960x720 and sits 160 pixels in from the left and right
    // of the box.
    const float scale = std::min(scaleX, scaleY);
    const float width = pictureWidth * scale;
    const float height = pictureHeight * scale;
    placement.left = boxLeft + (boxWidth - width) * 0.5f;
    placement.bottom = boxBottom + (boxHeight - height) * 0.5f;
    placement.right = placement.left + width;
    placement.top = placement.bottom + height;
    return placement;
}

// Needs the context that made these objects to be current. Names of 0 are ignored by GL, so a
// drawer that was never used, or has just forgotten its objects, deletes nothing.
MediaDrawer::~MediaDrawer() {
    glDeleteTextures(static_cast<GLsizei>(_planes.size()), _planes.data());
    glDeleteTextures(static_cast<GLsizei>(_rgba.size()), _rgba.data());
    if (_pictureProgram) {
        glDeleteProgram(_pictureProgram);
    }
    if (_rgbaProgram) {
        glDeleteProgram(_rgbaProgram);
    }
}

// Drops the names without deleting them, because in a new context the same numbers may belong to
// other objects. Zeroed sizes make the next upload allocate storage again, and clearing _failed
// lets prepare() try once more.
void MediaDrawer::forgetGLObjects() {
    _pictureProgram = 0;
    _rgbaProgram = 0;
    _planes = {};
    _rgba = {};
    _planeSizes = {};
    _rgbaSizes = {};
    _hasPicture = false;
    _failed = false;
}

bool MediaDrawer::prepare() {
    // A shader that fails once would fail every frame, so the failure is remembered until the
    // context changes, and the log is not flooded.
    if (_failed) {
        return false;
    }
    // _pictureProgram stands for the whole set: programs and textures are made together, so a
    // nonzero value means all of them exist.
    if (!_pictureProgram) {
        _pictureProgram = link(kPictureShader);
        _rgbaProgram = link(kRgbaShader);
        if (!_pictureProgram || !_rgbaProgram) {
            _failed = true;
            return false;
        }
        // Sampler units are stored in the program, so setting them once is enough. The unit
        // numbers must match the plane order that drawPicture() binds.
        glUseProgram(_pictureProgram);
        glUniform1i(glGetUniformLocation(_pictureProgram, "u_luma"), 0);
        glUniform1i(glGetUniformLocation(_pictureProgram, "u_blue"), 1);
        glUniform1i(glGetUniformLocation(_pictureProgram, "u_red"), 2);
        glUseProgram(_rgbaProgram);
        glUniform1i(glGetUniformLocation(_rgbaProgram, "u_texture"), 0);
        for (GLuint& plane : _planes) {
            plane = newTexture();
        }
        for (GLuint& texture : _rgba) {
            texture = newTexture();
        }
    }
    return true;
}

void MediaDrawer::uploadPlane(GLuint texture, GLenum format, int width, int height, const uint8_t* pixels,
                              std::array<int, 2>& allocated) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Storage is allocated only when the size changes; pictures of the same size overwrite it in
    // place. `allocated` must therefore always describe this very texture.
    if (allocated[0] != width || allocated[1] != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
        allocated = {width, height};
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
    }
}

void MediaDrawer::uploadPicture(const AVFrame& picture) {
    // All three planes must have a positive row length. That turns away frames stored bottom up,
    // whose length is negative, and layouts with fewer planes. The last accepted picture then
    // stays in place.
    if (!prepare() || picture.width <= 0 || picture.height <= 0 || picture.linesize[0] <= 0 ||
        picture.linesize[1] <= 0 || picture.linesize[2] <= 0) {
        return;
    }
    // GLES2 cannot skip row padding, so each plane goes up whole, padding included, and the shader
    // samples only the part of each row that is picture.
    const int chromaHeight = (picture.height + 1) / 2;
    // Rows are read as tightly packed bytes: at the default alignment of 4, a plane whose row
    // length is not a multiple of 4 would come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadPlane(_planes[0], GL_LUMINANCE, picture.linesize[0], picture.height, picture.data[0],
                _planeSizes[0]);
    uploadPlane(_planes[1], GL_LUMINANCE, picture.linesize[1], chromaHeight, picture.data[1], _planeSizes[1]);
    uploadPlane(_planes[2], GL_LUMINANCE, picture.linesize[2], chromaHeight, picture.data[2], _planeSizes[2]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The share of each uploaded row that is picture. With 854 pixels in rows of 896 bytes the
    // luma scale is 854 / 896 = 0.953; chroma has 427 in rows of 448, again 0.953. Each has its
    // own scale because the paddings need not match.
    _lumaScale = static_cast<float>(picture.width) / static_cast<float>(picture.linesize[0]);
    _chromaScale = static_cast<float>((picture.width + 1) / 2) / static_cast<float>(picture.linesize[1]);
    // The range may be given by the colour tag or by the older pixel format that implies full
    // range, so either one is enough.
    _fullRange = picture.color_range == AVCOL_RANGE_JPEG || picture.format == AV_PIX_FMT_YUVJ420P;
    _bt709 = picture.colorspace == AVCOL_SPC_BT709;
    _hasPicture = true;
}

void MediaDrawer::uploadRgba(const uint8_t* rgba, int width, int height, int slot) {
    if (!prepare() || !rgba || width <= 0 || height <= 0 || slot < 0 ||
        slot >= static_cast<int>(_rgba.size())) {
        return;
    }
    // A row of RGBA is always a multiple of 4 bytes, so the default alignment fits any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    uploadPlane(_rgba[slot], GL_RGBA, width, height, rgba, _rgbaSizes[slot]);
}

void MediaDrawer::drawQuad(GLuint program, const MediaPlacement& p, int surfaceWidth, int surfaceHeight) {
    // Maps pixels to clip space: 0 becomes -1 and the full width 1, so x = 160 on a 1280-pixel
    // surface gives -0.75.
    const auto x = [surfaceWidth](float pixels) {
        return pixels / static_cast<float>(surfaceWidth) * 2.0f - 1.0f;
    };
    const auto y = [surfaceHeight](float pixels) {
        return pixels / static_cast<float>(surfaceHeight) * 2.0f - 1.0f;
    };
    // A strip: bottom left, bottom right, top left, top right; the picture's first row is at the top.
    const GLfloat vertices[] = {x(p.left), y(p.bottom), p.u0, p.v1, x(p.right), y(p.bottom), p.u1, p.v1,
                                x(p.left), y(p.top),    p.u0, p.v0, x(p.right), y(p.top),    p.u1, p.v0};
    glViewport(0, 0, surfaceWidth, surfaceHeight);
    // The scene may have left any of these on, and each could hide or tint the rectangle. They are
    // not restored on return.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(program);
    // With no buffer bound, the pointers below are read as addresses in memory. A buffer left
    // bound would turn them into offsets. The local array is enough because glDrawArrays reads it
    // before returning.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The engine's colour attribute may still point into its own buffer; this program does not read it.
    glDisableVertexAttribArray(kEngineColor);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    // Each vertex is four floats, position then texture coordinate, which gives the stride of 4
    // and the start 2 floats further on for the second pointer.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), vertices);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), vertices + 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

bool MediaDrawer::drawPicture(const MediaPlacement& placement, int surfaceWidth, int surfaceHeight) {
    if (!_hasPicture || !prepare() || surfaceWidth <= 0 || surfaceHeight <= 0) {
        return false;
    }
    glUseProgram(_pictureProgram);
    glUniform2f(glGetUniformLocation(_pictureProgram, "u_planeScale"), _lumaScale, _chromaScale);
    if (_fullRange) {
        glUniform3f(glGetUniformLocation(_pictureProgram, "u_offset"), 0.0f, 0.5f, 0.5f);
    } else {
        // Limited-range black is byte 16 and white 235. After this offset, (235 - 16) / 255 =
        // 0.859, and the matrix factor 1.164 brings it to about 1. Chroma is centred on 0.5 in
        // both ranges.
        glUniform3f(glGetUniformLocation(_pictureProgram, "u_offset"), 16.0f / 255.0f, 0.5f, 0.5f);
    }
    glUniformMatrix3fv(glGetUniformLocation(_pictureProgram, "u_matrix"), 1, GL_FALSE,
                       _fullRange ? kBt601Full : (_bt709 ? kBt709Limited : kBt601Limited));
    for (GLuint unit = 0; unit < 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, _planes[unit]);
    }
    // Unit 0 is made active again because uploads and drawRgba() bind on the active unit.
    glActiveTexture(GL_TEXTURE0);
    drawQuad(_pictureProgram, placement, surfaceWidth, surfaceHeight);
    return true;
}

bool MediaDrawer::drawRgba(int slot, const MediaPlacement& placement, int surfaceWidth, int surfaceHeight) {
    // The slot is checked before it indexes the sizes. A width of 0 means nothing was uploaded to
    // this slot since the start or the last context loss, so there is nothing to draw.
    if (!prepare() || slot < 0 || slot >= static_cast<int>(_rgba.size()) || _rgbaSizes[slot][0] == 0 ||
        surfaceWidth <= 0 || surfaceHeight <= 0) {
        return false;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _rgba[slot]);
    drawQuad(_rgbaProgram, placement, surfaceWidth, surfaceHeight);
    return true;
}
