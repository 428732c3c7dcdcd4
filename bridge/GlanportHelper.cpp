/*
 * Answers questions about the device with one static host call each, and replaces a failed call by
 * a usable default so that callers need no error path.
 */
#include "bridge/GlanportHelper.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "GlanportHelper";
constexpr const char* kClassPath = "wimblet/GlanportHelper";

HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

}  // namespace

bool GlanportHelper::isPadSize() {
    static HostMethodSite site(kClassPath, "isPadSize", "()Z");
    return hostCall(site).callBool();
}

// Two cases end at 160: a call that fails, and a host that answers zero or less. An answer of 320
// is returned unchanged.
int GlanportHelper::getDPI() {
    static HostMethodSite site(kClassPath, "getDPI", "()I");
    const int dpi = hostCall(site).callOr(kDefaultDpi);
    // A density of zero or less would make every point-based distance zero; it cannot be a real screen.
    return dpi > 0 ? dpi : kDefaultDpi;
}

std::vector<std::string> GlanportHelper::getPreferredLanguageAndRegions() {
    static HostMethodSite site(kClassPath, "getPreferredLanguageAndRegions", "()[Ljava/lang/String;");
    return hostCall(site).callStringArray();
}

std::string GlanportHelper::getCurrentLanguage() {
    static HostMethodSite site(kClassPath, "getCurrentLanguage", "()Ljava/lang/String;");
    // "en" also stands in for a null answer from the host.
    return hostCall(site).callOr("en");
}
