// Feeds arbitrary bytes to the command-text language: to extractWrap with the pairs of brackets the
// app uses, and to ZelkCommandSet as a whole command text. The checks restate the documented grammar:
// extractWrap splits the text without losing a byte, and a command text's parts all come back, each
// either as a command with a trimmed name and trimmed parameters or as an unparsed part.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/strutil.h"
#include "engine/base/AutoreleasePool.h"
#include "framework/ZelkCommand.h"
#include "framework/ZelkCommandSet.h"
#include "framework/ZelkCommandText.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Strings = std::vector<std::string>;

void checkExtractWrap(const std::string& text, char open, char close) {
    const std::string untouched = "\x01untouched";
    std::string inner = untouched;
    std::string before = untouched;
    std::string after = untouched;
    if (!extractWrap(inner, text, open, close, &before, &after)) {
        FUZZ_CHECK(inner == untouched && before == untouched && after == untouched);
        const size_t openAt = text.find(open);
        FUZZ_CHECK(openAt == std::string::npos || text.find(close, openAt + 1) == std::string::npos);
        return;
    }
    FUZZ_CHECK(before + open + inner + close + after == text);
    FUZZ_CHECK(before.find(open) == std::string::npos && inner.find(close) == std::string::npos);
}

bool isTrimmed(const std::string& text) {
    return strutil::trim(text) == text;
}

void checkCommand(const ZelkCommand* command) {
    const std::string& name = command->getName();
    FUZZ_CHECK(name.find('(') == std::string::npos && name.find(';') == std::string::npos);
    for (const std::string& param : command->getParams()) {
        FUZZ_CHECK(isTrimmed(param));
        FUZZ_CHECK(param.find(',') == std::string::npos && param.find(')') == std::string::npos);
    }
    FUZZ_CHECK(command->getNode() == nullptr);
}

void checkCommandSet(const std::string& text) {
    Strings unparsed;
    ZelkCommandSet* set = ZelkCommandSet::createFromZelkCommandText(text, &unparsed, nullptr);
    Strings handed;
    ZelkCommandSet* again = ZelkCommandSet::createFromZelkCommandText(
        text, [&handed](const std::string& part) { handed.push_back(part); }, nullptr);
    FUZZ_CHECK(handed == unparsed && (set == nullptr) == (again == nullptr));

    const std::string trimmed = strutil::trim(text);
    if (trimmed.empty() || trimmed[0] != '@') {
        FUZZ_CHECK(set == nullptr && unparsed.empty());
        return;
    }
    const size_t parts = strutil::split(trimmed.substr(1), ";").size();
    const size_t commands = set != nullptr ? set->count() : 0;
    FUZZ_CHECK(commands + unparsed.size() == parts);
    FUZZ_CHECK(set == nullptr || set->count() == again->count());
    if (set != nullptr) {
        for (const ZelkCommand* command : set->getCommands()) {
            checkCommand(command);
        }
    }
    for (const std::string& part : unparsed) {
        std::string inner;
        FUZZ_CHECK(!part.empty() && part.find(';') == std::string::npos);
        FUZZ_CHECK(!extractWrap(inner, part, '(', ')', nullptr, nullptr));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::silenceLogs();
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkExtractWrap(text, '(', ')');
    checkExtractWrap(text, '[', ']');
    if (size >= 2) {
        // Any pair of bytes, the same one twice included.
        checkExtractWrap(text, text.front(), text.back());
    }
    checkCommandSet(text);
    glanport::AutoreleasePool::getInstance()->clear();
    return 0;
}
