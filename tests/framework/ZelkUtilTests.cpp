/*
 * Checks static helpers for node searches, touch and keypad switches, geometry, a double-click
 * guard, random numbers and language codes. The search tests share one small tree in which names
 * and tags repeat, so a result reveals the order of the walk. The guard and the time-based random
 * value read a clock whose source the tests replace with fixed microseconds. Guard and clock
 * outlive a single test, so they have to be put back afterwards or later tests would inherit them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/scene/Layer.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkUtil.h"
#include "tests/ReadableParamName.h"
#include "tests/framework/ZelkSceneTestSupport.h"

using glanport::Node;
using Strings = std::vector<std::string>;
using namespace zelktest;

namespace {

// root(a) -> [x -> [deep(a)], y(a)]: the depth-first first match is the deep one.
class ZelkUtilSearch : public ZelkSceneTest {
protected:
    // deep and y share both name and tag, while root has the name but not the tag. A search by
    // name can therefore find three nodes and a search by number only two.
    void SetUp() override {
        ZelkSceneTest::SetUp();
        root = box("a", 0, 0, 10, 10);
        x = box("x", 0, 0, 10, 10);
        deep = box("a", 0, 0, 10, 10);
        y = box("a", 0, 0, 10, 10);
        x->addChild(deep);
        root->addChild(x);
        root->addChild(y);
        deep->setTag(7);
        y->setTag(7);
    }
    Node* root = nullptr;
    Node* x = nullptr;
    Node* deep = nullptr;
    Node* y = nullptr;
};

TEST_F(ZelkUtilSearch, FirstMatchIsDepthFirstNotShallowest) {
    // The last argument decides whether the start node itself may match. Without it the walk
    // enters x before it reaches y, so deep wins although y is one level nearer to root.
    EXPECT_EQ(ZelkUtil::findFirstChildByTag(root, "a", false), deep);
    EXPECT_EQ(ZelkUtil::findFirstChildByTag(root, "a", true), root);
    EXPECT_EQ(ZelkUtil::findFirstChildByTag(root, 7, false), deep);
    EXPECT_EQ(ZelkUtil::findFirstChildByTag(root, "none", true), nullptr);
    EXPECT_EQ(ZelkUtil::findFirstChildByTag(nullptr, "a", true), nullptr);
}

// Depth counts the levels below root: 0 is root alone, 1 adds x and y, 2 adds deep. Of these,
// root, y and deep are named "a", giving 1, 2 and 3 matches, or one fewer when root is left out.
struct DepthCase {
    int depth;
    bool includeSelf;
    size_t found;
};

class ZelkUtilDepth : public ZelkUtilSearch, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ZelkUtilDepth, DepthLimitsTheWalk) {
    std::vector<Node*> found;
    ZelkUtil::findAllChildsByTag(root, "a", found, GetParam().depth, GetParam().includeSelf);
    EXPECT_EQ(found.size(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Depths, ZelkUtilDepth,
                         ::testing::Values(DepthCase{0, false, 0}, DepthCase{0, true, 1},
                                           DepthCase{1, true, 2}, DepthCase{1, false, 1},
                                           DepthCase{2, true, 3}),
                         testsupport::ReadableParamName());

TEST_F(ZelkUtilSearch, DefaultFormsSearchEverythingInOrder) {
    std::vector<Node*> byName;
    // Leaving out depth and includeSelf means no depth limit and root included. Results come in
    // walk order, so deep stands before y.
    ZelkUtil::findAllChildsByTag(root, "a", byName);
    EXPECT_EQ(byName, (std::vector<Node*>{root, deep, y}));
    std::vector<Node*> byNumber;
    ZelkUtil::findAllChildsByTag(root, 7, byNumber);
    EXPECT_EQ(byNumber, (std::vector<Node*>{deep, y}));
}

TEST_F(ZelkUtilSearch, ClassSearchAndSwitchSearchesFindHiddenNodesToo) {
    glanport::Layer* on = glanport::Layer::create();
    glanport::Layer* off = glanport::Layer::create();
    on->setTouchEnabled(true);
    on->setKeypadEnabled(true);
    // Hidden on purpose: a search that skipped invisible nodes would miss this layer and fail the
    // checks on the list and on both switches.
    on->setVisible(false);
    deep->addChild(on);
    y->addChild(off);

    std::vector<glanport::Layer*> layers;
    // The vector's element type selects the class, so the plain nodes on the way are walked
    // through but not collected.
    ZelkUtil::findAllChildsByClass(root, layers);
    EXPECT_EQ(layers, (std::vector<glanport::Layer*>{on, off}));
    EXPECT_EQ(ZelkUtil::findAllTouchEnable(root, true).size(), 1u);
    EXPECT_EQ(ZelkUtil::findAllKeyPadEnable(root, true).size(), 1u);
    // With the start node excluded and no children below it, nothing is left to find, although its
    // own switch is on.
    EXPECT_TRUE(ZelkUtil::findAllTouchEnable(on, false).empty());
}

TEST_F(ZelkUtilSearch, SwitchingAListSetsEveryEntryAndSkipsNulls) {
    glanport::Layer* first = glanport::Layer::create();
    glanport::Layer* second = glanport::Layer::create();
    // The two layers start in different states, so the first call shows that the value is set, not
    // toggled.
    first->setTouchEnabled(true);
    second->setKeypadEnabled(true);
    ZelkUtil::setAllTouchEnable({first, nullptr, second}, true);
    EXPECT_TRUE(first->isTouchEnabled());
    EXPECT_TRUE(second->isTouchEnabled());
    ZelkUtil::setAllTouchEnable({first, nullptr, second}, false);
    EXPECT_FALSE(first->isTouchEnabled());
    EXPECT_FALSE(second->isTouchEnabled());
    ZelkUtil::setAllKeyPadEnable({nullptr, first, second}, true);
    EXPECT_TRUE(first->isKeypadEnabled());
    ZelkUtil::setAllKeyPadEnable({first, second, nullptr}, false);
    EXPECT_FALSE(first->isKeypadEnabled());
    EXPECT_FALSE(second->isKeypadEnabled());
}

using ZelkUtilGeometry = ZelkSceneTest;

// Before the host has made a GL context there is nothing to render into.
TEST_F(ZelkUtilGeometry, NoResizedSpriteWithoutARenderer) {
    // A precondition: with a renderer present, a null result below would have some other cause.
    ASSERT_EQ(glanport::Director::getInstance()->getRenderer(), nullptr);
    glanport::Sprite* sprite = glanport::Sprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(ZelkUtil::newResizedSprite(sprite, 8, 8), nullptr);
}

TEST_F(ZelkUtilGeometry, InsideIncludesTheEdgesAndCenterIsHalfTheSize) {
    Node* node = Node::create();
    node->setContentSize(glanport::Size(40, 20));
    EXPECT_TRUE(ZelkUtil::isPositionInsideNode(node, glanport::Vec2(0, 0)));
    EXPECT_TRUE(ZelkUtil::isPositionInsideNode(node, glanport::Vec2(40, 20)));
    // Half a point past the width of 40 is outside, while the corner (40, 20) itself still counts
    // as inside.
    EXPECT_FALSE(ZelkUtil::isPositionInsideNode(node, glanport::Vec2(40.5f, 10)));
    EXPECT_FALSE(ZelkUtil::isPositionInsideNode(node, glanport::Vec2(-1, 10)));
    EXPECT_EQ(ZelkUtil::getCenterOfContentSize(node), glanport::Vec2(20, 10));
}

// --- the double-click guard -------------------------------------------------------------------------------

class ZelkUtilDoubleClick : public ::testing::Test {
protected:
    void SetUp() override {
        // The guard remembers the last accepted click beyond the life of a test. Without a reset
        // the first click of the next test could be refused.
        ZelkUtil::resetDoubleClickGuard();
        at(1'700'000'000'000);
    }
    void TearDown() override {
        glanport::Clock::useSystemClock();
        ZelkUtil::resetDoubleClickGuard();
    }
    static void at(int64_t ms) {
        // The source counts in microseconds. The extra 999 shows that getMillisecondNow cuts off
        // the fraction, since rounding would give the next millisecond. Capturing ms by value
        // keeps the lambda valid after at() returns.
        glanport::Clock::setSource([ms] { return ms * 1000 + 999; });
    }
};

TEST_F(ZelkUtilDoubleClick, SecondClickWithinASecondIsRefusedAndDoesNotMoveTheReference) {
    const int64_t t0 = 1'700'000'000'000;
    EXPECT_EQ(ZelkUtil::getMillisecondNow(), static_cast<uint64_t>(t0));
    EXPECT_TRUE(ZelkUtil::isSafeFromDoubleClick());
    // Exactly 1000 ms is still refused and 1001 is accepted. Had the refused click become the new
    // reference, the one at 1001 would be only 1 ms later and would be refused too.
    at(t0 + 1000);
    EXPECT_FALSE(ZelkUtil::isSafeFromDoubleClick());
    at(t0 + 1001);
    EXPECT_TRUE(ZelkUtil::isSafeFromDoubleClick());
}

TEST_F(ZelkUtilDoubleClick, ClockGoingBackIsRefused) {
    const int64_t t0 = 1'700'000'000'000;
    EXPECT_TRUE(ZelkUtil::isSafeFromDoubleClick());
    // Milliseconds are unsigned, so a plain subtraction would wrap to a huge gap here and let the
    // click through.
    at(t0 - 5000);
    EXPECT_FALSE(ZelkUtil::isSafeFromDoubleClick());
    at(t0 + 1001);
    EXPECT_TRUE(ZelkUtil::isSafeFromDoubleClick());
}

// --- random numbers ---------------------------------------------------------------------------------------

TEST(ZelkUtilRandom, RangesHold) {
    // Ranges can only be sampled, hence the repetition. random_int leaves out its upper bound, so
    // a bound of 1 can give only 0, whereas the float range may return either end.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(ZelkUtil::random_int(1), 0);
        EXPECT_EQ(ZelkUtil::random(0.0f), 0.0f);
        const int value = ZelkUtil::random_int(6);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 6);
        const float between = ZelkUtil::random(2.0f, 3.0f);
        EXPECT_GE(between, 2.0f);
        EXPECT_LE(between, 3.0f);
    }
}

TEST(ZelkUtilRandom, TimeBasedValueIsTheMicrosecondModuloAndRefusesAnEmptyRange) {
    glanport::Clock::setSource([] { return int64_t{1'234'567}; });
    // 1,234,567 modulo 1000 is 567. A range of 0 gets its own answer because a modulo by zero is
    // undefined.
    EXPECT_EQ(ZelkUtil::random_int_from_time(1000), 567);
    EXPECT_EQ(ZelkUtil::random_int_from_time(0), 0);
    // No fixture restores the clock in this suite, so the test has to do it.
    glanport::Clock::useSystemClock();
}

// --- language ---------------------------------------------------------------------------------------------

TEST(ZelkUtilLanguage, DeviceLanguagesMapToTheAppsCodes) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"en", "en"}, {"zh", "zh"}, {"fr", "fr"}, {"it", "it"}, {"de", "de"}, {"es", "es"},
        {"nl", "nl"}, {"ru", "ru"}, {"ko", "ko"}, {"ja", "ja"}, {"hu", "hu"}, {"pt", "pt"},
        {"ar", "ar"}, {"pl", "en"}, {"sv", "en"}, {"", "en"},   {"KO", "ko"}};
    // Languages outside the supported set, such as "pl" and "sv", fall back to "en", and "KO"
    // shows that case does not matter.
    for (const auto& [device, code] : table) {
        EXPECT_EQ(ZelkUtil::languageCodeForDeviceLanguage(device), code) << device;
    }
}

TEST(ZelkUtilLanguage, StoredCodeWinsAndWithoutOneTheDeviceLanguageIsUsed) {
    ZelkUtil::setCurrentLanguageCode("ko");
    EXPECT_EQ(ZelkUtil::getCurrentLanguageCode(), "ko");
    ZelkUtil::setCurrentLanguageCode("");
    // No host runs in this test, so the device reports its default language.
    EXPECT_EQ(ZelkUtil::getCurrentLanguageCode(), "en");
}

TEST(ZelkUtilLanguage, UnsupportedPreferredLanguagesBecomeUsEnglish) {
    // Unsupported entries are replaced in place: order and length stay, so "en-US" may appear
    // twice. "en-GB" is kept because its language is supported, whatever the region.
    EXPECT_EQ(
        ZelkUtil::replaceUnsupportedLanguageAndRegions({"ko-KR", "pl-PL", "zh-Hant-TW", "sv-SE", "en-GB"}),
        (Strings{"ko-KR", "en-US", "zh-Hant-TW", "en-US", "en-GB"}));
    EXPECT_TRUE(ZelkUtil::getPreferredLanguageAndRegions().empty());
}

// Language and region must both fit, in either case. A script suffix after "zh" is accepted, but
// the region has to match as a whole: "twn" fails although it begins with "tw".
TEST(ZelkUtilLanguage, TraditionalChineseIsZhInHongKongTaiwanOrMacau) {
    EXPECT_TRUE(ZelkUtil::isTranditionalChinese("zh", "TW"));
    EXPECT_TRUE(ZelkUtil::isTranditionalChinese("ZH-Hant", "hk"));
    EXPECT_TRUE(ZelkUtil::isTranditionalChinese("zh", "mo"));
    EXPECT_FALSE(ZelkUtil::isTranditionalChinese("zh", "CN"));
    EXPECT_FALSE(ZelkUtil::isTranditionalChinese("en", "TW"));
    EXPECT_FALSE(ZelkUtil::isTranditionalChinese("zh", "twn"));
}

}  // namespace
