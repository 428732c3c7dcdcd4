#pragma once

#include <string>
#include <vector>

#include "engine/text/FontFace.h"

namespace glanport {

struct PlacedGlyph {
    const Glyph* glyph = nullptr;  // owned by the face's cache
    int penX = 0;                  // from the start of the line
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
};

// Breaks text into lines and places each glyph along its line, at the face's current size. Lines end at
// '\n' and, when a maximum width is given, wrap at the last space that keeps them within it.
class TextLayout {
public:
    TextLayout(FontFace& face, const std::u32string& text, int maxLineWidth);

    const std::vector<TextLine>& getLines() const { return _lines; }
    int getLineHeight() const { return _face.getMetrics().lineHeight; }
    int getWidth() const;
    int getHeight() const { return static_cast<int>(_lines.size()) * getLineHeight(); }

private:
    TextLine layOutLine(const std::u32string& text) const;
    void addParagraph(const std::u32string& paragraph, int maxLineWidth);
    std::u32string emitOverlongPrefixes(std::u32string line, int maxLineWidth);

    FontFace& _face;
    std::vector<TextLine> _lines;
};

}  // namespace glanport
