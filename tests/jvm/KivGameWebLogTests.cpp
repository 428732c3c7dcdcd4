/*
 * Checks how a web log event is handed to the host: each key and value pair goes over in its own
 * addLogArgs call, and sendLog with the event's name closes the event. The pairs do not name their
 * event, so the order of calls alone ties them together. The tests read the recorded calls to see
 * where collecting stops and which failures still let the event go out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/KivGameWebLog.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

class KivGameWebLogTest : public HostTest {
protected:
    static KivGameWebLog* webLog() { return KivGameWebLog::sharedInstance(); }
};

TEST_F(KivGameWebLogTest, PairsGoFirstInOrderThenTheEvent) {
    // The nullptr at the end marks the end of the pairs. Five pairs make five addLogArgs calls and
    // then one sendLog.
    webLog()->log("movie_play_info", "zidx", "3", "play_time", "95", "seeking_cnt", "2", "ctrl_show_cnt", "4",
                  "last_act", "complete", nullptr);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "KivGameWebLog.addLogArgs(\"zidx\", \"3\")",
                               "KivGameWebLog.addLogArgs(\"play_time\", \"95\")",
                               "KivGameWebLog.addLogArgs(\"seeking_cnt\", \"2\")",
                               "KivGameWebLog.addLogArgs(\"ctrl_show_cnt\", \"4\")",
                               "KivGameWebLog.addLogArgs(\"last_act\", \"complete\")",
                               "KivGameWebLog.sendLog(\"movie_play_info\")",
                           }));
}

TEST_F(KivGameWebLogTest, CollectingStopsAtAKeyWhoseValueIsNull) {
    // A null value works like the end mark: "size" is dropped and so is everything behind it,
    // while "item_name" has already been collected. A value that may be null therefore belongs in
    // the last pair.
    const char* missing = nullptr;
    webLog()->log("download_complete", "item_name", "http://cdn/a01.npk", "size", missing, "after", "never",
                  nullptr);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "KivGameWebLog.addLogArgs(\"item_name\", \"http://cdn/a01.npk\")",
                               "KivGameWebLog.sendLog(\"download_complete\")",
                           }));
}

TEST_F(KivGameWebLogTest, EventWithoutPairsIsSentAlone) {
    webLog()->log("download_complete", nullptr);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"KivGameWebLog.sendLog(\"download_complete\")"});
}

TEST_F(KivGameWebLogTest, EventIsStillSentWhenItsArgumentsCannotBeHandedOver) {
    jvmtest::host::answerThrow("KivGameWebLog", "addLogArgs");
    webLog()->log("download_complete", "item_name", "http://cdn/a01.npk", nullptr);
    // Looks at the last call only, because what matters is that sendLog still follows the failed
    // addLogArgs.
    EXPECT_EQ(hostCalls().back(), "KivGameWebLog.sendLog(\"download_complete\")");
}

TEST_F(KivGameWebLogTest, EventWithoutANameSendsNothingSoItsPairsCannotJoinTheNextEvent) {
    // The name has to be checked before any pair is handed over. Pairs sent without a closing
    // sendLog would wait at the host and go out with the following event.
    webLog()->log(nullptr, "item_name", "http://cdn/a01.npk", nullptr);
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(_log.contains("KivGameWebLog: Event without a name dropped"))
        << ::testing::PrintToString(_log.lines());
}

}  // namespace
