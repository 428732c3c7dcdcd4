#include <gtest/gtest.h>

#include "bridge/KivGameProperty.h"
#include "tests/jvm/harness/HostTest.h"

class KivGamePropertyTest : public HostTest {
protected:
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
    store->setBool("reviewed", true);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"KivGameProperty.setBool(\"reviewed\", true)"});
}

TEST_F(KivGamePropertyTest, CountingFromAMissingHostStartsAtZero) {
    jvmtest::host::uninstallAll();
    EXPECT_EQ(KivGameProperty::sharedInstance()->getInt("wordbgmcnt", 0) + 1, 0);
}
