#pragma once

#include <functional>
#include <string>

// The reminders the host shows on the days after the app was installed: five messages at nine in the morning
// plus a minute of this device's own (so that not every device calls its child back at once), each scheduled
// while it is still ahead. The install time and the minute are kept in the host's properties.
class ReminderSchedule {
public:
    using TextSource = std::function<std::string(const char* key)>;

    // Replaces the host's reminders with those still ahead, the first time only.
    void registerOnce(const TextSource& text);
    void reset() { _registered = false; }

private:
    bool _registered = false;
};
