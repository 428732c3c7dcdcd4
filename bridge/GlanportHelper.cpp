#include "bridge/GlanportHelper.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "GlanportHelper";
constexpr const char* kClassPath = "wimblet/GlanportHelper";

HostStaticCall hostCall(const char* method, const char* signature) {
    return HostStaticCall(kTag, kClassPath, method, signature);
}

}  // namespace

bool GlanportHelper::isPadSize() {
    return hostCall("isPadSize", "()Z").callBool();
}

int GlanportHelper::getDPI() {
    const int dpi = hostCall("getDPI", "()I").callOr(kDefaultDpi);
    // A density of zero or less would make every point-based distance zero; it cannot be a real screen.
    return dpi > 0 ? dpi : kDefaultDpi;
}

std::vector<std::string> GlanportHelper::getPreferredLanguageAndRegions() {
    return hostCall("getPreferredLanguageAndRegions", "()[Ljava/lang/String;").callStringArray();
}

std::string GlanportHelper::getCurrentLanguage() {
    return hostCall("getCurrentLanguage", "()Ljava/lang/String;").callOr("en");
}
