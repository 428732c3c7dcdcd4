#pragma once

// Catalogue texts as the content service writes them, for the tests of the data library.

#include <string>
#include <vector>

namespace datatest {

inline std::string album(int id, const std::string& url, int size, const std::string& checksum,
                         const std::string& lang = "en") {
    return "{\"album_item_id\":" + std::to_string(id) + ",\"lang\":\"" + lang + "\",\"data\":{\"url\":\"" +
           url + "\",\"size\":" + std::to_string(size) + ",\"checksum\":\"" + checksum + "\"}}";
}

inline std::string catalogue(const std::vector<std::string>& albums, const std::string& config = "[]") {
    std::string list;
    for (const std::string& entry : albums) {
        list += (list.empty() ? "" : ",") + entry;
    }
    return "{\"album_list\":[" + list + "],\"config\":" + config + "}";
}

// A configuration entry of type "file" whose value names `url`.
inline std::string fileEntry(const std::string& key, const std::string& url) {
    return "{\"k\":\"" + key + "\",\"vt\":\"file\",\"v\":\"{\\\"url\\\":\\\"" + url + "\\\"}\"}";
}

}  // namespace datatest
