#pragma once

// What the engine asks of the device through the host's engine helper class: the tablet-size query, the
// screen density and the languages. Defaults, for a host that cannot be asked: not a tablet, 160 dpi (the
// baseline density, so distances given in points stay usable), no preferred languages, English.

#include <string>
#include <vector>

class GlanportHelper {
public:
    static constexpr int kDefaultDpi = 160;

    static bool isPadSize();
    static int getDPI();
    // The device's preferred languages as "language-REGION", in the host's order.
    static std::vector<std::string> getPreferredLanguageAndRegions();
    // The device's interface language as a two-letter code.
    static std::string getCurrentLanguage();
};
