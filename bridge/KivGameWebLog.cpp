/*
 * Passes usage events to static methods of a host Java class. log() walks its variable arguments
 * and makes one addLogArgs call per complete pair, then names the event in a closing sendLog call.
 * Nothing is kept on this side between events.
 */
#include "bridge/KivGameWebLog.h"

#include <cstdarg>

#include "base/Log.h"
#include "bridge/HostStaticCall.h"

namespace {

constexpr const char* kTag = "KivGameWebLog";
constexpr const char* kClassPath = "wimblet/KivGameWebLog";

HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

}  // namespace

void STATICCALL_KivGameWebLog_addLogArgs(const char* key, const char* value) {
    static HostMethodSite site(kClassPath, "addLogArgs", "(Ljava/lang/String;Ljava/lang/String;)V");
    hostCall(site).callVoid(key, value);
}

void STATICCALL_KivGameWebLog_sendLog(const char* event) {
    static HostMethodSite site(kClassPath, "sendLog", "(Ljava/lang/String;)V");
    hostCall(site).callVoid(event);
}

KivGameWebLog* KivGameWebLog::sharedInstance() {
    static KivGameWebLog* instance = new KivGameWebLog();
    return instance;
}

void KivGameWebLog::log(const char* event, ...) {
    if (!event) {
        // Pairs handed over now would be sent with whatever event comes next, so none are.
        glanport::log(glanport::LogPriority::Warn, kTag, "Event without a name dropped");
        return;
    }
    va_list pairs;
    va_start(pairs, event);
    for (;;) {
        const char* key = va_arg(pairs, const char*);
        if (!key) {
            break;
        }
        const char* value = va_arg(pairs, const char*);
        // A null value drops its key as well, but the event still goes out with the pairs before
        // it: log("buy", "item", "7", "price", nullptr) sends the single pair item=7.
        if (!value) {
            break;
        }
        STATICCALL_KivGameWebLog_addLogArgs(key, value);
    }
    va_end(pairs);
    STATICCALL_KivGameWebLog_sendLog(event);
}
