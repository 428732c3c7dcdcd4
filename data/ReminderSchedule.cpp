/*
 * Plans a fixed table of reminders from the install time and hands the ones still ahead to the
 * host's local pushes. The first run stores the install time and a random minute as properties.
 * Later runs read both back, so the same table gives the same times at every start. The host's old
 * pushes are all removed before new ones are added, so a restart replaces them instead of doubling
 * them.
 */
#include "data/ReminderSchedule.h"

#include "base/strutil.h"
#include "bridge/KivGameLocalPush.h"
#include "bridge/KivGameProperty.h"
#include "bridge/KivGameUtils.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kInstalledTimeKey = "installed_time";
constexpr const char* kRandomDeltaMinuteKey = "random_delta_min";
constexpr int kRandomDeltaMinuteRange = 30;
constexpr int kReminderKind = 1;
constexpr const char* kReminderKeyFormat = "local_push_key_%d";
constexpr const char* kReminderTimeOfDayFormat = "09%02d00";
struct Reminder {
    double offsetSeconds;
    const char* messageKey;
};
constexpr Reminder kReminders[] = {{86400, "localpush_1day_msg"},
                                   {172800, "localpush_2day_msg"},
                                   {259200, "localpush_3day_msg"},
                                   {604800, "localpush_7day_msg"},
                                   {1209600, "localpush_14day_msg"}};

}  // namespace

void ReminderSchedule::registerOnce(const TextSource& text) {
    if (_registered) {
        return;
    }
    _registered = true;
    KivGameProperty* properties = KivGameProperty::sharedInstance();
    KivGameUtils* utils = KivGameUtils::sharedInstance();
    double installed = properties->getDouble(kInstalledTimeKey, -1.0);
    // The default of -1 marks a value that was never stored; a stored time is zero or more and is
    // kept.
    if (installed < 0) {
        installed = utils->timeFrom1970();
        properties->setDouble(kInstalledTimeKey, installed);
    }
    int minute = properties->getInt(kRandomDeltaMinuteKey, -1);
    if (minute < 0) {
        // Spreads the reminders of all devices over half an hour, so they do not all return at once.
        minute = ZelkUtil::random_int(kRandomDeltaMinuteRange);
        properties->setInt(kRandomDeltaMinuteKey, minute);
    }
    const std::string now = utils->getLocalTimeWithDelta(0);
    KivGameLocalPush::sharedInstance()->removeAllLocalPushes();
    for (size_t i = 0; i < sizeof(kReminders) / sizeof(kReminders[0]); ++i) {
        // Only the date part is kept and the time of day is put in its place: minute 7 turns the
        // format into "090700", whatever hour the app was installed.
        const std::string date =
            utils->convertTimeFrom1970Time(installed + kReminders[i].offsetSeconds).substr(0, 8);
        const std::string time = date + strutil::format(kReminderTimeOfDayFormat, minute);
        // This is a text comparison, which follows time order only while both strings have the
        // same fixed-width layout, largest unit first.
        if (now < time) {
            KivGameLocalPushItem item;
            // The key uses the table index, so skipped reminders leave gaps: with the first one
            // past, the keys start at local_push_key_1.
            item.key = strutil::format(kReminderKeyFormat, static_cast<int>(i));
            item.time = time;
            item.message = text ? text(kReminders[i].messageKey) : std::string(kReminders[i].messageKey);
            item.kind = kReminderKind;
            KivGameLocalPush::sharedInstance()->addLocalPush(item);
        }
    }
}
