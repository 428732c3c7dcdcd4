#pragma once

#include <memory>
#include <string>

namespace Json {
class Value;
}

// One downloadable file of the catalogue: where it is, how big it is and the MD5 it must have.
class WebData {
public:
    // Null for a null value, and (logged) for an entry that is not an object or whose members have the
    // wrong type, a size beyond 32 bits or a checksum that is not hexadecimal: such an entry cannot be
    // fetched or verified, so its album is shown as not on the device rather than guessed at.
    static std::unique_ptr<WebData> createFromJSON(const Json::Value& value);

    WebData(std::string url, int size, std::string checksum);

    const std::string& getUrl() const { return _url; }
    int getSize() const { return _size; }
    const std::string& getChecksum() const { return _checksum; }

private:
    std::string _url;
    int _size = 0;
    std::string _checksum;
};
