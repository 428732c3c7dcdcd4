#pragma once

// Other apps through the host: whether one is installed, opening it, and its page in a store.

#include <string>

class KivGameAppLaunch {
public:
    struct AppLaunchInfo {
        // The store edition the app is sought in.
        std::string store;
        std::string packageName;
        std::string urlScheme;
        // The app's identifier in that store.
        std::string storeId;
        std::string installExtra1;
        std::string installExtra2;
    };

    static KivGameAppLaunch* sharedInstance();

    bool isInstalled(AppLaunchInfo& info);
    bool runApp(AppLaunchInfo& info);
    bool installApp(AppLaunchInfo& info);
    std::string getProperPkgName(AppLaunchInfo& info);
    // Opens the app when it is installed (under the package name it is installed with, which info then
    // carries), otherwise its store page.
    bool runOrInstallApp(AppLaunchInfo& info);

private:
    KivGameAppLaunch() = default;
};

bool STATICCALL_KivGameAppLaunch_isInstalled(const char* packageName, const char* urlScheme);
bool STATICCALL_KivGameAppLaunch_runApp(const char* packageName, const char* urlScheme);
bool STATICCALL_KivGameAppLaunch_installApp(const char* store, const char* storeId, const char* extra1,
                                            const char* extra2);
std::string STATICCALL_KivGameAppLaunch_getProperPkgName(const char* packageName, const char* urlScheme);
