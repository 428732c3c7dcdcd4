/*
 * Checks how account results from the host are passed to the registered handlers and how the host
 * switches its account service on and off. A result carries a request type, a text and a success
 * flag, and goes to every handler on the list once the queue has been drained. Handlers and the
 * availability flag live in a shared object, so the fixture takes back both after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/MembershipProxy.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

constexpr const char* kClass = "wimblet/common/MembershipProxy";

// Writes a result as one line, such as "5 [last] failed". The brackets make an empty text visible
// as "[]".
struct RecordingAccountHandler : MembershipProxyHandler {
    void onMembershipProxy_OnMembershipResult(RequestType type, std::string text, bool ok) override {
        results.push_back(std::to_string(static_cast<int>(type)) + " [" + text + "]" +
                          (ok ? " ok" : " failed"));
    }

    std::vector<std::string> results;
};

class MembershipProxyTest : public HostTest {
protected:
    // Removes both handlers even where a test added neither, so removing an unknown handler has to
    // be harmless. The flag goes back to true because the availability test expects that value at
    // its start.
    void TearDown() override {
        membership()->removeHandler(&_settings);
        membership()->removeHandler(&_other);
        membership()->setServiceAvailable(true);
        HostTest::TearDown();
    }

    static MembershipProxy* membership() { return MembershipProxy::sharedInstance(); }

    // The text may be absent, which lets a test send a Java null as well as an empty string.
    static void result(const std::string& type, const jvmtest::Texts::value_type& text, bool ok) {
        jvmtest::host::deliver(kClass, "nativeSendMembershipResult", {type, text, ok ? "true" : "false"});
        jvmtest::host::drainQueue();
    }

    RecordingAccountHandler _settings;
    RecordingAccountHandler _other;
};

TEST_F(MembershipProxyTest, ResultReachesEveryHandlerOnceEvenWhenAddedTwice) {
    membership()->addHandler(&_settings);
    // Adding the same handler again must not create a second entry, or the result below would be
    // recorded twice.
    membership()->addHandler(&_settings);
    membership()->addHandler(&_other);
    result("1", "kim@phonics.invalid", true);
    EXPECT_EQ(_settings.results, std::vector<std::string>{"1 [kim@phonics.invalid] ok"});
    EXPECT_EQ(_other.results, std::vector<std::string>{"1 [kim@phonics.invalid] ok"});
}

TEST_F(MembershipProxyTest, ResultsOfUnknownRequestTypesReachNobody) {
    membership()->addHandler(&_settings);
    // The values 0 and 6 lie just outside the accepted types and -1 checks a negative one. The
    // result of type 5 sent afterwards shows that the handler was listening all along.
    for (const char* type : {"0", "6", "-1"}) {
        result(type, "x", true);
    }
    result("5", "last", false);
    EXPECT_EQ(_settings.results, std::vector<std::string>{"5 [last] failed"});
}

TEST_F(MembershipProxyTest, SignedOutAnswerCarriesAnEmptyTextAlsoWhenTheHostSendsNull) {
    membership()->addHandler(&_settings);
    result("1", "", true);
    // A null text must arrive as an empty one, since the handler takes a std::string, which cannot
    // be null.
    result("1", std::nullopt, true);
    EXPECT_EQ(_settings.results, (std::vector<std::string>{"1 [] ok", "1 [] ok"}));
}

TEST_F(MembershipProxyTest, RemovedHandlerIsNotTold) {
    membership()->addHandler(&_settings);
    membership()->addHandler(&_other);
    membership()->removeHandler(&_settings);
    result("2", "done", true);
    EXPECT_TRUE(_settings.results.empty());
    EXPECT_EQ(_other.results.size(), 1u);
}

TEST_F(MembershipProxyTest, HostSaysWhetherItsAccountServiceCanBeUsed) {
    EXPECT_TRUE(membership()->isServiceAvailable());
    jvmtest::host::deliver(kClass, "nativeSetServiceAvailable", {"false"});
    jvmtest::host::drainQueue();
    EXPECT_FALSE(membership()->isServiceAvailable());
    jvmtest::host::deliver(kClass, "nativeSetServiceAvailable", {"true"});
    jvmtest::host::drainQueue();
    EXPECT_TRUE(membership()->isServiceAvailable());
}

}  // namespace
