#pragma once

// The host's clock in the forms the app needs, the network state and a few device facts. Time strings are
// local times of exactly 14 digits ("%4d%02d%02d%02d%02d%02d"), so two of them compare chronologically as
// plain bytes.

#include <string>

class KivGameUtils {
public:
    // What getNetworkState answers; any other value counts as neither offline nor online.
    enum NetworkState { NETWORK_NONE = 1, NETWORK_LOCAL = 2, NETWORK_MOBILE = 3 };

    static KivGameUtils* sharedInstance();
    virtual ~KivGameUtils() = default;

    int getTimeZoneOffsetInSec();
    std::string getLocalTimeWithDelta(int seconds);
    std::string getTimeWithDelta(std::string time, int seconds);
    std::string convertTimeFrom1970Time(double seconds);
    int getElapsedTimeInSec(std::string from, std::string to);
    double timeFrom1970();
    int getNetworkState();
    void terminateApp();
    std::string getAppVersion();
    bool sendCSEmail(const char* first, const char* second, const char* third, bool flag);
    std::string getDevice();
    std::string getOSVersion();
    std::string getUniqueDeviceId();
    void openWebPage(const char* url);
    bool getIsTVMode();
    std::string getCountryCode();

private:
    KivGameUtils() = default;
};

int STATICCALL_KivGameUtils_getTimeZoneOffsetInSec();
std::string STATICCALL_KivGameUtils_getLocalTimeWithDelta(int seconds);
std::string STATICCALL_KivGameUtils_getTimeWithDelta(const std::string& time, int seconds);
std::string STATICCALL_KivGameUtils_convertTimeFrom1970Time(double seconds);
int STATICCALL_KivGameUtils_getElapsedTimeInSec(const std::string& from, const std::string& to);
double STATICCALL_KivGameUtils_timeFrom1970();
int STATICCALL_KivGameUtils_getNetworkState();
void STATICCALL_KivGameUtils_terminateApp();
std::string STATICCALL_KivGameUtils_getAppVersion();
bool STATICCALL_KivGameUtils_sendCSEmail(const char* first, const char* second, const char* third, bool flag);
std::string STATICCALL_KivGameUtils_getDevice();
std::string STATICCALL_KivGameUtils_getOSVersion();
std::string STATICCALL_KivGameUtils_getUniqueDeviceId();
void STATICCALL_KivGameUtils_openWebPage(const char* url);
bool STATICCALL_KivGameUtils_getIsTVMode();
std::string STATICCALL_KivGameUtils_getCountryCode();
