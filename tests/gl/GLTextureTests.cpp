/*
 * Checks how TextureCache turns PNG files into textures: content size from the scale factor, one
 * texture per path, dropping unused entries, failed loads and lookup through a path resolver. The
 * fixture adds a temporary directory and a cache to the GL setup of GLTest. Each case writes the
 * small solid pictures it needs, loads them through the cache and inspects the texture or the
 * cache's count.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/TextureCache.h"
#include "tests/ReadableParamName.h"
#include "tests/gl/GLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

class GLTexture : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        std::string pattern = ::testing::TempDir() + "gltexture.XXXXXX";
        // mkdtemp replaces the X characters in place, so afterwards the pattern itself holds the
        // name of the new directory.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _directory = pattern;
        _cache = std::make_unique<TextureCache>(*_stateCache);
    }
    // The cache was built on the state cache that GLTest::TearDown destroys, so it has to go
    // first. rmdir removes only an empty directory, which is why each file a case creates must be
    // listed in _files.
    void TearDown() override {
        _cache.reset();
        for (const std::string& file : _files) {
            std::remove(file.c_str());
        }
        rmdir(_directory.c_str());
        GLTest::TearDown();
    }

    // Records the path for removal in TearDown. A failed save is reported without stopping the
    // case, and the path is returned all the same.
    std::string writePng(const std::string& name, int width, int height, const Color4B& color) {
        const std::string path = _directory + "/" + name;
        EXPECT_TRUE(solidImage(width, height, color).saveToPNG(path));
        _files.push_back(path);
        return path;
    }

    std::string _directory;
    std::vector<std::string> _files;
    std::unique_ptr<TextureCache> _cache;
};

struct ScaleCase {
    int pixelsWide;
    int pixelsHigh;
    float scaleFactor;
    Size contentSize;
};

// Googletest uses this to print the parameter, for example as 3x5_at_2.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.pixelsWide << "x" << c.pixelsHigh << "_at_" << c.scaleFactor;
}

class TextureContentSize : public GLTexture, public ::testing::WithParamInterface<ScaleCase> {};

// Pixel counts stay as they are in the file and only the content size is divided, without
// rounding: 3 x 5 pixels at factor 2 give 1.5 x 2.5.
TEST_P(TextureContentSize, IsPixelsDividedByTheDirectoryScaleFactor) {
    const ScaleCase& scale = GetParam();
    const std::string path = writePng("art.png", scale.pixelsWide, scale.pixelsHigh, Color4B(1, 2, 3, 255));
    Texture2D* texture = _cache->addImage(path, scale.scaleFactor);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), scale.pixelsWide);
    EXPECT_EQ(texture->getPixelsHigh(), scale.pixelsHigh);
    EXPECT_EQ(texture->getScaleFactor(), scale.scaleFactor);
    EXPECT_EQ(texture->getContentSize(), scale.contentSize);
}

INSTANTIATE_TEST_SUITE_P(Factors, TextureContentSize,
                         ::testing::Values(ScaleCase{40, 30, 1.0f, Size(40, 30)},
                                           ScaleCase{40, 30, 2.0f, Size(20, 15)},
                                           ScaleCase{3, 5, 2.0f, Size(1.5f, 2.5f)}),
                         testsupport::ReadableParamName());

// The file itself is valid, so the null result comes from the factor alone. The count shows that a
// refused load leaves no entry behind.
TEST_F(GLTexture, NonPositiveScaleFactorIsRefused) {
    const std::string path = writePng("art.png", 2, 2, Color4B());
    EXPECT_EQ(_cache->addImage(path, 0.0f), nullptr);
    EXPECT_EQ(_cache->addImage(path, -2.0f), nullptr);
    EXPECT_EQ(_cache->getTextureCount(), 0u);
}

TEST_F(GLTexture, CacheHandsOutOneTexturePerPath) {
    const std::string a = writePng("a.png", 2, 2, Color4B(255, 0, 0, 255));
    const std::string b = writePng("b.png", 2, 2, Color4B(0, 255, 0, 255));
    Texture2D* first = _cache->addImage(a, 1.0f);
    ASSERT_NE(first, nullptr);
    // The second request for a path returns the same object rather than a new texture, so pointer
    // identity is what is compared.
    EXPECT_EQ(_cache->addImage(a, 1.0f), first);
    EXPECT_NE(_cache->addImage(b, 1.0f), first);
    EXPECT_EQ(_cache->getTextureForKey(a), first);
    EXPECT_EQ(_cache->getTextureCount(), 2u);
    _cache->removeTextureForKey(a);
    EXPECT_EQ(_cache->getTextureForKey(a), nullptr);
    EXPECT_EQ(_cache->getTextureCount(), 1u);
}

TEST_F(GLTexture, RemoveUnusedDropsOnlyTexturesNobodyElseHolds) {
    Texture2D* held = _cache->addImage(writePng("held.png", 2, 2, Color4B()), 1.0f);
    Texture2D* unused = _cache->addImage(writePng("unused.png", 2, 2, Color4B()), 1.0f);
    ASSERT_NE(held, nullptr);
    ASSERT_NE(unused, nullptr);
    held->retain();
    // References still waiting in the pool would count as holders. Once they are gone, the retain
    // above is all that sets the held texture apart from the unused one.
    AutoreleasePool::getInstance()->clear();
    _cache->removeUnusedTextures();
    EXPECT_EQ(_cache->getTextureCount(), 1u);
    EXPECT_EQ(_cache->getTextureForKey(held->getSourcePath()), held);
    held->release();
    _cache->removeUnusedTextures();
    EXPECT_EQ(_cache->getTextureCount(), 0u);
}

TEST_F(GLTexture, MissingOrCorruptFileGivesNullAndALogLine) {
    const std::string corrupt = _directory + "/corrupt.png";
    // The bytes begin with a genuine PNG signature, so the file is recognisable as PNG and fails
    // only on what follows.
    std::ofstream(corrupt) << "\x89PNG\r\n\x1a\nnot really";
    _files.push_back(corrupt);
    for (const std::string& path : {_directory + "/missing.png", corrupt}) {
        std::vector<std::string> lines;
        // The sink captures a vector local to this pass of the loop, so it is removed before the
        // assertions, one of which can leave the function early.
        setLogSink(
            [&](LogPriority, const std::string&, const std::string& message) { lines.push_back(message); });
        EXPECT_EQ(_cache->addImage(path, 1.0f), nullptr);
        setLogSink(nullptr);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(path), std::string::npos) << lines.back();
    }
    EXPECT_EQ(_cache->getTextureCount(), 0u);
}

TEST_F(GLTexture, ResourceNamesGoThroughThePathResolver) {
    const std::string path = writePng("hd.png", 8, 4, Color4B());
    EXPECT_EQ(_cache->addResourceImage("pictures/hd.png"), nullptr) << "no resolver yet";
    // Returning false means the name is unknown. On success the resolver fills in both the full
    // path and the scale factor, so 8 x 4 pixels at factor 2 become a 4 x 2 content size.
    _cache->setPathResolver([&](const std::string& name, std::string& fullPath, float& scaleFactor) {
        if (name != "pictures/hd.png") {
            return false;
        }
        fullPath = path;
        scaleFactor = 2.0f;
        return true;
    });
    Texture2D* texture = _cache->addResourceImage("pictures/hd.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(4, 2));
    // The texture is filed under the resolved full path, not under the resource name that was
    // asked for.
    EXPECT_EQ(_cache->getTextureForKey(path), texture);
    EXPECT_EQ(_cache->addResourceImage("pictures/other.png"), nullptr);
}

}  // namespace
