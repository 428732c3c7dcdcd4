/*
 * Renders short texts through FontRasterizer and examines the resulting coverage bitmaps: where
 * the ink lies, how lines wrap and align, and what bad text, fonts or sizes produce. Expected
 * values are mostly measured from other renders of the same font and not written as pixel numbers,
 * so the tests depend little on exact glyph shapes. The fixture collects log messages, which lets
 * a test check that a failure is reported once and that normal use stays quiet. The last test goes
 * below the rasterizer and lays out a pair of letters directly on a FreeType face.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/Log.h"
#include "engine/text/FontRasterizer.h"
#include "engine/text/TextLayout.h"

using namespace glanport;

namespace {

// The tests read this font from the system, so it has to be installed at exactly this path.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct InkBounds {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when there is no ink
    bool any() const { return right >= left; }
    int centreX() const { return (left + right) / 2; }
    int centreY() const { return (top + bottom) / 2; }
};

InkBounds inkBounds(const TextBitmap& bitmap) {
    // The bounds start inside out, with left at the width and right at -1, so the first inked
    // pixel sets all four sides. A blank bitmap keeps right below left, which any() reports as no
    // ink.
    InkBounds ink{bitmap.width, bitmap.height, -1, -1};
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.at(x, y) != 0) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

class FontRasterizerTest : public ::testing::Test {
protected:
    FontRasterizerTest() {
        setLogSink(
            [this](LogPriority, const std::string&, const std::string& message) { logs.push_back(message); });
    }
    // The sink holds a pointer to this object. It is removed before the members are destroyed,
    // otherwise a later message would be written into a dead vector.
    ~FontRasterizerTest() override { setLogSink(nullptr); }

    TextBitmap render(const std::string& text, TextStyle style = {}) {
        return rasterizer.render(kFont, text, style);
    }

    static TextStyle boxed(float width, float height, TextHAlignment horizontal = TextHAlignment::Left,
                           TextVAlignment vertical = TextVAlignment::Top) {
        TextStyle style;
        style.box = Size(width, height);
        style.horizontal = horizontal;
        style.vertical = vertical;
        return style;
    }

    std::vector<std::string> logs;
    FontRasterizer rasterizer;
};

TEST_F(FontRasterizerTest, InkFillsTheTextAreaAndLeavesTheMarginsClear) {
    const TextBitmap fitted = render("Hello");
    ASSERT_FALSE(fitted.empty());
    EXPECT_EQ(fitted.alpha.size(), static_cast<size_t>(fitted.width * fitted.height));
    const InkBounds fittedInk = inkBounds(fitted);
    ASSERT_TRUE(fittedInk.any());
    // Five letters at 24 px span well over half the bitmap's width.
    EXPECT_GT(fittedInk.right - fittedInk.left, fitted.width / 2);

    const TextBitmap boxedText = render("Hello", boxed(300, 100));
    ASSERT_EQ(boxedText.width, 300);
    ASSERT_EQ(boxedText.height, 100);
    const InkBounds ink = inkBounds(boxedText);
    // The box places text at its top left by default, so the ink starts at the same pixel as in
    // the fitted bitmap. The extra space lies to the right and below.
    EXPECT_EQ(ink.left, fittedInk.left);
    EXPECT_EQ(ink.top, fittedInk.top);
    EXPECT_LT(ink.right, fitted.width);
    EXPECT_LT(ink.bottom, fitted.height);
    EXPECT_TRUE(logs.empty());
}

TEST_F(FontRasterizerTest, AlignmentMovesTheInkWithinTheBox) {
    const TextBitmap fitted = render("Hi");
    const int boxWidth = 300;
    const int boxHeight = 200;
    const InkBounds left = inkBounds(render("Hi", boxed(boxWidth, boxHeight)));
    const InkBounds centre = inkBounds(render("Hi", boxed(boxWidth, boxHeight, TextHAlignment::Center)));
    const InkBounds right = inkBounds(render("Hi", boxed(boxWidth, boxHeight, TextHAlignment::Right)));
    // Comparing two ink positions cancels the margin that the text carries in each render. What
    // remains is the free space, the box width minus the fitted width: half of it when centred,
    // rounded down, and the whole of it when aligned right.
    EXPECT_EQ(centre.left - left.left, (boxWidth - fitted.width) / 2);
    EXPECT_EQ(right.left - left.left, boxWidth - fitted.width);
    EXPECT_EQ(centre.top, left.top);

    const InkBounds middle =
        inkBounds(render("Hi", boxed(boxWidth, boxHeight, TextHAlignment::Left, TextVAlignment::Center)));
    const InkBounds bottom =
        inkBounds(render("Hi", boxed(boxWidth, boxHeight, TextHAlignment::Left, TextVAlignment::Bottom)));
    EXPECT_EQ(middle.top - left.top, (boxHeight - fitted.height) / 2);
    EXPECT_EQ(bottom.top - left.top, boxHeight - fitted.height);
    EXPECT_EQ(middle.left, left.left);
}

TEST_F(FontRasterizerTest, EachLineAddsOneLineHeight) {
    const TextBitmap one = render("Hello");
    const TextBitmap two = render("Hello\nWorld");
    const TextBitmap three = render("Hello\n\nWorld");
    EXPECT_EQ(two.height, 2 * one.height);
    // The empty line between the two line breaks takes up a full line height, which makes three
    // lines.
    EXPECT_EQ(three.height, 3 * one.height);
    EXPECT_GE(two.width, render("World").width);
    // The second line's ink starts below the first line.
    EXPECT_GT(inkBounds(two).bottom, one.height);
}

TEST_F(FontRasterizerTest, CentredLinesAreCentredOneByOne) {
    TextStyle style;
    style.horizontal = TextHAlignment::Center;
    const TextBitmap bitmap = render("WWWWWW\ni", style);
    // The short line's ink lies in the lower half, around the middle of the long line.
    InkBounds shortLine{bitmap.width, bitmap.height, -1, -1};
    // Two lines have equal heights, so starting halfway down leaves out the wide first line and
    // measures just the "i". The top and bottom values are not updated here and mean nothing.
    for (int y = bitmap.height / 2; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.at(x, y) != 0) {
                shortLine.left = std::min(shortLine.left, x);
                shortLine.right = std::max(shortLine.right, x);
            }
        }
    }
    ASSERT_TRUE(shortLine.left <= shortLine.right);
    // The tolerance of 3 pixels leaves room for rounding and for the uneven space a font puts on
    // either side of a letter.
    EXPECT_NEAR((shortLine.left + shortLine.right) / 2, bitmap.width / 2, 3);
}

TEST_F(FontRasterizerTest, WrapsAtSpacesToTheMaximumWidth) {
    const int lineHeight = render("one").height;
    TextStyle style;
    // The limit is measured from the font itself: "one two" fits with one pixel to spare, while
    // adding "three" would go past it.
    style.maxLineWidth = render("one two").width + 1;
    const TextBitmap wrapped = render("one two three four", style);
    EXPECT_LE(wrapped.width, style.maxLineWidth);
    EXPECT_EQ(wrapped.height, 3 * lineHeight);  // "one two" / "three" / "four"

    style.maxLineWidth = 1000;
    EXPECT_EQ(render("one two three four", style).height, lineHeight);
}

TEST_F(FontRasterizerTest, WordWiderThanTheLineIsCutBetweenCharacters) {
    const int lineHeight = render("a").height;
    TextStyle style;
    // The limit is the width of three letters, so ten letters need several lines. The check asks
    // for at least three and no exact number, because the letters differ in width.
    style.maxLineWidth = render("abc").width;
    const TextBitmap wrapped = render("abcdefghij", style);
    EXPECT_LE(wrapped.width, style.maxLineWidth);
    EXPECT_GE(wrapped.height, 3 * lineHeight);
    EXPECT_TRUE(inkBounds(wrapped).any());
}

TEST_F(FontRasterizerTest, InvalidUtf8IsDrawnWithReplacementCharactersAndLoggedOnce) {
    // The literal is split after \xff because a hexadecimal escape takes in every hex digit that
    // follows, and "B" is one. The last byte, \xc3, begins a two-byte sequence that never ends.
    const TextBitmap broken = render(
        "A\xff"
        "B\xc3");
    const TextBitmap replaced = render(
        "A\xef\xbf\xbd"
        "B\xef\xbf\xbd");
    ASSERT_FALSE(broken.empty());
    EXPECT_EQ(broken.width, replaced.width);
    EXPECT_EQ(broken.alpha, replaced.alpha);
    // Two bad bytes give one message, so the report is made per text and not per byte. The second
    // text spells out the replacement characters in valid UTF-8 and adds no message.
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(FontRasterizerTest, FontThatCannotBeLoadedGivesAnEmptyResultAndALogLine) {
    struct Case {
        const char* name;
        std::string path;
    };
    const std::string notAFont = ::testing::TempDir() + "font_rasterizer_not_a_font.ttf";
    std::FILE* file = std::fopen(notAFont.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("plain text", file);
    std::fclose(file);
    for (const Case& c : {Case{"missing", "/nonexistent/font.ttf"}, Case{"not a font", notAFont}}) {
        SCOPED_TRACE(c.name);
        // Cleared in each round so that the count belongs to this path alone. loadFont is called
        // after the count has been checked, since it may log as well.
        logs.clear();
        EXPECT_TRUE(rasterizer.render(c.path, "Hello", TextStyle{}).empty());
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find(c.path), std::string::npos);
        EXPECT_FALSE(rasterizer.loadFont(c.path));
    }
    std::remove(notAFont.c_str());
    // The earlier failures leave the rasterizer usable: a good font still loads through the same
    // object.
    EXPECT_TRUE(rasterizer.loadFont(kFont));
}

TEST_F(FontRasterizerTest, UnusableSizesGiveAnEmptyResultAndALogLine) {
    // Zero, negative, not a number and far too large: each is turned down with an empty bitmap and
    // a single message.
    for (float size : {0.0f, -12.0f, std::nanf(""), 100000.0f}) {
        SCOPED_TRACE(size);
        logs.clear();
        TextStyle style;
        style.pixelSize = size;
        EXPECT_TRUE(render("Hello", style).empty());
        EXPECT_EQ(logs.size(), 1u);
    }
}

TEST_F(FontRasterizerTest, EmptyTextIsEmptyUnlessABoxIsGiven) {
    EXPECT_TRUE(render("").empty());
    // A box fixes the bitmap's size even when there is nothing to draw, so the result is a blank
    // bitmap of 20 by 10 and not an empty one. Neither case counts as an error in the log.
    const TextBitmap box = render("", boxed(20, 10));
    EXPECT_EQ(box.width, 20);
    EXPECT_EQ(box.height, 10);
    EXPECT_FALSE(inkBounds(box).any());
    EXPECT_TRUE(logs.empty());
}

TEST_F(FontRasterizerTest, SizesAreCachedApart) {
    TextStyle small;
    small.pixelSize = 16;
    TextStyle large;
    large.pixelSize = 48;
    const TextBitmap first = render("Size", small);
    const TextBitmap big = render("Size", large);
    // The small size is drawn again after the large one. If the glyphs of the two sizes shared a
    // cache entry, or the face stayed at 48, this bitmap would differ from the first.
    const TextBitmap again = render("Size", small);
    EXPECT_GT(big.width, 2 * first.width);
    EXPECT_GT(big.height, 2 * first.height);
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.alpha, first.alpha);
}

TEST_F(FontRasterizerTest, HugeBoxIsClippedWithALogLine) {
    // The width is cut down to 8192 and the text is still drawn, so an oversized box costs a log
    // line and not the whole result.
    const TextBitmap clipped = render("Hi", boxed(100000, 10));
    EXPECT_EQ(clipped.width, 8192);
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(FontRasterizerTest, RgbaCopiesCoverageIntoAlpha) {
    const TextBitmap bitmap = render("Hi");
    const std::vector<uint8_t> rgba = bitmap.toRgba(Color3B(10, 20, 30));
    ASSERT_EQ(rgba.size(), bitmap.alpha.size() * 4);
    // Each pixel takes four bytes. The colour is the same everywhere, even where the coverage is
    // 0, and is not multiplied by it; the shape lives in the alpha byte alone.
    for (size_t i = 0; i < bitmap.alpha.size(); ++i) {
        ASSERT_EQ(rgba[4 * i], 10);
        ASSERT_EQ(rgba[4 * i + 1], 20);
        ASSERT_EQ(rgba[4 * i + 2], 30);
        ASSERT_EQ(rgba[4 * i + 3], bitmap.alpha[i]);
    }
}

TEST(TextLayout, KerningPullsPairsTogether) {
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    std::string reason;
    std::unique_ptr<FontFace> face = FontFace::load(library, kFont, reason);
    ASSERT_NE(face, nullptr) << reason;
    ASSERT_TRUE(face->selectPixelSize(48));
    const TextLayout layout(*face, U"AV", 0);
    ASSERT_EQ(layout.getLines().size(), 1u);
    const std::vector<PlacedGlyph>& glyphs = layout.getLines()[0].glyphs;
    ASSERT_EQ(glyphs.size(), 2u);
    // Without kerning the second letter would start exactly one advance after the first. A smaller
    // pen position means the pair was moved closer together.
    EXPECT_LT(glyphs[1].penX, glyphs[0].glyph->advance);
    // The face has to go before the library, because closing the library destroys the faces still
    // open in it, and releasing this one afterwards would touch freed memory.
    face.reset();
    FT_Done_FreeType(library);
}

}  // namespace
