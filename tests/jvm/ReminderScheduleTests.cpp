/*
 * Checks how local reminders are planned: registerOnce reads or creates an install time and a
 * minute, removes the old reminders and adds five new ones. The host's clock and stored values are
 * scripted, so the expected dates are fixed and only a newly drawn minute can vary. The schedule
 * remembers that it has registered, and further calls do nothing until reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strutil.h"
#include "data/ReminderSchedule.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

using jvmtest::host::answer;

class ReminderScheduleTest : public HostTest {
protected:
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : hostCalls()) {
            // With start position 0, rfind can match only at the very beginning, so this is a
            // prefix test that does not search the rest of the text.
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    // Gives back the key as the message, so the expected calls show which key was asked for.
    static std::string keyItself(const char* key) { return key; }

    ReminderSchedule _schedule;
};

TEST_F(ReminderScheduleTest, FirstStartStoresTheInstallTimeAndADrawnMinute) {
    // An answer of -1 for both values means that nothing is stored yet, which makes the schedule
    // store the current time and draw a minute.
    answer("KivGameProperty", "getDouble", {"-1"});
    answer("KivGameProperty", "getInt", {"-1"});
    answer("KivGameUtils", "timeFrom1970", {"1700000000"});
    answer("KivGameUtils", "getLocalTimeWithDelta", {"20231114120000"});
    answer("KivGameUtils", "convertTimeFrom1970Time", {"20231115120000"});
    _schedule.registerOnce(&keyItself);
    EXPECT_EQ(callsStartingWith("KivGameProperty.setDouble"),
              std::vector<std::string>{"KivGameProperty.setDouble(\"installed_time\", 1.7E9)"});
    const std::vector<std::string> minutes =
        callsStartingWith("KivGameProperty.setInt(\"random_delta_min\", ");
    ASSERT_EQ(minutes.size(), 1u);
    // Cuts the text behind the first ", ", which follows the key, leaving for example "17)". The
    // function stoi stops at the bracket and returns 17.
    const int minute = std::stoi(minutes[0].substr(minutes[0].find(", ") + 2));
    EXPECT_GE(minute, 0);
    EXPECT_LT(minute, 30);
    const std::vector<std::string> added = callsStartingWith("KivGameLocalPush.addLocalPush");
    // Asserted, not just expected, because the next check reads an element of the list.
    ASSERT_EQ(added.size(), 5u);
    // The date comes from the converted time, 20231115, while the time of day is replaced by 09,
    // the minute and 00 seconds. A drawn minute of 5 is padded and gives 20231115090500.
    EXPECT_EQ(added[0],
              strutil::format("KivGameLocalPush.addLocalPush(\"local_push_key_0\", \"2023111509%02d00\", "
                              "\"localpush_1day_msg\", 1, \"\")",
                              minute));
    EXPECT_EQ(callsStartingWith("KivGameLocalPush.removeAllLocalPushes").size(), 1u);
}

TEST_F(ReminderScheduleTest, MessagesComeFromTheTextSourceAndOnlyTheFirstRegistrationSchedules) {
    answer("KivGameProperty", "getDouble", {"1700000000"});
    // A stored minute is used again instead of drawing one: 7 turns into 0907 in the expected time
    // below.
    answer("KivGameProperty", "getInt", {"7"});
    answer("KivGameUtils", "getLocalTimeWithDelta", {"20231101000000"});
    answer("KivGameUtils", "convertTimeFrom1970Time", {"20231115120000"});
    _schedule.registerOnce([](const char* key) { return std::string("text of ") + key; });
    const std::vector<std::string> added = callsStartingWith("KivGameLocalPush.addLocalPush");
    ASSERT_EQ(added.size(), 5u);
    EXPECT_EQ(added[4],
              "KivGameLocalPush.addLocalPush(\"local_push_key_4\", \"20231115090700\", "
              "\"text of localpush_14day_msg\", 1, \"\")");

    // Starts an empty call list, so the check after the second registration proves that it made no
    // host call at all.
    jvmtest::host::installRecording();
    _schedule.registerOnce(&keyItself);
    EXPECT_TRUE(hostCalls().empty());
    _schedule.reset();
    _schedule.registerOnce(&keyItself);
    EXPECT_EQ(callsStartingWith("KivGameLocalPush.removeAllLocalPushes").size(), 1u);
}

}  // namespace
