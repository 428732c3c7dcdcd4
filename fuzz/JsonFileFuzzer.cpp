// Feeds arbitrary bytes as a JSON data file read through LocalUtil::parseJson, the app's reader of its own
// data files: it answers true with the file's value, or false leaving a null one, and never throws out (a
// nesting deeper than the reader's limit made it throw once).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <json/json.h>

#include "Classes/app/LocalUtil.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The resource root of the whole run; removed when the process ends.
class DataFolder {
public:
    DataFolder() {
        std::string name = std::filesystem::temp_directory_path().string() + "/json-fuzz-XXXXXX";
        FUZZ_CHECK(mkdtemp(name.data()) != nullptr);
        _path = name;
        glanport::FileUtils::getInstance()->setResourceRoot(_path);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    void write(const std::string& contents) const {
        std::ofstream(_path + "/data.json", std::ios::binary | std::ios::trunc) << contents;
        glanport::FileUtils::getInstance()->purgeCachedEntries();
    }

private:
    std::string _path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::silenceLogs();
    static const DataFolder folder;
    folder.write(std::string(reinterpret_cast<const char*>(data), size));
    Json::Value value(Json::objectValue);
    if (!LocalUtil::parseJson("data.json", &value)) {
        FUZZ_CHECK(value.isNull());
    }
    return 0;
}
