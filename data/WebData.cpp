/*
 * Turns one JSON value into a download record, or into a null pointer when the entry cannot be
 * used. Types are checked before anything is converted, then the built record's checksum and size
 * are looked at. Members that are absent or null are accepted and become empty text or size 0.
 */
#include "data/WebData.h"

#include <algorithm>
#include <cctype>

#include <json/value.h>

#include "base/Log.h"

namespace {

constexpr const char* kTag = "WebData";

// Empty text passes, because all_of is true for an empty range; an entry without a checksum is
// therefore accepted. The cast is needed because isxdigit is undefined for negative char values.
bool isHexadecimal(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

std::unique_ptr<WebData> WebData::createFromJSON(const Json::Value& value) {
    if (value.isNull()) {
        return nullptr;
    }
    if (!value.isObject()) {
        glanport::log(glanport::LogPriority::Error, kTag, "Download entry is not an object; ignored");
        return nullptr;
    }
    // Looking up an absent member of a const value yields a null value, so absent and null are
    // treated alike below. The lookup needs an object, hence the isObject check before it.
    const Json::Value& url = value["url"];
    const Json::Value& size = value["size"];
    const Json::Value& checksum = value["checksum"];
    if (!(url.isNull() || url.isString()) || !(checksum.isNull() || checksum.isString())) {
        glanport::log(glanport::LogPriority::Error, kTag,
                      "Download entry with a url or checksum that is no text");
        return nullptr;
    }
    // A size of 3000000000 does not fit an int and is refused here, before asInt could fail on it.
    if (!(size.isNull() || size.isInt())) {
        glanport::log(glanport::LogPriority::Error, kTag,
                      "Download entry of %s has a size that is no 32-bit integer", url.asString().c_str());
        return nullptr;
    }
    auto web =
        std::make_unique<WebData>(url.asString(), size.isNull() ? 0 : size.asInt(), checksum.asString());
    if (!isHexadecimal(web->getChecksum())) {
        glanport::log(glanport::LogPriority::Error, kTag,
                      "Download entry of %s has a checksum that is not hexadecimal", web->getUrl().c_str());
        return nullptr;
    }
    // A negative size is only warned about: the record is still returned, so getSize() can be
    // below zero.
    if (web->getSize() < 0) {
        glanport::log(glanport::LogPriority::Warn, kTag, "Download entry of %s has the negative size %d",
                      web->getUrl().c_str(), web->getSize());
    }
    return web;
}

WebData::WebData(std::string url, int size, std::string checksum)
    : _url(std::move(url)), _size(size), _checksum(std::move(checksum)) {}
