#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace glanport {

// One rendered glyph in whole pixels; left and top place the bitmap relative to the pen on the baseline.
struct Glyph {
    unsigned index = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    std::vector<uint8_t> alpha;

    // How far right of the pen the glyph reaches, by advance or by ink, whichever is further.
    int rightExtent() const { return advance > left + width ? advance : left + width; }
};

struct FaceMetrics {
    int ascender = 0;
    int descender = 0;  // negative: below the baseline
    int lineHeight = 0;
};

// A loaded font file with rendered glyphs cached per pixel size, so that labels redrawn at a size they
// used before never rasterise a glyph twice.
class FontFace {
public:
    // Null with the reason when the file is missing or is not a font FreeType can read.
    static std::unique_ptr<FontFace> load(FT_LibraryRec_* library, const std::string& path,
                                          std::string& reason);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // Every query below answers for the size chosen last. False (and the size unchanged) when the face
    // cannot be scaled to that size.
    bool selectPixelSize(float pixels);
    const FaceMetrics& getMetrics() const { return _current->metrics; }
    // Codepoints the face lacks come back as its "missing glyph" shape.
    const Glyph& getGlyph(char32_t codepoint);
    // Extra space between two glyphs by their indices; 0 for faces without kerning.
    int getKerning(unsigned leftIndex, unsigned rightIndex) const;

private:
    struct SizeCache {
        FaceMetrics metrics;
        // Node-based so that references to cached glyphs stay valid while more are added.
        std::unordered_map<char32_t, Glyph> glyphs;
    };

    explicit FontFace(FT_FaceRec_* face) : _face(face) {}
    Glyph renderGlyph(char32_t codepoint) const;

    FT_FaceRec_* _face;
    std::map<long, SizeCache> _sizes;  // by size in 1/64 pixel
    SizeCache* _current = nullptr;
};

}  // namespace glanport
