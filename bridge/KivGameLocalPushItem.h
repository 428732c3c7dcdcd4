#pragma once

// One local notification as the reminder schedules describe it. Only key, time, message, kind and extra reach
// the host; the three spare texts are kept for schedules that want to carry more with an item.

#include <string>

struct KivGameLocalPushItem {
    // The notification's identity: adding under a known key replaces it, removing by key cancels it.
    std::string key;
    // When it fires: 14 digits of local time, "%4d%02d%02d%02d%02d%02d".
    std::string time;
    std::string message;
    // Passed through untouched (the user-data reminders use 0, the catalogue reminders 1).
    int kind = 0;
    std::string spare1;
    std::string spare2;
    std::string spare3;
    std::string extra;
};
