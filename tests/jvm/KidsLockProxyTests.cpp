/*
 * Tests the gate that asks the host to check for a grown-up and reports the outcome to the screen
 * that asked. Showing a gate stores handler and reason under a new sequence id, and the host gets
 * the id alone; its answer comes back through the queue and is matched to the entry by that id.
 * The tests read the id out of the recorded host call, then answer in various orders, twice, or
 * after the screen has left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/KidsLockProxy.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

constexpr const char* kClass = "wimblet/common/KidsLockProxy";

struct RecordingGateHandler : KidsLockProxyHandler {
    void onKidsLockProxy_OnKidsLockResult(bool passed, std::string reason) override {
        results.push_back((passed ? "passed " : "failed ") + reason);
    }

    std::vector<std::string> results;
};

class KidsLockProxyTest : public HostTest {
protected:
    void TearDown() override {
        // The shared gate may still hold entries that point at these members, so they are detached
        // before the fixture is destroyed.
        gate()->removeCallbacks(&_menu);
        gate()->removeCallbacks(&_agreement);
        HostTest::TearDown();
    }

    static KidsLockProxy* gate() { return KidsLockProxy::sharedInstance(); }

    // The sequence id the host was given with the last gate: "KidsLockProxy.showKidsLock(<seq>)".
    int lastShownSeq() const {
        const std::vector<std::string> calls = hostCalls();
        EXPECT_FALSE(calls.empty());
        // Parsing starts behind the bracket and stops at the closing one:
        // "KidsLockProxy.showKidsLock(12)" gives 12. With no call recorded the result is 0, which
        // is not an id the gate hands out, as ids are expected to be above zero.
        return calls.empty() ? 0 : std::atoi(calls.back().c_str() + calls.back().find('(') + 1);
    }

    // The host's native takes the result first, then the id.
    static void answerGate(bool passed, int seq) {
        jvmtest::host::deliver(kClass, "nativeSendKidsLockResult",
                               {passed ? "true" : "false", std::to_string(seq)});
        jvmtest::host::drainQueue();
    }

    RecordingGateHandler _menu;
    RecordingGateHandler _agreement;
};

TEST_F(KidsLockProxyTest, GateIsShownUnderANewIdThatKeepsTheReason) {
    gate()->showKidsLock("setting", &_menu);
    const int seq = lastShownSeq();
    EXPECT_EQ(hostCalls(),
              std::vector<std::string>{"KidsLockProxy.showKidsLock(" + std::to_string(seq) + ")"});
    EXPECT_GT(seq, 0);
    const KidsLockProxySeqId2Info info = gate()->getSeqId2Info(seq, false);
    EXPECT_EQ(info.handler, &_menu);
    EXPECT_EQ(info.reason, "setting");
}

TEST_F(KidsLockProxyTest, TwoGatesAnswerIndependentlyEachWithItsOwnReason) {
    gate()->showKidsLock("setting", &_menu);
    const int settingSeq = lastShownSeq();
    gate()->showKidsLock("read_more_2", &_agreement);
    const int readMoreSeq = lastShownSeq();
    EXPECT_EQ(readMoreSeq, settingSeq + 1);

    // The later gate is answered first, so matching answers by order of showing would fail here.
    answerGate(true, readMoreSeq);
    EXPECT_EQ(_agreement.results, std::vector<std::string>{"passed read_more_2"});
    EXPECT_TRUE(_menu.results.empty());

    answerGate(false, settingSeq);
    EXPECT_EQ(_menu.results, std::vector<std::string>{"failed setting"});
}

TEST_F(KidsLockProxyTest, OutcomeForAScreenThatLeftIsDroppedAndTheEntryIsGone) {
    gate()->showKidsLock("setting", &_menu);
    const int seq = lastShownSeq();
    gate()->removeCallbacks(&_menu);
    // Removing the callbacks detaches the handler but leaves the entry, reason included, until the
    // host's answer arrives and clears it.
    EXPECT_EQ(gate()->getSeqId2Info(seq, false).reason, "setting");
    answerGate(true, seq);
    EXPECT_TRUE(_menu.results.empty());
    // An id without an entry yields an info with an empty reason, which is how the test sees that
    // the entry is gone.
    EXPECT_EQ(gate()->getSeqId2Info(seq, false).reason, "");
}

TEST_F(KidsLockProxyTest, EachGateIsAnsweredOnceAndUnknownIdsDoNothing) {
    gate()->showKidsLock("read_more_1", &_agreement);
    const int seq = lastShownSeq();
    // The first answer carries an id that was not given out and must leave the real gate pending;
    // the third repeats an id already used up.
    answerGate(true, seq + 500);
    answerGate(true, seq);
    answerGate(true, seq);
    EXPECT_EQ(_agreement.results, std::vector<std::string>{"passed read_more_1"});
}

TEST_F(KidsLockProxyTest, HostGateThreadReportsThroughTheQueueWithTheNativeArgumentOrder) {
    gate()->showKidsLock("read_more_3", &_agreement);
    jvalue seq;
    seq.i = lastShownSeq();
    jvalue passed;
    passed.z = JNI_TRUE;
    jvmtest::host::callStaticVoid(kClass, "reportResult", "(IZ)V", {seq, passed});
    EXPECT_TRUE(_agreement.results.empty());
    jvmtest::host::drainQueue();
    EXPECT_EQ(_agreement.results, std::vector<std::string>{"passed read_more_3"});
}

}  // namespace
