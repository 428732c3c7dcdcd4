/*
 * Sets up whole-scene drawing on the shared headless context: a temporary resource directory, a
 * view of kSize by kSize and a retained Renderer attached to the director. Tests write pictures,
 * run a scene, step a frame and read the screen back. The director, the file utilities and the
 * frame cache are process-wide, so TearDown empties or resets them for the next case.
 */
#include "tests/gl/SceneGLTestFixture.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/GLView.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace glanport::test {

// Does not call GLTest::SetUp, so the base's state cache, programs, batch and target stay null
// here. Helpers that use them, such as clear() and readTarget(), are not for scene tests.
void SceneGLTest::SetUp() {
    ASSERT_TRUE(context().isValid()) << "no headless OpenGL ES 2.0 context";
    ASSERT_TRUE(context().makeCurrent());
    std::string pattern = ::testing::TempDir() + "scenegl.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _directory = pattern;
    std::filesystem::create_directory(_directory + "/" + kDenseDirectory);
    FileUtils* files = FileUtils::getInstance();
    files->resetToDefaults();
    files->setResourceRoot(_directory);
    files->setResolutionDirectories({{kDenseDirectory, 2.0f}, {"", 1.0f}});

    director()->reset();
    GLView* view = GLView::create();
    view->setFrameSize(kSize, kSize);
    view->setDesignResolutionSize(kSize, kSize, ResolutionPolicy::ExactFit);
    director()->setOpenGLView(view);
    _renderer = Renderer::create(&context());
    ASSERT_NE(_renderer, nullptr);
    // The fixture's own reference, given back in TearDown, which clears the autorelease pool
    // before it last uses the renderer.
    _renderer->retain();
    _renderer->attachToDirector();
    director()->startAnimation();
}

void SceneGLTest::TearDown() {
    // Everything that holds GL objects goes before the renderer whose state cache they use.
    director()->reset();
    AutoreleasePool::getInstance()->clear();
    SpriteFrameCache::getInstance()->removeAllSpriteFrames();
    // Null when SetUp stopped before the renderer was created, since TearDown runs even then.
    if (_renderer) {
        _renderer->getTextureCache().removeAllTextures();
        _renderer->release();
        _renderer = nullptr;
    }
    FileUtils::getInstance()->resetToDefaults();
    // With an error code, remove_all reports a failed clean-up through it instead of throwing.
    std::error_code ignored;
    std::filesystem::remove_all(_directory, ignored);
}

Scene* SceneGLTest::runNewScene() {
    Scene* scene = Scene::create();
    // The first scene has to be started with runWithScene; once the stack holds one, a later call
    // replaces it.
    if (director()->getSceneStackSize() > 0) {
        director()->replaceScene(scene);
    } else {
        director()->runWithScene(scene);
    }
    return scene;
}

std::vector<uint8_t> SceneGLTest::drawAndRead() {
    stepFrame();
    return context().readPixels(0, 0, kSize, kSize);
}

// Recovery goes through the Renderer, because the objects that recoverFromContextLoss works on
// were never made for scene tests. The renderer needs the new context's address before it reloads,
// as the old provider is destroyed.
void SceneGLTest::loseAndRecoverContext() {
    loseContext();
    ASSERT_TRUE(context().makeCurrent());
    _renderer->setContextProvider(&context());
    ASSERT_TRUE(_renderer->reloadAfterContextLoss());
}

std::string SceneGLTest::writePng(const std::string& name, int width, int height,
                                  const PixelFunction& pixel) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = pixel(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Image image;
    EXPECT_TRUE(image.initWithRGBAData(rgba.data(), width, height, true, false));
    const std::string path = _directory + "/" + name;
    // The name may contain a subdirectory, such as hd/a.png, which has to exist before saving.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(image.saveToPNG(path));
    return path;
}

std::string SceneGLTest::writeSolidPng(const std::string& name, int width, int height, const Color4B& color) {
    return writePng(name, width, height, [color](int, int) { return color; });
}

// The upper bounds are exclusive and the match is exact: (0, 0, 64, 64) covers the whole screen,
// and equal bounds count nothing.
int SceneGLTest::countOtherThan(const std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1,
                                const Color4B& color) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!(pixelAt(pixels, x, y) == color)) {
                ++count;
            }
        }
    }
    return count;
}

}  // namespace glanport::test
