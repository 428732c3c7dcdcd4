#pragma once

#include <string>

namespace glanport {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes UTF-8, replacing each ill-formed part (the longest prefix of a sequence that could still have
// been valid, or a single stray byte) with U+FFFD, as the Unicode standard recommends. Sets hadInvalidBytes
// when anything was replaced.
std::u32string decodeUtf8(const std::string& text, bool& hadInvalidBytes);

}  // namespace glanport
