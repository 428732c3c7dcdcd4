/*
 * Decodes byte by byte: ASCII is copied, and other bytes are looked up as lead bytes whose rule
 * gives the sequence length and the range of the second byte. A sequence that breaks off yields
 * one replacement character, and decoding resumes at the byte that did not fit.
 */
#include "engine/text/Utf8.h"

namespace glanport {

namespace {

struct SequenceRule {
    int length = 0;  // 0: not a lead byte
    char32_t initial = 0;
    // The second byte is narrower than a plain continuation to rule out overlong forms, surrogates and
    // values beyond U+10FFFF.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
};

SequenceRule ruleFor(unsigned char lead) {
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to length 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, lead & 0x1Fu, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, lead & 0x0Fu, 0xA0, 0xBF};
    // Must come before the range test below, which includes 0xED and would let surrogates through.
    if (lead == 0xED)
        return {3, lead & 0x0Fu, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, lead & 0x0Fu, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, lead & 0x07u, 0x90, 0xBF};
    if (lead == 0xF4)
        return {4, lead & 0x07u, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, lead & 0x07u, 0x80, 0xBF};
    return {};
}

}  // namespace

std::u32string decodeUtf8(const std::string& text, bool& hadInvalidBytes) {
    hadInvalidBytes = false;
    std::u32string decoded;
    decoded.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            decoded.push_back(lead);
            ++i;
            continue;
        }
        const SequenceRule rule = ruleFor(lead);
        char32_t codepoint = rule.initial;
        int consumed = 1;
        while (consumed < rule.length && i + consumed < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + consumed]);
            const unsigned char low = consumed == 1 ? rule.secondLow : 0x80;
            const unsigned char high = consumed == 1 ? rule.secondHigh : 0xBF;
            if (next < low || next > high) {
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            codepoint = (codepoint << 6) | (next & 0x3Fu);
            ++consumed;
        }
        if (rule.length != 0 && consumed == rule.length) {
            decoded.push_back(codepoint);
        } else {
            decoded.push_back(kReplacementCharacter);
            hadInvalidBytes = true;
        }
        // At least 1, so a stray byte cannot stall the loop. E2 82 41 consumes two bytes as
        // U+FFFD, then reads 41 as "A".
        i += static_cast<size_t>(consumed);
    }
    return decoded;
}

}  // namespace glanport
