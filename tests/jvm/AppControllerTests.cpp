/*
 * Drives AppController as a host would, through launch, background and foreground, patching and
 * store environment, and checks the effects. Answers from the host side are scripted with
 * answer(), and the calls the app makes back are read from a recorded list of texts. The director,
 * the file utilities and the data manager are singletons, so the fixture resets them both before
 * and after a case. Parameterised suites cover screen shapes, device density, time away and store
 * editions.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "Classes/app/AppController.h"
#include "Classes/app/LocalUtil.h"
#include "Classes/app/PatchCompleteListener.h"
#include "bridge/KivGameContentProxy.h"
#include "bridge/KivGamePatcher.h"
#include "data/DataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "entry/ApplicationFactory.h"
#include "framework/ZelkUtil.h"
#include "tests/ReadableParamName.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

using glanport::Director;
using jvmtest::host::answer;

// Stands in for the main menu: a scene that also listens for the end of patching and counts how
// often it is told.
class MenuScene : public glanport::Scene, public PatchCompleteListener {
public:
    static MenuScene* create() {
        auto* scene = new MenuScene();
        scene->init();
        // Hands the creation reference to the autorelease pool, so the caller owns nothing and the
        // scene lasts only if something such as the director retains it.
        scene->autorelease();
        return scene;
    }
    void onKivPatcherPatchComplete() override { ++completions; }
    int completions = 0;
};

class AppControllerTest : public HostTest {
protected:
    // Singletons keep what earlier cases left in them, so they are reset here as well as in
    // TearDown, and the static resolution flag is put back to false.
    void SetUp() override {
        HostTest::SetUp();
        Director::getInstance()->reset();
        glanport::FileUtils::getInstance()->resetToDefaults();
        DataManager::shareInstance()->reset();
        AppController::g_IsHighResolution = false;
    }

    void TearDown() override {
        Director::getInstance()->reset();
        glanport::FileUtils::getInstance()->resetToDefaults();
        DataManager::shareInstance()->reset();
        ZelkUtil::setCurrentLanguageCode("");
        // Other suites in this process count the content proxy's handlers.
        KivGameContentProxy::sharedInstance()->removeHandler(DataManager::shareInstance(), 0);
        HostTest::TearDown();
    }

    // The view is installed before launching, so the app finds a frame size when it chooses its
    // resolution. The single frame at the end makes the first scene the running one, which several
    // cases look at.
    void launchOn(float width, float height) {
        glanport::GLView* view = glanport::GLView::create();
        view->setFrameSize(width, height);
        Director::getInstance()->setOpenGLView(view);
        EXPECT_TRUE(_app.applicationDidFinishLaunching());
        Director::getInstance()->mainLoop(1 / 60.f);
    }

    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : hostCalls()) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test that does not scan the rest of the text. The calls found keep the order in
            // which they were made.
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    AppController _app;
};

struct ScreenCase {
    float width;
    float height;
    float designWidth;
    bool letterBoxed;
    std::vector<std::string> properties;
};

class LetterBoxTest : public AppControllerTest, public ::testing::WithParamInterface<ScreenCase> {};

// The design width is capped at 16:9 of the height. For 2340 x 1080 that is 1080 * 16 / 9 = 1920,
// leaving (2340 - 1920) / 2 = 210 for each bar, the value sent as widthLetterBox. 2560 x 1440 is
// exactly 16:9, so it gets no bars and no properties are set.
TEST_P(LetterBoxTest, ScreensWiderThanSixteenToNineGetSideBars) {
    const ScreenCase& row = GetParam();
    launchOn(row.width, row.height);
    glanport::GLView* view = Director::getInstance()->getOpenGLView();
    EXPECT_NEAR(view->getDesignResolutionSize().width, row.designWidth, 0.01f);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, row.height);
    EXPECT_EQ(view->getResolutionPolicy(),
              row.letterBoxed ? glanport::ResolutionPolicy::ShowAll : glanport::ResolutionPolicy::ExactFit);
    EXPECT_EQ(callsStartingWith("KivGameProperty.set"), row.properties);
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60.0);
}

INSTANTIATE_TEST_SUITE_P(Screens, LetterBoxTest,
                         ::testing::Values(ScreenCase{2560, 1440, 2560, false, {}},
                                           ScreenCase{2340,
                                                      1080,
                                                      1920,
                                                      true,
                                                      {"KivGameProperty.setBool(\"isShowLetterBox\", true)",
                                                       "KivGameProperty.setInt(\"widthOrigin\", 2340)",
                                                       "KivGameProperty.setInt(\"widthLetterBox\", 210)"}}),
                         testsupport::ReadableParamName());

struct DensityCase {
    const char* isPad;
    float width;
    bool high;
    std::vector<std::string> directories;
};

void PrintTo(const DensityCase& value, std::ostream* out) {
    *out << value.isPad;
}

class ResolutionTest : public AppControllerTest, public ::testing::WithParamInterface<DensityCase> {};

// Double density needs both a tablet and a width of at least 1536: 1535 on a tablet fails, and so
// does 2048 on a device that is not one. The region is dropped from ko-KR, and each language
// directory is listed ahead of its general counterpart.
TEST_P(ResolutionTest, WideTabletsUseDoubleDensityArtOfTheirLanguageFirst) {
    answer("GlanportHelper", "isPadSize", {GetParam().isPad});
    answer("GlanportHelper", "getPreferredLanguageAndRegions", {"ko-KR"});
    launchOn(GetParam().width, 1152);
    EXPECT_EQ(AppController::g_IsHighResolution, GetParam().high);
    std::vector<std::string> directories;
    for (const auto& entry : glanport::FileUtils::getInstance()->getResolutionDirectories()) {
        // to_string writes 2.000000, so three characters leave 2.0. The root entry has no
        // directory name and therefore starts with the space.
        directories.push_back(entry.directory + " " + std::to_string(entry.scaleFactor).substr(0, 3));
    }
    EXPECT_EQ(directories, GetParam().directories);
    EXPECT_EQ(ZelkUtil::getCurrentLanguageCode(), "ko");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ResolutionTest,
    ::testing::Values(
        DensityCase{"true", 1536, true, {"res-ko-ipadhd/ 2.0", "res-ko/ 1.0", "res-ipadhd/ 2.0", " 1.0"}},
        DensityCase{"true", 1535, false, {"res-ko/ 1.0", " 1.0"}},
        DensityCase{"false", 2048, false, {"res-ko/ 1.0", " 1.0"}}),
    testsupport::ReadableParamName());

// No first-scene factory is installed here, yet launching must still leave a running scene, one
// without children.
TEST_F(AppControllerTest, WithoutAnIntroTheAppStartsOnAnEmptyScene) {
    launchOn(1024, 768);
    ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(AppControllerTest, FirstSceneComesFromTheInstalledFactory) {
    MenuScene* first = nullptr;
    // The factory stores the scene it makes in the local pointer, so the test can check that this
    // very object is running. The capture is by reference, so launching has to happen while the
    // local is alive.
    _app.setFirstSceneFactory([&first] { return first = MenuScene::create(); });
    launchOn(1024, 768);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), first);
}

struct ReturnCase {
    double secondsAway;
    size_t patches;
};

class ForegroundTest : public AppControllerTest, public ::testing::WithParamInterface<ReturnCase> {};

// The two answers are the clock readings on leaving and on returning. For 86401 seconds away they
// are 5000 and 91401. The limit is strict: exactly 86400 seconds, one day, starts no patch, and
// one second more starts one.
TEST_P(ForegroundTest, ReturningAfterMoreThanADayPatchesAgain) {
    answer("KivGameUtils", "timeFrom1970", {"5000", std::to_string(5000 + GetParam().secondsAway)});
    _app.applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    _app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(callsStartingWith("KivGamePatcher.initPatcher").size(), GetParam().patches);
}

INSTANTIATE_TEST_SUITE_P(Absences, ForegroundTest,
                         ::testing::Values(ReturnCase{86400, 0}, ReturnCase{86401, 1}, ReturnCase{10, 0}),
                         testsupport::ReadableParamName());

// The googlemarket store counts as a membership edition, so returning to the foreground must ask
// once who is signed in.
TEST_F(AppControllerTest, MembershipEditionAsksWhoIsSignedInOnReturn) {
    _app.setEnvJson("{\"publishstore\":\"googlemarket\"}");
    _app.applicationWillEnterForeground();
    EXPECT_EQ(callsStartingWith("MembershipProxy.checkAuthorized").size(), 1u);
}

// Starting a patch permits one more showing, and showing uses it up. Completion is remembered
// across cycles: after the second startPatch the popup appears without another completion call. Of
// the four attempts, two reach the host.
TEST_F(AppControllerTest, EventPopupsAreShownOncePerPatchCycleAndOnlyAfterCompletion) {
    _app.startPatch();
    EXPECT_FALSE(_app.showPatcherEvent());
    _app.onKivPatcherPatchComplete();
    EXPECT_TRUE(_app.isPatchComplete());
    EXPECT_TRUE(_app.showPatcherEvent());
    EXPECT_FALSE(_app.showPatcherEvent());
    _app.startPatch();
    EXPECT_TRUE(_app.showPatcherEvent());
    EXPECT_EQ(callsStartingWith("KivGamePatcher.showEvents").size(), 2u);
}

// Before an environment is set, the ids go out as null and an empty text. The second environment
// has a comment between its members, which the parser must accept.
TEST_F(AppControllerTest, PatchStartsWithTheEnvironmentsIds) {
    _app.startPatch();
    _app.setEnvJson("{\"cmsid\":\"c-9\", /* store */ \"marketid\":\"m-1\"}");
    _app.startPatch();
    EXPECT_EQ(callsStartingWith("KivGamePatcher.initPatcher"),
              (std::vector<std::string>{"KivGamePatcher.initPatcher(null, \"\")",
                                        "KivGamePatcher.initPatcher(\"c-9\", \"m-1\")"}));
    EXPECT_EQ(KivGamePatcher::sharedInstance()->getHandler(), &_app);
    // The patcher is a singleton and outlives _app, so it must not keep pointing at this case's
    // controller.
    KivGamePatcher::sharedInstance()->setHandlerImpl(nullptr);
}

