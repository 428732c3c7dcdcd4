#pragma once

// Usage events for the host's logging service. The host collects an event's arguments one pair at a time and
// sends them with the event, so the pairs always go first.

class KivGameWebLog {
public:
    static KivGameWebLog* sharedInstance();

    // The further arguments are C strings in pairs, key then value, ended by a null (pass nullptr, not NULL,
    // which may be an integer of another width). Collecting stops at the first null key or null value.
    void log(const char* event, ...);

private:
    KivGameWebLog() = default;
};

void STATICCALL_KivGameWebLog_addLogArgs(const char* key, const char* value);
void STATICCALL_KivGameWebLog_sendLog(const char* event);
