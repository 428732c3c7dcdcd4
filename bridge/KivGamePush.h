#pragma once

// Remote notifications and the app icon's badge, through the host.

class KivGamePush {
public:
    static KivGamePush* sharedInstance();

    void setBadgeNumber(int count);
    void clearBadgeNumber();
    void registerServiceAtFirstTime();
    void registerService();
    void unregisterService();

private:
    KivGamePush() = default;
};

void STATICCALL_KivGamePush_setBadgeCnt(int count);
void STATICCALL_KivGamePush_registerServiceAtFirstTime();
void STATICCALL_KivGamePush_registerPush();
void STATICCALL_KivGamePush_unregisterPush();