TEST_F(AppControllerTest, CompletionReadsTheCatalogueAndTellsTheMainMenu) {
    launchOn(1024, 768);
    MenuScene* menu = MenuScene::create();
    Director::getInstance()->replaceScene(menu);
    // The replacement takes effect on the next frame. Without this step the menu would not yet be
    // the running scene when completion is reported.
    Director::getInstance()->mainLoop(1 / 60.f);
    answer("KivGamePatcher", "getListConfig",
           {"{\"album_list\":[{\"album_item_id\":1,\"lang\":\"en\",\"data\":null}]}"});
    _app.onKivPatcherPatchComplete();
    // Completion reaches the running scene through its listener interface, exactly once. Album 1
    // must be in the catalogue even though its data is null.
    EXPECT_EQ(menu->completions, 1);
    EXPECT_NE(DataManager::shareInstance()->getAlbumData(1), nullptr);
}

TEST_F(AppControllerTest, DownloadQueueToastsGoThroughTheAppsToastHelper) {
    std::vector<std::string> sent;
    // The sender captures a local vector, so it is removed again below before the first assertion
    // that could end the case early.
    LocalUtil::setHostMessageSender(
        [&sent](const char* key, const char* value) { sent.push_back(std::string(key) + " " + value); });
    // Far more free space than the 10 bytes the item declares, so a lack of space does not get in
    // the way of the queue.
    answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
    DataManager::shareInstance()->parseData(
        "{\"album_list\":[{\"album_item_id\":1,\"lang\":\"en\",\"data\":{\"url\":\"toast.npk\",\"size\":10,"
        "\"checksum\":\"ab\"}}]}");
    DataManager::shareInstance()->startDownloadQueue(1);
    DataManager::shareInstance()->stopDownloadQueue(true);
    LocalUtil::setHostMessageSender(nullptr);
    // The content proxy is shared by the whole process, so the tag this download left there is
    // taken off again.
    KivGameContentProxy::sharedInstance()->removeTagFromUrl("toast.npk");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].rfind("toast ", 0), 0u);
    // Starting and stopping the queue each send a toast, with different texts. The last check
    // makes sure that neither went out through HostClientProxy instead.
    EXPECT_NE(sent[0], sent[1]);
    EXPECT_TRUE(callsStartingWith("HostClientProxy.onMessageFromClient").empty());
}

