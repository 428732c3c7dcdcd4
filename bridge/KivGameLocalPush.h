#pragma once

// Local notifications through the host: the reminders that invite the child back on set days.

#include "bridge/KivGameLocalPushItem.h"

class KivGameLocalPush {
public:
    static KivGameLocalPush* sharedInstance();

    void addLocalPush(KivGameLocalPushItem& item);
    void removeLocalPush(const char* key);
    void removeAllLocalPushes();

private:
    KivGameLocalPush() = default;
};

void STATICCALL_KivGameLocalPush_addLocalPush(const char* key, const char* time, const char* message,
                                              int kind, const char* extra);
void STATICCALL_KivGameLocalPush_removeLocalPush(const char* key);
void STATICCALL_KivGameLocalPush_removeAllLocalPushes();
