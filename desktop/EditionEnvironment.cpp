#include "desktop/EditionEnvironment.h"

#include <json/json.h>

#include "base/JsonText.h"
#include "desktop/TextFile.h"

#include <sstream>

namespace {

struct Edition {
    const char* name;
    const char* publishStore;
    bool kidsSubscription;
    const char* marketId;
};

// One content service serves every edition; the store identifiers follow each store's naming (the App
// Store's are numeric).
constexpr const char* kContentServiceId = "phonics";

const Edition kEditions[] = {
    {"googlemarket", "googlemarket", false, "wimblet.phonics_android_googlemarket"},
    {"appstore", "appstore", false, "1000000001"},
    {"amazon", "amazon", false, "wimblet.phonics_android_amazon"},
    {"brennik", "brennik", false, "wimblet.phonics_android_brennik"},
    {"flindle", "googlemarket", true, "wimblet.phonics_android_flindle"},
};

// The library stores each value as text and compares the flag with "true", so it goes as a string.
std::string jsonOf(const Edition& edition) {
    std::ostringstream json;
    json << "{\"publishstore\":\"" << edition.publishStore << "\",\"isforflindle\":\""
         << (edition.kidsSubscription ? "true" : "false") << "\",\"cmsid\":\"" << kContentServiceId
         << "\",\"marketid\":\"" << edition.marketId << "\"}";
    return json.str();
}

}  // namespace

std::vector<std::string> EditionEnvironment::editionNames() {
    std::vector<std::string> names;
    for (const Edition& edition : kEditions) {
        names.emplace_back(edition.name);
    }
    return names;
}

bool EditionEnvironment::forEdition(const std::string& edition, std::string& json) {
    for (const Edition& known : kEditions) {
        if (edition == known.name) {
            json = jsonOf(known);
            return true;
        }
    }
    return false;
}

bool EditionEnvironment::fromFile(const std::string& path, std::string& json, std::string& error) {
    std::string text;
    if (!TextFile::read(path, "environment file", text, error)) {
        return false;
    }
    // The app reads its settings from the members of one object; anything else would start it on defaults
    // with nothing said.
    Json::Value root;
    std::string why;
    if (!JsonText::read(text, root, &why) || !root.isObject()) {
        error = "the environment file " + path + " is not a JSON object" + (why.empty() ? "" : ": " + why);
        return false;
    }
    json = text;
    return true;
}
