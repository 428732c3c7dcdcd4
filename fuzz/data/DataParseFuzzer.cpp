// Feeds arbitrary bytes to both readers of the patcher's list configuration: the catalogue parser and the
// choice of files to update. Neither may crash, hang or leak, whatever the text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/DataManager.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet =
        (glanport::setLogSink([](glanport::LogPriority, const std::string&, const std::string&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    DataManager* data = DataManager::shareInstance();
    data->parseData(text);
    for (int id : data->getAlbumIds()) {
        data->getAlbumData(id);
    }
    data->hasDownloadableItems();
    data->getConfigDataAsIntArray("list");
    data->getConfigDataAsFilePath("banner");
    data->parseDataToBeUpdatedFile(text);
    return 0;
}
