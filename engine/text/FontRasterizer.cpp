/*
 * Draws a text in steps: check the size, find or load the face, select the size, decode the UTF-8,
 * lay out the lines, then copy each glyph into a zeroed bitmap. Faces are kept by path and shared
 * between calls, so the size is selected anew for each render before anything is measured. The
 * layout only points at glyphs in the face's cache, which ties it to that face and that size until
 * drawing is done. Problems are logged and end in an empty bitmap, a clipped one or replacement
 * characters.
 */
#include "engine/text/FontRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace glanport {

namespace {

constexpr const char* kTag = "FontRasterizer";
// Beyond what any GL texture holds; larger requests are clipped instead of exhausting memory.
constexpr int kMaxBitmapSide = 8192;
constexpr float kMaxPixelSize = 1024.0f;

int boxSide(float requested, int fitted, const char* which) {
    // Limited before the conversion to int, which a huge float would overflow. The extra 1 keeps
    // such a request above the maximum, so it still reaches the warning: 100000 becomes 8193, then
    // 8192, while 100.2 simply rounds up to 101.
    const float limited = std::min(requested, static_cast<float>(kMaxBitmapSide + 1));
    int side = requested > 0.0f ? static_cast<int>(std::ceil(limited)) : fitted;
    if (side > kMaxBitmapSide) {
        log(LogPriority::Warn, kTag, "text %s clipped to %d pixels", which, kMaxBitmapSide);
        side = kMaxBitmapSide;
    }
    return side;
}

// The result is negative when the text is larger than its space: 140 in 100 gives -20 centred and
// -40 at the end. The text then overflows on both sides or at the start, and blit cuts off what
// lies outside.
int alignedOffset(int space, int used, bool toCentre, bool toEnd) {
    if (toCentre) {
        return (space - used) / 2;
    }
    return toEnd ? space - used : 0;
}

void blit(const Glyph& glyph, int originX, int originY, TextBitmap& target) {
    for (int y = 0; y < glyph.rows; ++y) {
        const int targetY = originY + y;
        // Clipping is done per pixel because glyphs may start at negative positions or reach past
        // a box smaller than the text.
        if (targetY < 0 || targetY >= target.height) {
            continue;
        }
        for (int x = 0; x < glyph.width; ++x) {
            const int targetX = originX + x;
            if (targetX < 0 || targetX >= target.width) {
                continue;
            }
            uint8_t& pixel =
                target.alpha[static_cast<size_t>(targetY) * static_cast<size_t>(target.width) + targetX];
            // Overlapping glyphs (tight kerning) keep the stronger coverage instead of adding up to a dark
            // seam.
            pixel =
                std::max(pixel, glyph.alpha[static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + x]);
        }
    }
}

void drawLayout(const TextLayout& layout, const FaceMetrics& metrics, const TextStyle& style,
                TextBitmap& target) {
    const int top = alignedOffset(target.height, layout.getHeight(), style.vertical == TextVAlignment::Center,
                                  style.vertical == TextVAlignment::Bottom);
    // The first baseline lies one ascender below the top of the text block, and each further one a
    // line height lower.
    int baseline = top + metrics.ascender;
    for (const TextLine& line : layout.getLines()) {
        const int left = alignedOffset(target.width, line.width, style.horizontal == TextHAlignment::Center,
                                       style.horizontal == TextHAlignment::Right);
        for (const PlacedGlyph& placed : line.glyphs) {
            // The glyph's top counts upwards from the baseline while bitmap rows count downwards,
            // hence the subtraction: baseline 20 and top 15 put the first row at 5.
            blit(*placed.glyph, left + placed.penX + placed.glyph->left, baseline - placed.glyph->top,
                 target);
        }
        baseline += metrics.lineHeight;
    }
}

}  // namespace

FontRasterizer* FontRasterizer::getInstance() {
    static FontRasterizer* instance = new FontRasterizer();
    return instance;
}

FontRasterizer::FontRasterizer() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        log(LogPriority::Error, kTag, "FreeType did not start; no text will be drawn");
        // With _library left null, findFace returns null for each path and render gives empty
        // bitmaps.
        return;
    }
    _library = library;
}

FontRasterizer::~FontRasterizer() {
    // Faces must be closed before the library: FT_Done_FreeType destroys the faces still open, and
    // closing them afterwards would touch freed memory.
    _faces.clear();
    if (_library) {
        FT_Done_FreeType(_library);
    }
}

bool FontRasterizer::loadFont(const std::string& fontPath) {
    return findFace(fontPath) != nullptr;
}

FontFace* FontRasterizer::findFace(const std::string& fontPath) {
    auto loaded = _faces.find(fontPath);
    if (loaded != _faces.end()) {
        return loaded->second.get();
    }
    if (!_library) {
        return nullptr;
    }
    // Failures are not remembered: a font that arrives later (a download) is picked up on the next try.
    std::string reason;
    std::unique_ptr<FontFace> face = FontFace::load(_library, fontPath, reason);
    if (!face) {
        log(LogPriority::Warn, kTag, "cannot load font '%s': %s", fontPath.c_str(), reason.c_str());
        return nullptr;
    }
    return _faces.emplace(fontPath, std::move(face)).first->second.get();
}

TextBitmap FontRasterizer::render(const std::string& fontPath, const std::string& utf8,
                                  const TextStyle& style) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(style.pixelSize > 0.0f && style.pixelSize <= kMaxPixelSize)) {
        log(LogPriority::Warn, kTag, "unusable text size %g", static_cast<double>(style.pixelSize));
        return {};
    }
    FontFace* face = findFace(fontPath);
    if (!face) {
        return {};
    }
    if (!face->selectPixelSize(style.pixelSize)) {
        log(LogPriority::Warn, kTag, "font '%s' cannot be drawn at %g pixels", fontPath.c_str(),
            static_cast<double>(style.pixelSize));
        return {};
    }
    bool hadInvalidBytes = false;
    const std::u32string text = decodeUtf8(utf8, hadInvalidBytes);
    if (hadInvalidBytes) {
        log(LogPriority::Warn, kTag, "text is not valid UTF-8; bad bytes drawn as U+FFFD");
    }
    TextBitmap bitmap;
    // Both sides are needed to count as a box here. Empty text with a box goes on and yields a
    // fully transparent bitmap of the box's size.
    const bool hasBox = style.box.width > 0.0f && style.box.height > 0.0f;
    if (text.empty() && !hasBox) {
        return bitmap;
    }
    // The size must not change from here until drawLayout returns, since line heights and metrics
    // are read from the face's current size.
    const TextLayout layout(*face, text, style.maxLineWidth);
    bitmap.width = boxSide(style.box.width, layout.getWidth(), "width");
    bitmap.height = boxSide(style.box.height, layout.getHeight(), "height");
    bitmap.alpha.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
    drawLayout(layout, face->getMetrics(), style, bitmap);
    return bitmap;
}

}  // namespace glanport
