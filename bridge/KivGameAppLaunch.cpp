/*
 * Asks the host about another app, opens it or leads to its store page, with the texts of an
 * AppLaunchInfo as arguments. Each member function unpacks the fields its host method needs and
 * passes them to the free function for that method, which holds the static call site.
 * runOrInstallApp joins the four into one decision and may rewrite the caller's info on the way.
 */
#include "bridge/KivGameAppLaunch.h"

#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGameAppLaunch";
constexpr const char* kClassPath = "wimblet/KivGameAppLaunch";

HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

}  // namespace

// False also when the host call could not be made, so a failed query looks like an app that is not
// installed.
bool STATICCALL_KivGameAppLaunch_isInstalled(const char* packageName, const char* urlScheme) {
    static HostMethodSite site(kClassPath, "isInstalled", "(Ljava/lang/String;Ljava/lang/String;)Z");
    return hostCall(site).callBool(packageName, urlScheme);
}

bool STATICCALL_KivGameAppLaunch_runApp(const char* packageName, const char* urlScheme) {
    static HostMethodSite site(kClassPath, "runApp", "(Ljava/lang/String;Ljava/lang/String;)Z");
    return hostCall(site).callBool(packageName, urlScheme);
}

bool STATICCALL_KivGameAppLaunch_installApp(const char* store, const char* storeId, const char* extra1,
                                            const char* extra2) {
    static HostMethodSite site(kClassPath, "installApp",
                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z");
    return hostCall(site).callBool(store, storeId, extra1, extra2);
}

// A failed call gives an empty string, which runOrInstallApp treats as no answer.
std::string STATICCALL_KivGameAppLaunch_getProperPkgName(const char* packageName, const char* urlScheme) {
    static HostMethodSite site(kClassPath, "getProperPkgName",
                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    return hostCall(site).callString(packageName, urlScheme);
}

KivGameAppLaunch* KivGameAppLaunch::sharedInstance() {
    static KivGameAppLaunch* instance = new KivGameAppLaunch();
    return instance;
}

bool KivGameAppLaunch::isInstalled(AppLaunchInfo& info) {
    return STATICCALL_KivGameAppLaunch_isInstalled(info.packageName.c_str(), info.urlScheme.c_str());
}

bool KivGameAppLaunch::runApp(AppLaunchInfo& info) {
    return STATICCALL_KivGameAppLaunch_runApp(info.packageName.c_str(), info.urlScheme.c_str());
}

bool KivGameAppLaunch::installApp(AppLaunchInfo& info) {
    return STATICCALL_KivGameAppLaunch_installApp(info.store.c_str(), info.storeId.c_str(),
                                                  info.installExtra1.c_str(), info.installExtra2.c_str());
}

std::string KivGameAppLaunch::getProperPkgName(AppLaunchInfo& info) {
    return STATICCALL_KivGameAppLaunch_getProperPkgName(info.packageName.c_str(), info.urlScheme.c_str());
}

bool KivGameAppLaunch::runOrInstallApp(AppLaunchInfo& info) {
    // A failed query lands here too, and the result is then installApp's.
    if (!isInstalled(info)) {
        return installApp(info);
    }
    std::string properName = getProperPkgName(info);
    // An empty answer means the host could not say; the name the caller gave is still the best guess.
    if (!properName.empty()) {
        // Written to info because runApp reads the name from there: with "a" in info and the
        // answer "b", the host is asked to run "b", and the caller sees "b" afterwards.
        info.packageName = std::move(properName);
    }
    // A false result is returned as it is; the store is not tried after a failed start.
    return runApp(info);
}
