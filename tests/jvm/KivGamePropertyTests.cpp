/*
 * Checks how the key-value store of the host is read and written from the native side, one key at
 * a time and in batches. The recording host is scripted with answers, and the tests compare both
 * the values returned and the calls the host saw. Two outcomes are kept apart throughout: the
 * caller's default is passed to the host, while a host that cannot be reached or answers wrongly
 * yields a fixed value, -1 for numbers and an empty text for strings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bridge/HostBatchCall.h"
#include "bridge/KivGameProperty.h"
#include "tests/jvm/harness/HostTest.h"

using jvmtest::host::answer;

class KivGamePropertyTest : public HostTest {
protected:
    // The private key sits in the shared store, so one set by a test would otherwise still be
    // there in the next.
    void TearDown() override {
        KivGameProperty::sharedInstance()->setPrivateKey("");
        HostTest::TearDown();
    }
};

TEST_F(KivGamePropertyTest, PrivateKeyIsAppliedOnlyWhenAskedFor) {
    KivGameProperty* store = KivGameProperty::sharedInstance();
    EXPECT_EQ(store->applyPrivateKey("reviewed"), "reviewed");
    store->setPrivateKey("user7_");
    EXPECT_EQ(store->applyPrivateKey("reviewed"), "user7_reviewed");
    // The setters take the key as given: the host sees "reviewed" although a private key is set. A
    // caller who wants the "user7_" form has to pass the result of applyPrivateKey.
    store->setBool("reviewed", true);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"KivGameProperty.setBool(\"reviewed\", true)"});
}

TEST_F(KivGamePropertyTest, CountingFromAMissingHostStartsAtZero) {
    jvmtest::host::uninstallAll();
    // Without a host the result is -1, not the default 0 passed in, so a counter that adds one
    // starts at -1 + 1 = 0.
    EXPECT_EQ(KivGameProperty::sharedInstance()->getInt("wordbgmcnt", 0) + 1, 0);
}

// The batch answers one value per key; the recorder's batch falls back to its single getters, so their
// scripts answer key by key, and a host that keeps what is set sees each key's own value.
TEST_F(KivGamePropertyTest, BatchReadAnswersEachKeyInOrderInOneCall) {
    // The missing second value stands for a null from the host. It arrives as an empty text, not
    // as the default "none", and it keeps its place so that "third" still belongs to key "c".
    answer("KivGameProperty", "getString", {"first", std::nullopt, "third"});
    answer("KivGameProperty", "getInt", {"5", "-3"});
    KivGameProperty* store = KivGameProperty::sharedInstance();
    EXPECT_EQ(store->getStrings({"a", "b", "c"}, "none"), (std::vector<std::string>{"first", "", "third"}));
    EXPECT_EQ(store->getInts({"x", "y"}, 0), (std::vector<int>{5, -3}));
    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{"KivGameProperty.getStrings([\"a\", \"b\", \"c\"], \"none\")",
                                        "KivGameProperty.getInts([\"x\", \"y\"], 0)"}));
}

TEST_F(KivGamePropertyTest, BatchAnswerOfAnotherLengthGivesEveryKeyTheUnreachableValue) {
    // One value for two keys cannot be matched to them reliably, so it is not used even for "x":
    // both keys get -1.
    answer("KivGameProperty", "getInts", {"4"});
    answer("KivGameProperty", "getStrings", {"only,two"});
    KivGameProperty* store = KivGameProperty::sharedInstance();
    EXPECT_EQ(store->getInts({"x", "y"}, 0), (std::vector<int>{-1, -1}));
    EXPECT_EQ(store->getStrings({"a", "b", "c"}, "none"), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(_log.contains("KivGameProperty: getInts answered 1 values for 2 keys; none is used"))
        << ::testing::PrintToString(_log.lines());
}

TEST_F(KivGamePropertyTest, BatchOfNoKeysAsksNothing) {
    EXPECT_TRUE(KivGameProperty::sharedInstance()->getStrings({}, "").empty());
    EXPECT_TRUE(KivGameProperty::sharedInstance()->getInts({}, 0).empty());
    EXPECT_TRUE(hostCalls().empty());
}

// A host class of a version without the batch method: the same answers come from one call per key.
TEST_F(KivGamePropertyTest, HostWithoutTheBatchMethodIsAskedKeyByKey) {
    // Names a method that the host class does not declare, so looking it up fails and
    // hostBatchCall has to use its last argument, the call for a single key.
    static HostMethodSite missing("wimblet/KivGameProperty", "getIntsOfAnotherVersion",
                                  "([Ljava/lang/String;I)[I");
    answer("KivGameProperty", "getInt", {"5", "-3"});
    const std::vector<std::string> keys = {"x", "y"};
    const std::vector<int> values = hostBatchCall<int>(
        "KivGameProperty", missing, keys, -1,
        [&](HostStaticCall& call) { return call.callOr(std::vector<int32_t>(), keys, 0); },
        [](const std::string& key) { return STATICCALL_KivGameProperty_getInt(key.c_str(), 0); });
    EXPECT_EQ(values, (std::vector<int>{5, -3}));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"KivGameProperty.getInt(\"x\", 0)",
                                                     "KivGameProperty.getInt(\"y\", 0)"}));
}
