#include "engine/platform/SettingsFileFormat.h"

namespace glanport {

namespace {

// Maps the character after a backslash back to the byte it stands for; false for an unknown escape.
bool unescape(char code, char& byte) {
    switch (code) {
        case '\\':
            byte = '\\';
            return true;
        case 'n':
            byte = '\n';
            return true;
        case 'r':
            byte = '\r';
            return true;
        case '=':
            byte = '=';
            return true;
        case '0':
            byte = '\0';
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string SettingsFileFormat::encode(const std::map<std::string, std::string>& values) {
    std::string text = kHeader;
    text += '\n';
    for (const auto& [key, value] : values) {
        appendEscaped(key, text);
        text += '=';
        appendEscaped(value, text);
        text += '\n';
    }
    return text;
}

void SettingsFileFormat::appendEscaped(const std::string& raw, std::string& out) {
    for (char byte : raw) {
        switch (byte) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '=':
                out += "\\=";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out += byte;
                break;
        }
    }
}

bool SettingsFileFormat::decode(const std::string& text, std::map<std::string, std::string>& values) {
    const std::string header = std::string(kHeader) + "\n";
    // The trailing line feed shows the file was written to the end, not cut short.
    if (text.compare(0, header.size(), header) != 0 || text.back() != '\n')
        return false;
    std::map<std::string, std::string> decoded;
    size_t start = header.size();
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string key;
        std::string value;
        if (!decodeLine(text.substr(start, end - start), key, value))
            return false;
        decoded[key] = value;
        start = end + 1;
    }
    values.swap(decoded);
    return true;
}

bool SettingsFileFormat::decodeLine(const std::string& line, std::string& key, std::string& value) {
    std::string* field = &key;
    for (size_t i = 0; i < line.size(); ++i) {
        char byte = line[i];
        if (byte == '=') {
            if (field == &value)
                return false;
            field = &value;
        } else if (byte == '\\') {
            char decoded = 0;
            if (i + 1 == line.size() || !unescape(line[++i], decoded))
                return false;
            *field += decoded;
        } else if (byte == '\r' || byte == '\0') {
            // The encoder always escapes these; met raw, they are damage (a disk that lost power
            // leaves runs of zero bytes), and a value read through them would be silently wrong.
            return false;
        } else {
            *field += byte;
        }
    }
    return field == &value;
}

}  // namespace glanport
