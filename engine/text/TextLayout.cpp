/*
 * Splits text into paragraphs at line feeds, fills lines word by word and measures each attempt by
 * laying it out in full. Without a width limit, a paragraph becomes one line. With one,
 * addParagraph holds back the line being filled, and emitOverlongPrefixes cuts pieces off it
 * whenever a single word is too wide.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace glanport {

namespace {

// Empty parts are kept: "a\n\nb" gives three, and empty text gives one, so blank lines keep their
// height.
std::vector<std::u32string> splitAt(const std::u32string& text, char32_t separator) {
    std::vector<std::u32string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start));
        if (end == std::u32string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

}  // namespace

TextLayout::TextLayout(FontFace& face, const std::u32string& text, int maxLineWidth) : _face(face) {
    for (const std::u32string& paragraph : splitAt(text, U'\n')) {
        addParagraph(paragraph, maxLineWidth);
    }
}

int TextLayout::getWidth() const {
    int widest = 0;
    for (const TextLine& line : _lines) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

TextLine TextLayout::layOutLine(const std::u32string& text) const {
    TextLine line;
    int pen = 0;
    unsigned previous = 0;
    for (char32_t codepoint : text) {
        const Glyph& glyph = _face.getGlyph(codepoint);
        pen += _face.getKerning(previous, glyph.index);
        line.glyphs.push_back({&glyph, pen});
        // The maximum is kept because a later glyph can end to the left of an earlier one's ink.
        line.width = std::max(line.width, pen + glyph.rightExtent());
        pen += glyph.advance;
        previous = glyph.index;
    }
    return line;
}

void TextLayout::addParagraph(const std::u32string& paragraph, int maxLineWidth) {
    if (maxLineWidth <= 0) {
        _lines.push_back(layOutLine(paragraph));
        return;
    }
    std::u32string line;
    bool started = false;
    for (const std::u32string& word : splitAt(paragraph, U' ')) {
        const std::u32string candidate = started ? line + U' ' + word : word;
        // The flag, not an empty line, tells the first word apart, so leading spaces survive. On a
        // wrap, the space between the words is dropped.
        if (!started || layOutLine(candidate).width <= maxLineWidth) {
            line = candidate;
        } else {
            _lines.push_back(layOutLine(line));
            line = word;
        }
        started = true;
        line = emitOverlongPrefixes(line, maxLineWidth);
    }
    _lines.push_back(layOutLine(line));
}

// A word wider than the whole line is cut between characters rather than left to spill out of its box.
std::u32string TextLayout::emitOverlongPrefixes(std::u32string line, int maxLineWidth) {
    TextLine laidOut = layOutLine(line);
    // A single character wider than the limit stays whole; as each pass removes at least one
    // character, the loop ends. With glyphs 10 wide and a limit of 25, six characters give two
    // lines of two and return the last two for the next word to join.
    while (laidOut.width > maxLineWidth && line.size() > 1) {
        size_t fitting = 1;
        while (fitting < laidOut.glyphs.size()) {
            const PlacedGlyph& next = laidOut.glyphs[fitting];
            if (next.penX + next.glyph->rightExtent() > maxLineWidth) {
                break;
            }
            ++fitting;
        }
        _lines.push_back(layOutLine(line.substr(0, fitting)));
        line.erase(0, fitting);
        laidOut = layOutLine(line);
    }
    return line;
}

}  // namespace glanport
