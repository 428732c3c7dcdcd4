// Feeds arbitrary bytes as a string-table file through the path the app uses: the engine's SAX parser,
// the string-table SAX reader and the dictionary maker, then the localized table that merges a base file
// and its language variant. Whatever the file, the table must hold exactly what the maker made, with
// every escape replaced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/app/ZelkLocalizedString.h"
#include "Classes/app/ZelkLocalizedStringDictMaker.h"
#include "Classes/app/ZelkLocalizedStringSAXReader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace glanport;

constexpr const char* kBaseFile = "strings/strings.xml";
constexpr const char* kVariantFile = "strings/strings-ko.xml";

// The resource root of the whole run; removed when the process ends.
class ResourceRoot {
public:
    ResourceRoot() {
        std::string name = std::filesystem::temp_directory_path().string() + "/strings-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(name.data()) != nullptr);
        _path = name;
        std::filesystem::create_directories(_path + "/strings");
        FileUtils::getInstance()->setResourceRoot(_path);
        ZelkLocalizedStringDictMaker::setFileParser(&ZelkLocalizedStringSAXReader::parseFile);
    }
    ~ResourceRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    void write(const std::string& relative, const std::string& contents) const {
        std::ofstream(_path + "/" + relative, std::ios::binary | std::ios::trunc) << contents;
    }

private:
    std::string _path;
};

// The escapes (backslash n, backslash t, backslash quote) are replaced one kind after the other. No
// replacement makes a backslash, an n or a t, so no newline or tab escape survives; but the quote's
// replacement can put a literal backslash next to a quote (backslash, backslash, quote becomes backslash,
// quote), which is the reader's right answer, not an escape it missed.
bool hasEscapeLeft(const std::string& text) {
    return text.find("\\n") != std::string::npos || text.find("\\t") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::silenceLogs();
    static const ResourceRoot root;
    const std::string text(reinterpret_cast<const char*>(data), size);
    root.write(kBaseFile, text);
    root.write(kVariantFile, text);

    ZelkLocalizedStringDictMaker maker;
    const ZelkLocalizedStringDictMaker::Dictionary dictionary = maker.dictionaryWithContentsOfFile(kBaseFile);
    FUZZ_CHECK(dictionary == maker.getDictionary());
    for (const auto& entry : dictionary) {
        FUZZ_CHECK(!hasEscapeLeft(entry.second));
    }

    // The variant holds the same text, so merging it over the base must change nothing.
    ZelkLocalizedString* table = ZelkLocalizedString::createFromXml(kBaseFile, "ko");
    FUZZ_CHECK(table != nullptr);
    for (const auto& [key, value] : dictionary) {
        const char* stored = table->getString(key);
        FUZZ_CHECK(stored != nullptr && value == stored);
    }
    AutoreleasePool::getInstance()->clear();
    return 0;
}
