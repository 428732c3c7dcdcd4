#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>

extern "C" {
struct AVFrame;
}

// Where a picture goes in a box of the window, in framebuffer pixels (origin bottom left), and which part
// of the picture shows there (texture coordinates, first row at v = 0).
struct MediaPlacement {
    float left = 0, bottom = 0, right = 0, top = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;

    // Cover fills the box and crops what overflows, centred; otherwise the whole picture fits, centred.
    static MediaPlacement inBox(float boxLeft, float boxBottom, float boxWidth, float boxHeight,
                                float pictureWidth, float pictureHeight, bool cover);
};

// Draws the host's media pictures with GL, under the scene: a video picture as the decoder made it (three
// planes uploaded as they are, turned into colour by a shader) and RGBA pictures (a video's still, the
// camera). Uses the GL context current on the engine thread.
class MediaDrawer {
public:
    MediaDrawer() = default;
    ~MediaDrawer();
    MediaDrawer(const MediaDrawer&) = delete;
    MediaDrawer& operator=(const MediaDrawer&) = delete;

    // Upload a new picture before drawing it; the textures keep the last one otherwise.
    void uploadPicture(const AVFrame& picture);
    void uploadRgba(const uint8_t* rgba, int width, int height, int slot);
    // Into the bound framebuffer of the given size. False when there was nothing to draw with.
    bool drawPicture(const MediaPlacement& placement, int surfaceWidth, int surfaceHeight);
    bool drawRgba(int slot, const MediaPlacement& placement, int surfaceWidth, int surfaceHeight);

    // The context died: its object names mean nothing in the next one and must not be deleted.
    void forgetGLObjects();

    static constexpr int kStillSlot = 0;
    static constexpr int kCameraSlot = 1;

private:
    bool prepare();
    void drawQuad(GLuint program, const MediaPlacement& placement, int surfaceWidth, int surfaceHeight);
    static void uploadPlane(GLuint texture, GLenum format, int width, int height, const uint8_t* pixels,
                            std::array<int, 2>& allocated);

    bool _failed = false;
    GLuint _pictureProgram = 0;
    GLuint _rgbaProgram = 0;
    std::array<GLuint, 3> _planes{};
    std::array<std::array<int, 2>, 3> _planeSizes{};
    std::array<GLuint, 2> _rgba{};
    std::array<std::array<int, 2>, 2> _rgbaSizes{};
    // The part of the plane textures that holds picture (the rest is row padding).
    float _lumaScale = 1.0f;
    float _chromaScale = 1.0f;
    bool _fullRange = false;
    bool _bt709 = false;
    bool _hasPicture = false;
};
