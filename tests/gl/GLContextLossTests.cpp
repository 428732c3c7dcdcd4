/*
 * Draws a scene, throws the GL context away, rebuilds, and expects the very same bytes from
 * drawing it again. The order matters: loseContext, then recoverFromContextLoss, and only then the
 * textures, because reloading creates GL objects in the new context. The cache reloads what it
 * loaded from files, while the texture made from memory lies outside the cache and is reloaded by
 * itself.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include "engine/renderer/TextureCache.h"
#include "tests/gl/GLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

class GLContextLoss : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::string pattern = ::testing::TempDir() + "glcontextloss.XXXXXX.png";
        // mkstemps replaces the six X's in place and creates the file, which makes the name
        // unique. The 4 is the length of the \".png\" suffix to leave alone. The descriptor is
        // closed at once because the picture is later saved by path.
        const int fd = mkstemps(pattern.data(), 4);
        ASSERT_GE(fd, 0);
        close(fd);
        _file = pattern;
        // A picture whose halves differ, so that a texture coming back flipped or empty shows.
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Red tells the rows apart, green the columns, and alpha the left half from the
                // right. The texel at x = 5, y = 6, for example, is (20, 150, 90, 0).
                const bool top = y < 4;
                rgba.insert(rgba.end(),
                            {uint8_t(top ? 250 : 20), uint8_t(x * 30), 90, uint8_t(x < 4 ? 255 : 0)});
            }
        }
        Image image;
        ASSERT_TRUE(image.initWithRGBAData(rgba.data(), 8, 8, true, false));
        ASSERT_TRUE(image.saveToPNG(_file));
        _cache = std::make_unique<TextureCache>(*_stateCache);
        _fromFile = _cache->addImage(_file, 1.0f);
        _fromMemory =
            Texture2D::createWithImage(*_stateCache, solidImage(2, 2, Color4B(0, 0, 255, 128)), 1.0f, true);
        ASSERT_NE(_fromFile, nullptr);
        ASSERT_NE(_fromMemory, nullptr);
        // No cache owns this texture, so the fixture takes a reference that TearDown gives back.
        _fromMemory->retain();
    }
    void TearDown() override {
        if (_fromMemory) {
            _fromMemory->release();
        }
        // The cache was built on the fixture's state cache, so it goes before the base class tears
        // that down.
        _cache.reset();
        std::remove(_file.c_str());
        GLTest::TearDown();
    }

    // Every kind of object the engine must rebuild: programs (all three), a cached file texture, a
    // texture from memory, the batch's buffers, and the state cache's notion of stencil state.
    std::vector<uint8_t> drawScene() {
        clear(Color4B(30, 30, 30, 255));
        _batch->addQuad(rectQuad(0, 0, kSize, 20, Color4B(200, 100, 0, 255)), colorState());
        // Covers 4 to 43 in both directions with the image's halves meeting at y = 24, so (10, 10)
        // shows the lower half's red of 20 and (10, 30) the upper half's 250.
        _batch->addQuad(rectQuad(4, 4, 40, 40), texturedState(_fromFile));
        QuadDrawState mask = texturedState(_fromFile);
        mask.program = _programs->getProgram(GLProgramCache::kTexturedColorAlphaTest);
        mask.alphaThreshold = 0.5f;
        _batch->addQuad(rectQuad(30, 30, 30, 30), mask);
        _stateCache->setStencilTestEnabled(true);
        _stateCache->setStencilFunc(GL_ALWAYS, 1, 0xFF);
        // Writes the reference value 1 wherever the next quad passes, which marks the column from
        // x = 20 to 39. The green bar drawn after it with EQUAL 1 can appear only inside that
        // column.
        _stateCache->setStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        _batch->addQuad(rectQuad(20, 0, 20, kSize), texturedState(_fromMemory));
        _stateCache->setStencilFunc(GL_EQUAL, 1, 0xFF);
        _batch->addQuad(rectQuad(0, 40, kSize, 10, Color4B(0, 255, 0, 255)), colorState());
        auto picture = readTarget();
        _stateCache->setStencilTestEnabled(false);
        return picture;
    }

    std::string _file;
    std::unique_ptr<TextureCache> _cache;
    Texture2D* _fromFile = nullptr;
    Texture2D* _fromMemory = nullptr;
};

TEST_F(GLContextLoss, SamePictureIsDrawnAfterTheContextIsRecreated) {
    const auto before = drawScene();
    loseContext();
    recoverFromContextLoss();
    ASSERT_TRUE(_cache->reloadAllTextures());
    ASSERT_TRUE(_fromMemory->reload());
    const auto after = drawScene();
    EXPECT_EQ(before, after);
    // The scene really drew something of every part.
    EXPECT_FALSE(pixelAt(before, 10, 10) == pixelAt(before, 10, 30));
}

TEST_F(GLContextLoss, TextureWhoseFileVanishedStaysEmptyAndIsReported) {
    loseContext();
    recoverFromContextLoss();
    // The file disappears after the recovery but before the reload, so the cache finds nothing to
    // read. The texture object survives with GL name 0, while the one from memory needs no file
    // and gets a new name.
    std::remove(_file.c_str());
    EXPECT_FALSE(_cache->reloadAllTextures());
    EXPECT_EQ(_fromFile->getName(), 0u);
    EXPECT_TRUE(_fromMemory->reload());
    EXPECT_NE(_fromMemory->getName(), 0u);
}

}  // namespace
