/*
 * Tests message boxes from the show call to the button answer. Showing a box resets the host's
 * builder, adds the buttons one by one and registers handler and tag under a new sequence id,
 * which goes to the host along with the texts. The host later answers with that id through the
 * queue; the entry is looked up, its handler called with the caller's tag, and the entry dropped.
 * The tests take the id from the recorded show call and vary the order, number and timing of the
 * answers.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bridge/KivGameMsgBox.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

constexpr const char* kClass = "wimblet/KivGameMsgBox";

struct RecordingMsgBoxHandler : KivGameMsgBoxHandler {
    void onKivGameMsgBoxResult(int tag, int button) override {
        answers.push_back("box " + std::to_string(tag) + " button " + std::to_string(button));
    }
    void onKivGameMsgInputBoxResult(int tag, int button, std::string text) override {
        answers.push_back("input " + std::to_string(tag) + " button " + std::to_string(button) + " text " +
                          text);
    }

    std::vector<std::string> answers;
};

class KivGameMsgBoxTest : public HostTest {
protected:
    void TearDown() override {
        // Entries may outlive a test in the shared instance, so their pointers to these members
        // are cleared before the fixture is destroyed.
        msgBox()->removeCallbacks(&_first);
        msgBox()->removeCallbacks(&_second);
        HostTest::TearDown();
    }

    static KivGameMsgBox* msgBox() { return KivGameMsgBox::sharedInstance(); }

    // The sequence id the host was given with the last box shown: the third argument of the show call.
    int lastShownSeq() const {
        const std::vector<std::string> calls = hostCalls();
        EXPECT_FALSE(calls.empty());
        if (calls.empty()) {
            return 0;
        }
        const std::string& show = calls.back();
        // The inner search finds the separator after the title, the outer one that after the
        // message, and skipping two characters lands on the id. For showMsgBox("Info", "Saved",
        // 12, 2) the parse begins at 12 and stops at the next comma. A title or message that
        // itself contains a comma and a space would shift the result, so the tests' texts have
        // none.
        const size_t afterMessage = show.find(", ", show.find(", ") + 2);
        return std::atoi(show.c_str() + afterMessage + 2);
    }

    static void answerBox(int seq, int button) {
        jvmtest::host::deliver(kClass, "onKivGameMsgBoxResult",
                               {std::to_string(seq), std::to_string(button)});
        jvmtest::host::drainQueue();
    }

    RecordingMsgBoxHandler _first;
    RecordingMsgBoxHandler _second;
};

TEST_F(KivGameMsgBoxTest, BoxIsResetThenGetsItsButtonsInOrderThenIsShownUnderANewId) {
    // The button labels form a list ended by nullptr, so a call without that last argument would
    // have no end to its list.
    msgBox()->show(&_first, 4361, "Info", "Try again?", "btn_yes", "btn_no", "btn_later", nullptr);
    const int seq = lastShownSeq();
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{
                  "KivGameMsgBox.reset()",
                  "KivGameMsgBox.addBtn(\"btn_yes\")",
                  "KivGameMsgBox.addBtn(\"btn_no\")",
                  "KivGameMsgBox.addBtn(\"btn_later\")",
                  "KivGameMsgBox.showMsgBox(\"Info\", \"Try again?\", " + std::to_string(seq) + ", 4361)",
              }));
    EXPECT_GT(seq, 0);
    EXPECT_EQ(msgBox()->getSeqId2Info(seq, false).handler, &_first);
    EXPECT_EQ(msgBox()->getSeqId2Info(seq, false).tag, 4361);
}

TEST_F(KivGameMsgBoxTest, NullFirstButtonAddsNoButtonButTheBoxIsStillRegisteredAndShown) {
    // Here the terminator comes first, which makes the list empty.
    msgBox()->show(&_first, 2, "Info", "Saved", nullptr);
    const int seq = lastShownSeq();
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{
                  "KivGameMsgBox.reset()",
                  "KivGameMsgBox.showMsgBox(\"Info\", \"Saved\", " + std::to_string(seq) + ", 2)",
              }));
    // Even without a button of its own the box can be answered, since it was registered like the
    // others.
    answerBox(seq, 0);
    EXPECT_EQ(_first.answers, std::vector<std::string>{"box 2 button 0"});
}

TEST_F(KivGameMsgBoxTest, InputBoxIsShownByItsOwnHostMethodAndItsTextArrivesAsUtf8) {
    msgBox()->showInputBox(&_first, 7, "Name", "Who plays?", "btn_ok", "btn_cancel", nullptr);
    const int seq = lastShownSeq();
    EXPECT_EQ(hostCalls().back(),
              "KivGameMsgBox.showMsgInputBox(\"Name\", \"Who plays?\", " + std::to_string(seq) + ", 7)");
    // The escapes reach the harness as text and become Java characters: 00E9 must arrive as the
    // bytes C3 A9 and 00E8 as C3 A8. In the expected literal the letters after those bytes are not
    // hex digits, so they end the escapes without splitting the string.
    jvmtest::host::deliver(kClass, "onKivGameMsgInputBoxResult",
                           {std::to_string(seq), "0", "\\u00E9l\\u00E8ve"});
    jvmtest::host::drainQueue();
    EXPECT_EQ(_first.answers, std::vector<std::string>{"input 7 button 0 text \xC3\xA9l\xC3\xA8ve"});
}

TEST_F(KivGameMsgBoxTest, AnswerArrivesOnlyWhenTheEngineThreadRunsTheHostQueue) {
    msgBox()->show(&_first, 1, "Info", "Go?", "btn_ok", nullptr);
    jvmtest::host::deliver(kClass, "onKivGameMsgBoxResult", {std::to_string(lastShownSeq()), "0"});
    EXPECT_TRUE(_first.answers.empty());
    // The drain returns how many queued callbacks it ran, here the one answer.
    EXPECT_EQ(jvmtest::host::drainQueue(), 1);
    EXPECT_EQ(_first.answers, std::vector<std::string>{"box 1 button 0"});
}

TEST_F(KivGameMsgBoxTest, TwoOpenBoxesHaveConsecutiveIdsAndTheLaterAnswerReachesOnlyItsOwnBox) {
    msgBox()->show(&_first, 4361, "Download", "Use mobile data?", "btn_yes", "btn_no", nullptr);
    const int earlier = lastShownSeq();
    msgBox()->show(&_first, 0, "Info", "Not enough space", "btn_ok", nullptr);
    const int later = lastShownSeq();
    // Both boxes have the same handler, so the id is what keeps their answers apart.
    EXPECT_EQ(later, earlier + 1);

    answerBox(later, 1);
    EXPECT_EQ(_first.answers, std::vector<std::string>{"box 0 button 1"});
    // Answering the later box must not disturb the earlier one; passing false reads the entry
    // without removing it, and the answer below still finds it.
    EXPECT_EQ(msgBox()->getSeqId2Info(earlier, false).tag, 4361);

    answerBox(earlier, 0);
    EXPECT_EQ(_first.answers, (std::vector<std::string>{"box 0 button 1", "box 4361 button 0"}));
}

TEST_F(KivGameMsgBoxTest, BoxesOfTwoScreensAnswerTheirOwnScreen) {
    msgBox()->show(&_first, 3, "A", "a", "btn_ok", nullptr);
    const int firstSeq = lastShownSeq();
    // Both boxes carry tag 3 on purpose: the tag cannot tell the screens apart, so the answer has
    // to be routed by id.
    msgBox()->show(&_second, 3, "B", "b", "btn_ok", nullptr);
    const int secondSeq = lastShownSeq();
    answerBox(secondSeq, 0);
    answerBox(firstSeq, 0);
    EXPECT_EQ(_first.answers, std::vector<std::string>{"box 3 button 0"});
    EXPECT_EQ(_second.answers, std::vector<std::string>{"box 3 button 0"});
}

TEST_F(KivGameMsgBoxTest, AnsweringTheSameBoxTwiceReachesTheHandlerOnce) {
    msgBox()->show(&_first, 5, "Info", "Once", "btn_ok", nullptr);
    const int seq = lastShownSeq();
    answerBox(seq, 0);
    answerBox(seq, 0);
    EXPECT_EQ(_first.answers, std::vector<std::string>{"box 5 button 0"});
    // An id without an entry gives a null handler and tag -1. The tag is the clearer sign, because
    // a pending box may have a null handler too.
    EXPECT_EQ(msgBox()->getSeqId2Info(seq, false).handler, nullptr);
    EXPECT_EQ(msgBox()->getSeqId2Info(seq, false).tag, -1);
}

TEST_F(KivGameMsgBoxTest, AfterRemoveCallbacksTheAnswerReachesNobodyAndTheEntryIsGone) {
    msgBox()->show(&_first, 6, "Info", "Leaving", "btn_ok", nullptr);
    const int leavingSeq = lastShownSeq();
    msgBox()->show(&_second, 8, "Info", "Staying", "btn_ok", nullptr);
    const int stayingSeq = lastShownSeq();

    msgBox()->removeCallbacks(&_first);
    const KivGameMsgBoxSeqId2Info pending = msgBox()->getSeqId2Info(leavingSeq, false);
    // The handler is cleared but the entry and its tag stay, so the late answer still finds its
    // entry, calls nobody and removes it.
    EXPECT_EQ(pending.handler, nullptr);
    EXPECT_EQ(pending.tag, 6);

    answerBox(leavingSeq, 0);
    answerBox(stayingSeq, 0);
    EXPECT_TRUE(_first.answers.empty());
    EXPECT_EQ(_second.answers, std::vector<std::string>{"box 8 button 0"});
    EXPECT_EQ(msgBox()->getSeqId2Info(leavingSeq, false).tag, -1);
}

TEST_F(KivGameMsgBoxTest, BoxWithoutHandlerIsShownAndItsAnswerDropped) {
    msgBox()->show(nullptr, 2, "Info", "Camera denied", "btn_ok", nullptr);
    const int seq = lastShownSeq();
    // A box shown without a handler is registered all the same, and its answer clears the entry as
    // usual.
    EXPECT_EQ(msgBox()->getSeqId2Info(seq, false).tag, 2);
    answerBox(seq, 0);
    EXPECT_EQ(msgBox()->getSeqId2Info(seq, false).tag, -1);
}

TEST_F(KivGameMsgBoxTest, AnswerForAnIdNeverGivenDoesNothing) {
    msgBox()->show(&_first, 1, "Info", "Open", "btn_ok", nullptr);
    const int seq = lastShownSeq();
    // An id well beyond the last one given; the open box must neither be answered nor lose its
    // entry.
    answerBox(seq + 1000, 0);
    EXPECT_TRUE(_first.answers.empty());
    EXPECT_EQ(msgBox()->getSeqId2Info(seq, false).handler, &_first);
}

TEST_F(KivGameMsgBoxTest, UnreachableHostShowsNothingAndTheBoxStaysPending) {
    // With the host gone no show call is recorded, so the id cannot be read back. Registering a
    // throwaway entry reveals the current count, passing true below removes that entry again, and
    // the box shown next must get the following id.
    const int before = msgBox()->registerHandler(nullptr, 0);
    msgBox()->getSeqId2Info(before, true);
    jvmtest::host::uninstallAll();
    msgBox()->show(&_first, 9, "Info", "Nobody there", "btn_ok", nullptr);
    const int seq = before + 1;
    EXPECT_EQ(msgBox()->getSeqId2Info(seq, false).handler, &_first);
    // The box was registered although the host could not show it, and with no answer coming the
    // entry remains.
    EXPECT_EQ(msgBox()->getSeqId2Info(seq, false).tag, 9);
}

}  // namespace
