#pragma once

#include <string>
#include <vector>

// The environment JSON the host hands to nativeInit: the store edition, the kids-subscription flag and
// the identifiers the patcher and the store links use. Each edition is what that store's build would pass.
class EditionEnvironment {
public:
    static constexpr const char* kDefaultEdition = "googlemarket";

    static std::vector<std::string> editionNames();
    // False for an unknown edition.
    static bool forEdition(const std::string& edition, std::string& json);
    // The file's text as it is: the library decides what a text that does not parse means.
    static bool fromFile(const std::string& path, std::string& json, std::string& error);
};
