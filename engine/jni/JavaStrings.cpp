#include "engine/jni/JavaStrings.h"

#include <cstdint>

namespace glanport {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}
bool isSurrogate(uint32_t codePoint) {
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

// Decodes one character at text[0]; returns how many bytes it used (at least one). Malformed input yields
// U+FFFD and consumes the longest prefix that could have started a valid character, as browsers do, so one
// bad byte costs one replacement character and never swallows the good text after it. In modified mode C0 80
// is NUL and encoded surrogates are accepted (they are paired up by the caller); four-byte forms are not part
// of that encoding.
size_t decodeOne(std::string_view text, bool modified, uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (modified && lead == 0xC0 && text.size() >= 2 && static_cast<unsigned char>(text[1]) == 0x80) {
        codePoint = 0;
        return 2;
    }
    size_t length = 0;
    uint32_t value = 0;
    uint32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (!modified && lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        codePoint = kReplacement;
        return 1;
    }
    size_t used = 1;
    for (; used < length; ++used) {
        if (used >= text.size() || !isContinuation(static_cast<unsigned char>(text[used]))) {
            codePoint = kReplacement;
            return used;
        }
        value = (value << 6) | (static_cast<unsigned char>(text[used]) & 0x3F);
    }
    const bool surrogateAllowed = modified;
    if (value < minimum || value > 0x10FFFF || (isSurrogate(value) && !surrogateAllowed)) {
        codePoint = kReplacement;
        return length;
    }
    codePoint = value;
    return length;
}

void appendUnit(std::string& out, uint32_t unit) {
    // Modified UTF-8 never uses the one-byte form for NUL, so embedded NULs survive C-string handling in the
    // VM.
    if (unit != 0 && unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x10000) {
        appendUnit(out, codePoint);
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool isPlainAscii(std::string_view text) {
    for (char c : text) {
        if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string JavaStrings::modifiedFromUtf8(std::string_view utf8) {
    if (isPlainAscii(utf8)) {
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size() + 8);
    while (!utf8.empty()) {
        uint32_t codePoint = 0;
        utf8.remove_prefix(decodeOne(utf8, false, codePoint));
        if (codePoint >= 0x10000) {
            const uint32_t offset = codePoint - 0x10000;
            appendUnit(out, 0xD800 + (offset >> 10));
            appendUnit(out, 0xDC00 + (offset & 0x3FF));
        } else {
            appendUnit(out, codePoint);
        }
    }
    return out;
}

std::string JavaStrings::utf8FromModified(std::string_view modified) {
    if (isPlainAscii(modified)) {
        return std::string(modified);
    }
    std::string out;
    out.reserve(modified.size());
    while (!modified.empty()) {
        uint32_t unit = 0;
        modified.remove_prefix(decodeOne(modified, true, unit));
        if (unit >= 0xD800 && unit <= 0xDBFF && !modified.empty()) {
            uint32_t low = 0;
            const size_t used = decodeOne(modified, true, low);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                modified.remove_prefix(used);
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        // A surrogate without its partner is not a character; standard UTF-8 cannot carry it.
        appendUtf8(out, isSurrogate(unit) ? kReplacement : unit);
    }
    return out;
}

jstring JavaStrings::newString(JNIEnv* env, const char* utf8) {
    if (!utf8) {
        return nullptr;
    }
    const std::string_view text(utf8);
    return isPlainAscii(text) ? env->NewStringUTF(utf8) : env->NewStringUTF(modifiedFromUtf8(text).c_str());
}

jstring JavaStrings::newString(JNIEnv* env, std::string_view utf8) {
    return env->NewStringUTF(modifiedFromUtf8(utf8).c_str());
}

std::string JavaStrings::toUtf8(JNIEnv* env, jstring string) {
    if (!string) {
        return std::string();
    }
    const char* chars = env->GetStringUTFChars(string, nullptr);
    if (!chars) {
        // Only when the VM is out of memory; it has an OutOfMemoryError pending, which the caller's check
        // clears.
        return std::string();
    }
    std::string result = utf8FromModified(chars);
    env->ReleaseStringUTFChars(string, chars);
    return result;
}

}  // namespace glanport
