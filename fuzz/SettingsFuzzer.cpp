// Feeds arbitrary bytes to the stored-settings format twice: to the decoder alone, and as the settings
// file UserDefault finds in its writable directory. A file that decodes must load unchanged with every
// entry readable; any other file must be kept aside byte for byte and the settings must start empty
// and be savable again. Losing a user's file, even a broken one, is the fault looked for here.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsFileFormat.h"
#include "engine/platform/UserDefault.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace glanport;
using Values = std::map<std::string, std::string>;

// One directory for the whole run, emptied before every input; removed when the process ends.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string name = std::filesystem::temp_directory_path().string() + "/settings-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(name.data()) != nullptr);
        _path = name;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    void empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(_path)) {
            std::filesystem::remove_all(entry.path());
        }
    }
    std::string file(const std::string& name) const { return _path + "/" + name; }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The decoder takes only what the encoder writes, so every entry line of an accepted file must be
// exactly the line the encoder writes for the entry it decoded to (order and repeats aside).
void checkLinesAreCanonical(const std::string& text) {
    const std::string header = std::string(SettingsFileFormat::kHeader) + "\n";
    for (size_t start = header.size(); start < text.size();) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end + 1 - start);
        Values entry;
        FUZZ_CHECK(SettingsFileFormat::decode(header + line, entry) && entry.size() == 1);
        FUZZ_CHECK(SettingsFileFormat::encode(entry) == header + line);
        start = end + 1;
    }
}

// Decodes, and returns whether the text was a settings file; checks the decoder's own promises.
bool checkDecoder(const std::string& text, Values& decoded) {
    const Values sentinel = {{"untouched", "on failure"}};
    decoded = sentinel;
    if (!SettingsFileFormat::decode(text, decoded)) {
        FUZZ_CHECK(decoded == sentinel);
        return false;
    }
    Values again;
    FUZZ_CHECK(SettingsFileFormat::decode(SettingsFileFormat::encode(decoded), again));
    FUZZ_CHECK(again == decoded);
    checkLinesAreCanonical(text);
    return true;
}

void readEveryType(UserDefault* settings, const std::string& key) {
    settings->getBoolForKey(key);
    settings->getIntegerForKey(key);
    settings->getFloatForKey(key);
    settings->getDoubleForKey(key);
}

void checkLoaded(UserDefault* settings, const ScratchDirectory& scratch, const std::string& text,
                 const Values& decoded) {
    FUZZ_CHECK(readFile(scratch.file(UserDefault::kFileName)) == text);
    FUZZ_CHECK(!std::filesystem::exists(scratch.file(std::string(UserDefault::kFileName) + ".corrupt-1")));
    for (const auto& [key, value] : decoded) {
        FUZZ_CHECK(settings->getStringForKey(key, "\x01missing") == value);
        readEveryType(settings, key);
    }
}

void checkKeptAside(UserDefault* settings, const ScratchDirectory& scratch, const std::string& text) {
    const std::string aside = scratch.file(std::string(UserDefault::kFileName) + ".corrupt-1");
    FUZZ_CHECK(!std::filesystem::exists(scratch.file(UserDefault::kFileName)));
    FUZZ_CHECK(std::filesystem::exists(aside) && readFile(aside) == text);
    FUZZ_CHECK(settings->getStringForKey("probe", "default") == "default");
    // The settings work again, and saving them leaves the kept file alone.
    settings->setStringForKey("probe", text);
    settings->reload();
    FUZZ_CHECK(settings->getStringForKey("probe") == text);
    FUZZ_CHECK(readFile(aside) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::silenceLogs();
    static const ScratchDirectory scratch;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Values decoded;
    const bool isSettingsFile = checkDecoder(text, decoded);

    scratch.empty();
    { std::ofstream(scratch.file(UserDefault::kFileName), std::ios::binary) << text; }
    FileUtils::getInstance()->setWritablePath(scratch.path());
    UserDefault* settings = UserDefault::getInstance();
    settings->reload();
    if (isSettingsFile) {
        checkLoaded(settings, scratch, text, decoded);
    } else {
        checkKeptAside(settings, scratch, text);
    }
    return 0;
}
