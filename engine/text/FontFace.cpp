/*
 * Turns codepoints into coverage bitmaps through one FreeType face and keeps the results per size.
 * Loading opens the face, refuses fonts without outlines to scale and selects a first size, so
 * that _current is set before a caller gets the object. After that, selectPixelSize moves the
 * FreeType face and _current together, and the glyph, metric and kerning queries rely on the two
 * agreeing.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace glanport {

namespace {

constexpr float kInitialPixelSize = 16.0f;

std::string describeLoadError(FT_Error error) {
    switch (error) {
        case FT_Err_Cannot_Open_Resource:
            return "cannot open the file";
        case FT_Err_Unknown_File_Format:
            return "not a font file";
        default:
            return "FreeType error " + std::to_string(error);
    }
}

// FreeType measures in 26.6 fixed point.
int roundedPixels(FT_Pos value) {
    // Adding 32, half a pixel, rounds to the nearest: 90 gives 122 >> 6 = 1, and 100 gives 132 >>
    // 6 = 2.
    return static_cast<int>((value + 32) >> 6);
}
int ceilPixels(FT_Pos value) {
    return static_cast<int>((value + 63) >> 6);
}
int floorPixels(FT_Pos value) {
    // The shift rounds down for negative values too: a descender of -200 (-3.125 pixels) becomes
    // -4, so the line keeps room for it.
    return static_cast<int>(value >> 6);
}

void copyCoverage(const FT_Bitmap& bitmap, Glyph& glyph) {
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.alpha.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows), 0);
    for (int y = 0; y < glyph.rows; ++y) {
        // Rows are stepped by pitch, which can exceed the width because of padding and is negative
        // for bitmaps stored bottom up.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            uint8_t coverage = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                coverage = row[x];
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Mono bitmaps pack eight pixels into a byte, highest bit first: x = 10 reads byte
                // 1 with mask 0x20.
                coverage = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            }
            glyph.alpha[static_cast<size_t>(y) * static_cast<size_t>(glyph.width) + x] = coverage;
        }
    }
}

}  // namespace

std::unique_ptr<FontFace> FontFace::load(FT_LibraryRec_* library, const std::string& path,
                                         std::string& reason) {
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Face(library, path.c_str(), 0, &face);
    if (error != 0) {
        reason = describeLoadError(error);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        reason = "not a scalable font";
        return nullptr;
    }
    // From here the object owns the face, so the early return below closes it through the
    // destructor.
    std::unique_ptr<FontFace> loaded(new FontFace(face));
    // Any size will do; it only spares every query a check for "no size chosen yet".
    if (!loaded->selectPixelSize(kInitialPixelSize)) {
        reason = "cannot be scaled";
        return nullptr;
    }
    return loaded;
}

FontFace::~FontFace() {
    FT_Done_Face(_face);
}

bool FontFace::selectPixelSize(float pixels) {
    // The key is in FreeType's 1/64 units, and at 72 dpi a point equals a pixel: 12.5 pixels
    // become 800. Sizes that round to the same key share one cache.
    const long key = std::lround(pixels * 64.0f);
    if (FT_Set_Char_Size(_face, 0, key, 72, 72) != 0) {
        return false;
    }
    SizeCache& cache = _sizes[key];
    // A line height of 0 marks an entry just created by the lookup, whose metrics are still to be
    // filled.
    if (cache.metrics.lineHeight == 0) {
        const FT_Size_Metrics& metrics = _face->size->metrics;
        cache.metrics.ascender = ceilPixels(metrics.ascender);
        cache.metrics.descender = floorPixels(metrics.descender);
        cache.metrics.lineHeight = ceilPixels(metrics.height);
    }
    // Map nodes stay where they are when other sizes are added, so this pointer remains valid.
    _current = &cache;
    return true;
}

const Glyph& FontFace::getGlyph(char32_t codepoint) {
    auto cached = _current->glyphs.find(codepoint);
    if (cached != _current->glyphs.end()) {
        return cached->second;
    }
    return _current->glyphs.emplace(codepoint, renderGlyph(codepoint)).first->second;
}

Glyph FontFace::renderGlyph(char32_t codepoint) const {
    Glyph glyph;
    glyph.index = FT_Get_Char_Index(_face, codepoint);
    // A glyph FreeType cannot render becomes blank space rather than failing the whole text.
    if (FT_Load_Glyph(_face, glyph.index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = _face->glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = roundedPixels(slot->advance.x);
    copyCoverage(slot->bitmap, glyph);
    return glyph;
}

int FontFace::getKerning(unsigned leftIndex, unsigned rightIndex) const {
    // Index 0 is the missing glyph, and callers also pass it for "no glyph before this one".
    if (!FT_HAS_KERNING(_face) || leftIndex == 0 || rightIndex == 0) {
        return 0;
    }
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(_face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &delta) != 0) {
        return 0;
    }
    return roundedPixels(delta.x);
}

}  // namespace glanport
