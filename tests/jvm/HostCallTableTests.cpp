/*
 * Puts each row of the host call tables through the same checks: how the Java method is declared,
 * which arguments reach it, and what the native call returns when the host answers, answers
 * nothing, throws or is absent. A row carries its own call and the expected record and results, so
 * a new host call is covered by adding a row. The core and wrapper tables are instantiated
 * separately, and the answer test runs on the rows that answeringRows picks from them.
 */
#include <gtest/gtest.h>

#include "tests/jvm/harness/HostCallTest.h"

using jvmtest::host::answer;
using jvmtest::host::answerThrow;

TEST_P(HostCallTest, HostClassDeclaresTheMethodPublicAndStatic) {
    const HostCallCase& row = GetParam();
    EXPECT_EQ(jvmtest::host::staticMethodKind(row.classPath, row.method, row.signature), "public static");
}

TEST_P(HostCallTest, CallReachesTheHostWithItsArgumentsInOrder) {
    const HostCallCase& row = GetParam();
    row.call();
    EXPECT_EQ(hostCalls(), std::vector<std::string>{row.expectedRecord});
}

TEST_P(AnsweringHostCallTest, HostAnswerIsReturned) {
    const HostCallCase& row = GetParam();
    answer(row.tag, row.method, row.answer);
    EXPECT_EQ(row.call(), row.answeredResult);
}

TEST_P(HostCallTest, HostAnsweringZeroOrNullGivesTheCallsPlainValue) {
    const HostCallCase& row = GetParam();
    // No answer is scripted here. The row keeps this value apart from unreachableResult because a
    // host that answers zero and a host that fails may give different results.
    EXPECT_EQ(row.call(), row.unansweredResult);
}

TEST_P(HostCallTest, HostThatThrowsGivesTheDefaultAndLeavesTheVmUsable) {
    const HostCallCase& row = GetParam();
    answerThrow(row.tag, row.method);
    EXPECT_EQ(row.call(), row.unreachableResult);
    EXPECT_TRUE(_log.contains(row.tag + ": Java exception while " + row.method +
                              ": java.lang.IllegalStateException: scripted failure of " + row.tag + "." +
                              row.method))
        << ::testing::PrintToString(_log.lines());
    // The exception was cleared: the next call goes through.
    jvmtest::host::installRecording();
    // The recording was installed afresh, so the list compared below holds this call and not the
    // one that threw.
    row.call();
    EXPECT_EQ(hostCalls(), std::vector<std::string>{row.expectedRecord});
}

TEST_P(HostCallTest, HostWithoutServiceGivesTheDefault) {
    const HostCallCase& row = GetParam();
    jvmtest::host::uninstallAll();
    EXPECT_EQ(row.call(), row.unreachableResult);
}

INSTANTIATE_TEST_SUITE_P(Core, HostCallTest, ::testing::ValuesIn(coreHostCallCases()), HostCallCaseName());
INSTANTIATE_TEST_SUITE_P(Wrappers, HostCallTest, ::testing::ValuesIn(wrapperHostCallCases()),
                         HostCallCaseName());
INSTANTIATE_TEST_SUITE_P(Core, AnsweringHostCallTest, ::testing::ValuesIn(answeringRows(coreHostCallCases())),
                         HostCallCaseName());
INSTANTIATE_TEST_SUITE_P(Wrappers, AnsweringHostCallTest,
                         ::testing::ValuesIn(answeringRows(wrapperHostCallCases())), HostCallCaseName());