// A null question gives an empty JSON list, while a document with an empty config gives a JSON
// null followed by a newline. The comparison is on exact text, so the newline counts.
TEST_F(AppControllerTest, FileQuestionIsAnsweredByTheDataLayer) {
    EXPECT_STREQ(_app.onKivPatcherCheckToBeUpdatedFile(nullptr), "[]");
    EXPECT_STREQ(_app.onKivPatcherCheckToBeUpdatedFile("{\"config\":[]}"), "null\n");
}

// One environment text and the answer expected from each edition query.
struct EditionCase {
    const char* environment;
    bool google, appstore, amazon, brennik, flindle, membership;
};

void PrintTo(const EditionCase& value, std::ostream* out) {
    *out << value.environment;
}

class EditionTest : public AppControllerTest, public ::testing::WithParamInterface<EditionCase> {};

// Store names are case-sensitive, so GoogleMarket matches no store. Text that is not JSON, and
// JSON that is not an object, leave every query false rather than failing. Of the stores listed,
// googlemarket and appstore give membership; the brennik row and the amazon row with the flindle
// flag do not.
TEST_P(EditionTest, EditionFollowsTheStoreAndTheSubscriptionFlag) {
    const EditionCase& row = GetParam();
    _app.setEnvJson(row.environment);
    EXPECT_EQ(_app.isForGoogle(), row.google);
    EXPECT_EQ(_app.isForAppstore(), row.appstore);
    EXPECT_EQ(_app.isForAmazon(), row.amazon);
    EXPECT_EQ(_app.isForBrennik(), row.brennik);
    EXPECT_EQ(_app.isForFlindle(), row.flindle);
    EXPECT_EQ(_app.isForMembership(), row.membership);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, EditionTest,
    ::testing::Values(
        EditionCase{"{\"publishstore\":\"googlemarket\"}", true, false, false, false, false, true},
        EditionCase{"{\"publishstore\":\"appstore\"}", false, true, false, false, false, true},
        EditionCase{"{\"publishstore\":\"amazon\",\"isforflindle\":\"true\"}", false, false, true, false,
                    true, false},
        EditionCase{"{\"publishstore\":\"brennik\"}", false, false, false, true, false, false},
        EditionCase{"{\"publishstore\":\"GoogleMarket\"}", false, false, false, false, false, false},
        EditionCase{"not json", false, false, false, false, false, false},
        EditionCase{"[\"publishstore\"]", false, false, false, false, false, false}),
    testsupport::ReadableParamName());

// Numbers, booleans and lists are turned into their compact JSON text, so [1,2] comes back without
// spaces. A key that is absent yields null here, with null passed as the second argument.
TEST_F(AppControllerTest, EnvironmentValuesAreKeptAsTexts) {
    _app.setEnvJson("{\"version\":3, \"debug\":true, \"list\":[1,2]}");
    EXPECT_STREQ(_app.getKey2Str("version", nullptr), "3");
    EXPECT_STREQ(_app.getKey2Str("debug", nullptr), "true");
    EXPECT_STREQ(_app.getKey2Str("list", nullptr), "[1,2]");
    EXPECT_EQ(_app.getKey2Str("cmsid", nullptr), nullptr);
}

// Uses no fixture, because it only asks whether a creator has been registered by the time the
// tests run; it does not create the application.
TEST(AppControllerRegistration, NativeInitHasAnApplicationToCreate) {
    EXPECT_TRUE(static_cast<bool>(ApplicationFactory::it().creator()));
}

}  // namespace
