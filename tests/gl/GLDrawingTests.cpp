/*
 * Checks what single quads look like once drawn: exact pixel coverage, texture orientation,
 * premultiplied blending, vertex tint and the alpha test. Each of these tests clears to a known
 * colour, queues its quads, reads the target back and probes a few pixels, with a tolerance of 0
 * where no arithmetic touches the colour and 1 where 8-bit rounding may. Two suites run from
 * tables of parameters. The last test draws nothing and looks at how a shader that fails to
 * compile is reported.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "tests/ReadableParamName.h"
#include "tests/gl/GLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

const Color4B kBlack(0, 0, 0, 255);
const Color4B kRed(255, 0, 0, 255);

class GLDrawing : public GLTest {};

TEST_F(GLDrawing, ColourQuadCoversExactlyItsPixels) {
    clear(kBlack);
    _batch->addQuad(rectQuad(16, 8, 20, 10, kRed), colorState());
    const auto pixels = readTarget();
    struct Probe {
        int x, y;
        Color4B expected;
    };
    // The quad starts at (16, 8) and is 20 x 10, so it owns x 16 to 35 and y 8 to 17. The red
    // probes are its corners and a point inside. The black ones lie one pixel beyond each edge,
    // where an off-by-one would show, plus the target's own corner.
    const Probe probes[] = {
        {16, 8, kRed},   {35, 8, kRed},   {16, 17, kRed},  {35, 17, kRed},   {25, 12, kRed},
        {15, 8, kBlack}, {36, 8, kBlack}, {16, 7, kBlack}, {16, 18, kBlack}, {0, 0, kBlack},
    };
    for (const Probe& probe : probes) {
        EXPECT_TRUE(colorNear(pixelAt(pixels, probe.x, probe.y), probe.expected, 0))
            << "at (" << probe.x << ", " << probe.y << ")";
    }
}

TEST_F(GLDrawing, TextureRowsShowUprightWithTheTopRowAtTheTop) {
    // Two rows: red on top, blue below, in the image's top-row-first order.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
    Image image;
    ASSERT_TRUE(image.initWithRGBAData(rgba, 1, 2, false, false));
    Texture2D* texture = Texture2D::createWithImage(*_stateCache, image, 1.0f, true);
    ASSERT_NE(texture, nullptr);
    // Nearest sampling keeps the two rows from mixing, so each fills 32 pixel rows in its pure
    // colour and can be compared exactly.
    texture->setAliasTexParameters();
    clear(kBlack);
    _batch->addQuad(rectQuad(0, 0, kSize, kSize), texturedState(texture));
    const auto pixels = readTarget();
    // Pixel rows count upwards from the bottom, so kSize - 5 = 59 is near the top of the target,
    // where the image's first row belongs.
    EXPECT_TRUE(colorNear(pixelAt(pixels, 10, kSize - 5), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 10, 5), Color4B(0, 0, 255, 255), 0));
}

// A straight-alpha texel premultiplied on upload, blended (one, 1 - alpha) over an opaque colour:
// out = c * a + dst * (1 - a).
struct BlendCase {
    Color4B texel;
    Color4B background;
    Color4B expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of BlendCase. The casts to int print the channels as numbers and not as characters; the first
// case gives alpha128_over_0_0_255.
void PrintTo(const BlendCase& c, std::ostream* out) {
    *out << "alpha" << int(c.texel.a) << "_over_" << int(c.background.r) << "_" << int(c.background.g) << "_"
         << int(c.background.b);
}

class PremultipliedBlending : public GLTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(PremultipliedBlending, HalfTransparentTextureOverColour) {
    const BlendCase& blend = GetParam();
    Texture2D* texture = Texture2D::createWithImage(*_stateCache, solidImage(4, 4, blend.texel), 1.0f, true);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    clear(kBlack);
    // The background is queued before the texture because blending reads what the target already
    // holds.
    _batch->addQuad(rectQuad(0, 0, kSize, kSize, blend.background), colorState());
    _batch->addQuad(rectQuad(8, 8, 32, 32), texturedState(texture));
    const auto pixels = readTarget();
    // This point lies inside the textured square, which spans 8 to 39, and may be off by one from
    // rounding. The point at (50, 50) lies outside it and must be the untouched background.
    EXPECT_TRUE(colorNear(pixelAt(pixels, 20, 20), blend.expected, 1));
    EXPECT_TRUE(colorNear(pixelAt(pixels, 50, 50), blend.background, 0));
}

// In the first case red is 255 * 128 / 255 = 128 and blue is 255 * (1 - 128 / 255) = 127. The
// others are white at a quarter opacity on black, an opaque texel that hides the background, and
// alpha 0, where the texel's yellow must leave no trace.
INSTANTIATE_TEST_SUITE_P(Cases, PremultipliedBlending,
                         ::testing::Values(BlendCase{{255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},
                                           BlendCase{{255, 255, 255, 64}, {0, 0, 0, 255}, {64, 64, 64, 255}},
                                           BlendCase{
                                               {0, 200, 100, 255}, {255, 0, 0, 255}, {0, 200, 100, 255}},
                                           BlendCase{{255, 255, 0, 0}, {10, 20, 30, 255}, {10, 20, 30, 255}}),
                         testsupport::ReadableParamName());

TEST_F(GLDrawing, VertexColourTintsTheTextureInPremultipliedForm) {
    // An opaque white texture adds nothing of its own, so the pixel shows the vertex colour's
    // contribution alone.
    Texture2D* texture =
        Texture2D::createWithImage(*_stateCache, solidImage(2, 2, Color4B(255, 255, 255, 255)), 1.0f, true);
    ASSERT_NE(texture, nullptr);
    clear(kBlack);
    // Half opacity green tint over black: (0, 255, 0) * 0.5.
    _batch->addQuad(rectQuad(0, 0, kSize, kSize, Color4B(0, 255, 0, 128)), texturedState(texture));
    EXPECT_TRUE(colorNear(pixelAt(readTarget(), 30, 30), Color4B(0, 128, 0, 255), 1));
}

// Four texels with rising alpha, each shown as a 16-pixel-wide column.
struct AlphaTestCase {
    float threshold;
    // In the order of the test's alphas: 0, 100, 128, 200.
    bool columnDrawn[4];
};

void PrintTo(const AlphaTestCase& c, std::ostream* out) {
    *out << "threshold_" << c.threshold;
}

class AlphaTest : public GLTest, public ::testing::WithParamInterface<AlphaTestCase> {};

TEST_P(AlphaTest, DiscardsTexelsAtOrBelowTheThreshold) {
    const AlphaTestCase& test = GetParam();
    const uint8_t alphas[4] = {0, 100, 128, 200};
    std::vector<uint8_t> rgba;
    for (uint8_t alpha : alphas) {
        rgba.insert(rgba.end(), {255, 255, 255, alpha});
    }
    Image image;
    ASSERT_TRUE(image.initWithRGBAData(rgba.data(), 4, 1, true, false));
    Texture2D* texture = Texture2D::createWithImage(*_stateCache, image, 1.0f, true);
    ASSERT_NE(texture, nullptr);
    texture->setAliasTexParameters();

    // Each drawn texel comes out as equal red, green and blue, so it can never match this
    // background. Even alpha 0, if it were wrongly drawn, would turn the column black and be
    // noticed.
    const Color4B kGreen(0, 255, 0, 255);
    clear(kGreen);
    QuadDrawState state = texturedState(texture);
    state.program = _programs->getProgram(GLProgramCache::kTexturedColorAlphaTest);
    state.alphaThreshold = test.threshold;
    // Replacing blend makes a drawn texel visible as its premultiplied white whatever its alpha.
    state.blendSource = GL_ONE;
    state.blendDestination = GL_ZERO;
    _batch->addQuad(rectQuad(0, 0, kSize, kSize), state);
    const auto pixels = readTarget();
    for (int column = 0; column < 4; ++column) {
        // Samples the middle of each 16-pixel column: x = 8, 24, 40 and 56.
        const Color4B pixel = pixelAt(pixels, column * 16 + 8, 32);
        const bool drawn = !(pixel == kGreen);
        EXPECT_EQ(drawn, test.columnDrawn[column]) << "column with alpha " << int(alphas[column]);
    }
}

// As fractions the alphas are 0, 0.39, 0.502 and 0.784. Threshold 0.5 therefore keeps 128 and 200,
// and 0.6 keeps only 200. The outer cases pin down the comparison: alpha 0 is dropped at threshold
// 0, and nothing gets above 1.
INSTANTIATE_TEST_SUITE_P(Thresholds, AlphaTest,
                         ::testing::Values(AlphaTestCase{0.0f, {false, true, true, true}},
                                           AlphaTestCase{0.5f, {false, false, true, true}},
                                           AlphaTestCase{0.6f, {false, false, false, true}},
                                           AlphaTestCase{1.0f, {false, false, false, false}}),
                         testsupport::ReadableParamName());

TEST_F(GLDrawing, QuadsWithDifferentThresholdsKeepTheirOwn) {
    const uint8_t rgba[] = {255, 255, 255, 100};
    Image image;
    ASSERT_TRUE(image.initWithRGBAData(rgba, 1, 1, true, false));
    Texture2D* texture = Texture2D::createWithImage(*_stateCache, image, 1.0f, true);
    ASSERT_NE(texture, nullptr);
    QuadDrawState state = texturedState(texture);
    state.program = _programs->getProgram(GLProgramCache::kTexturedColorAlphaTest);
    clear(kBlack);
    // The same state object is changed between the two calls, so the first quad must keep the
    // threshold it was queued with. Alpha 100 is 0.39, which passes 0.0 on the left half and fails
    // 0.9 on the right.
    state.alphaThreshold = 0.0f;
    _batch->addQuad(rectQuad(0, 0, 32, kSize), state);
    state.alphaThreshold = 0.9f;
    _batch->addQuad(rectQuad(32, 0, 32, kSize), state);
    const auto pixels = readTarget();
    EXPECT_NE(pixelAt(pixels, 10, 10).r, 0);
    EXPECT_TRUE(colorNear(pixelAt(pixels, 50, 10), kBlack, 0));
}

TEST_F(GLDrawing, ProgramThatDoesNotCompileIsNullAndLogsTheInfoLog) {
    std::vector<std::string> lines;
    setLogSink(
        [&](LogPriority, const std::string&, const std::string& message) { lines.push_back(message); });
    // The vertex shader is valid, so the failure must be pinned on the fragment stage. A single
    // message has to carry the program's name, the stage and the compiler's own text, recognised
    // by the undeclared word.
    GLProgram* program = GLProgram::create(*_stateCache, "broken", "void main() { gl_Position = vec4(0.0); }",
                                           "void main() { oops; }");
    setLogSink(nullptr);
    EXPECT_EQ(program, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'broken'"), std::string::npos);
    EXPECT_NE(lines[0].find("fragment shader does not compile"), std::string::npos);
    EXPECT_NE(lines[0].find("oops"), std::string::npos) << lines[0];
}

}  // namespace
