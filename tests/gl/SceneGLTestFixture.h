#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/gl/GLTestFixture.h"

namespace glanport::test {

// The colours the scene pixel tests paint with and look for.
constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlue(0, 0, 255, 255);
constexpr Color4B kYellow(255, 255, 0, 255);
constexpr Color4B kBlack(0, 0, 0, 255);
constexpr Color4B kTransparent(0, 0, 0, 0);

// Scene-level drawing: the director runs scenes and draws them each frame through a real Renderer into
// the shared headless context's screen framebuffer. The window is kSize x kSize pixels and as many design
// points, so one point is one pixel. Pictures the tests need are written as PNG files into a resource
// directory of the test's own, with a double-density subdirectory "hd" of factor 2.
class SceneGLTest : public GLTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kDenseDirectory = "hd";

    void SetUp() override;
    void TearDown() override;

    static Director* director() { return Director::getInstance(); }
    Renderer& renderer() { return *_renderer; }

    // A new scene, run (or replaced into) at the next frame.
    Scene* runNewScene();
    void stepFrame() { director()->mainLoop(kFrame); }
    // One frame, then the screen as the frame left it, bottom row first.
    std::vector<uint8_t> drawAndRead();
    // Destroys the context, makes a new one and recovers as the engine does.
    void loseAndRecoverContext();

    // A resource PNG; the pixel callback takes (x, y) with y = 0 the top row, in straight alpha.
    using PixelFunction = std::function<Color4B(int x, int y)>;
    std::string writePng(const std::string& name, int width, int height, const PixelFunction& pixel);
    std::string writeSolidPng(const std::string& name, int width, int height, const Color4B& color);
    const std::string& resourceDirectory() const { return _directory; }

    // Pixels inside [x0, x1) x [y0, y1) whose colour is not the given one.
    static int countOtherThan(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1,
                              const Color4B& color);

private:
    Renderer* _renderer = nullptr;  // retained
    std::string _directory;
};

}  // namespace glanport::test
