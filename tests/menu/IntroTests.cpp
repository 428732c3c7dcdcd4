/*
 * Takes the intro through its stages: cover video, still cover with music and patch, permission
 * question, then the next scene or the service agreement. The tests play the host's part by
 * delivering native callbacks, move time on with stepSeconds, and then read the recorded host
 * calls, the sounds and the state of the intro. The window, the edition and the stored answers
 * have to be in place before the intro is created or reaches the stage that reads them. The
 * fixture sets the shared singletons back before and after each test, because they outlive a
 * single intro.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/AppController.h"
#include "Classes/app/LocalUtil.h"
#include "Classes/face/FaceCameraIntro.h"
#include "Classes/menu/AppExit.h"
#include "Classes/menu/Intro.h"
#include "Classes/menu/MainMenuScene.h"
#include "Classes/menu/PopupServiceAgree.h"
#include "bridge/MoviePlayerProxy.h"
#include "data/DataManager.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/RetainPtr.h"
#include "engine/layer/LayerColor.h"
#include "tests/menu/MenuSceneTestSupport.h"

namespace {

using jvmtest::host::answer;
using menutest::MenuSceneTest;

constexpr const char* kPlayer = "wimblet/common/MoviePlayerProxy";
constexpr const char* kHostClient = "wimblet/common/HostClientProxy";

// Draining the queue right after the delivery means the handler has run when this returns, so a
// test can check the intro without stepping a frame.
void deliverPlayer(const char* native) {
    jvmtest::host::deliver(kPlayer, native, {});
    jvmtest::host::drainQueue();
}

class IntroTest : public MenuSceneTest {
protected:
    // The base class goes first; the values reset after it live in statics and shared instances,
    // where an earlier test could have left them changed.
    void SetUp() override {
        MenuSceneTest::SetUp();
        AppController::g_IsHighResolution = false;
        AppExit::reset();
        DataManager::shareInstance()->reset();
    }
    // Undoes the shared state in front of the base class's own clean-up. The loading indicator and
    // the player's handler are cleared too, as a test may end while the intro is still polling or
    // its video still playing.
    void TearDown() override {
        LocalUtil::hideLoading();
        glanport::Director::getInstance()->reset();
        AppController::g_IsHighResolution = false;
        AppExit::reset();
        MoviePlayerProxy::sharedInstance()->setHandler(nullptr);
        DataManager::shareInstance()->reset();
        MenuSceneTest::TearDown();
    }

    Intro* startIntro() {
        Intro* intro = run(Intro::create());
        return intro;
    }

    static void deliverMessage(const std::string& key, const std::string& value) {
        jvmtest::host::deliver(kHostClient, "nativeSendMessageToClient", {key, value});
        jvmtest::host::drainQueue();
    }

    // The intro on its cover, the cover time over and the patch complete: the permission is asked.
    Intro* introAskingPermission() {
        Intro* intro = startIntro();
        deliverPlayer("nativeNotifyOnMoviePlayerComplete");
        _app.onKivPatcherPatchComplete();
        // The polling test below finds the cover still waiting at 2.9 seconds; 3.05 is past its
        // end. With the patch already complete, the question goes out without another half-second
        // poll.
        stepSeconds(3.05f);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient(\"check_permission\"").size(), 1u);
        return intro;
    }

    // Looks at the direct children only and gives null when the agreement is not open.
    static PopupServiceAgree* agreementOn(Intro* intro) {
        for (glanport::Node* child : intro->getChildren()) {
            if (auto* popup = dynamic_cast<PopupServiceAgree*>(child)) {
                return popup;
            }
        }
        return nullptr;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it is there for as
    // long as a test's intro runs.
    AppController _app;
};

// A frame size with the resolution flag, and the cover picture and video they must lead to.
struct CoverCase {
    float frameWidth, frameHeight;
    bool highResolution;
    const char* picture;
    const char* video;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the one of MenuSceneTest.
class IntroCoverTest : public IntroTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(IntroCoverTest, CoverAndVideoFollowTheFrameRatioAndResolution) {
    const CoverCase& row = GetParam();
    // The cover is chosen inside create(), so both the window and the resolution flag have to be
    // set before it.
    setWindow(row.frameWidth, row.frameHeight);
    AppController::g_IsHighResolution = row.highResolution;
    Intro* intro = Intro::create();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getCoverPicture(), row.picture);
    EXPECT_EQ(intro->getCoverVideo(), row.video);
    // Creating the intro only sets the view mode. Starting, loading and playing wait until the
    // scene is entered.
    EXPECT_EQ(callsStartingWith("MoviePlayerProxy"),
              std::vector<std::string>{"MoviePlayerProxy.setViewMode(3)"});
}

// 2340/1080 is about 2.17 and gets the 19:9 video; 1920/1080 and 1280/720 are about 1.778 and
// 1024/768 is 1.333, so they get the 16:9 one. The resolution flag changes the picture but not the
// video, and 4:3 frames share one picture at either resolution.
INSTANTIATE_TEST_SUITE_P(
    Screens, IntroCoverTest,
    ::testing::Values(CoverCase{2340, 1080, false, "introimg/1280x720.png", "intro_cover/intro_19_9.mp4"},
                      CoverCase{2340, 1080, true, "introimg/2339x1080.png", "intro_cover/intro_19_9.mp4"},
                      CoverCase{1024, 768, false, "introimg/1024x768.png", "intro_cover/intro_16_9.mp4"},
                      CoverCase{2048, 1536, true, "introimg/1024x768.png", "intro_cover/intro_16_9.mp4"},
                      CoverCase{1920, 1080, true, "introimg/1920x1080.png", "intro_cover/intro_16_9.mp4"},
                      CoverCase{1280, 720, false, "introimg/1280x720.png", "intro_cover/intro_16_9.mp4"}));

TEST_F(IntroTest, TheRatioComesFromTheFrameEvenWhenTheWindowIsLetterBoxed) {
    glanport::GLView* view = glanport::GLView::create();
    view->setFrameSize(2340, 1080);
    // ShowAll keeps the 1920x1080 design, whose ratio of 1.778 would choose the 16:9 video. The
    // frame's 2.17 has to win.
    view->setDesignResolutionSize(1920, 1080, glanport::ResolutionPolicy::ShowAll);
    glanport::Director::getInstance()->setOpenGLView(view);
    AppController::g_IsHighResolution = true;
    Intro* intro = Intro::create();
    EXPECT_EQ(intro->getCoverPicture(), "introimg/2339x1080.png");
    EXPECT_EQ(intro->getCoverVideo(), "intro_cover/intro_19_9.mp4");
}

TEST(IntroChoice, VideoSwitchesBetween17787And17788) {
    EXPECT_STREQ(Intro::chooseCoverVideo(1.7787), "intro_cover/intro_16_9.mp4");
    EXPECT_STREQ(Intro::chooseCoverVideo(1.7788), "intro_cover/intro_19_9.mp4");
    // A candidate a hair wider than the frame still counts; the closest one wins.
    EXPECT_EQ(Intro::chooseCoverCandidate(1.7770, false), 1);
    // 1280/720 is about 1.7778. At 1.7770 that candidate is wider by 0.0008 and is still taken; at
    // 1.7760 it is wider by 0.0018, so the choice falls back to index 0.
    EXPECT_EQ(Intro::chooseCoverCandidate(1.7760, false), 0);
    // A portrait frame is narrower than the covers, yet the caller still gets a usable index.
    EXPECT_EQ(Intro::chooseCoverCandidate(0.5, true), 0);
}

TEST(IntroChoice, ThePlayerGetsThePathFromTheVideosFolderBelowTheSearchDirectory) {
    // Only the file name and the folder right above it remain; the language folder between them
    // and the search directory is dropped as well.
    EXPECT_EQ(Intro::playerPathOf("/home/intro/build/assets/res-ko/intro_cover/intro_19_9.mp4",
                                  "/home/intro/build/assets/"),
              "intro_cover/intro_19_9.mp4");
    EXPECT_EQ(Intro::playerPathOf("assets/intro_cover/intro_16_9.mp4", ""), "intro_cover/intro_16_9.mp4");
    // This file lies directly in the search directory, with no folder of its own below it, so its
    // path comes back unchanged.
    EXPECT_EQ(Intro::playerPathOf("/data/cover.mp4", "/data/"), "/data/cover.mp4");
}

TEST_F(IntroTest, EnteringPlaysTheCoverVideoThroughTheHostPlayer) {
    Intro* intro = startIntro();
    EXPECT_TRUE(intro->isVideoPlaying());
    EXPECT_EQ(MoviePlayerProxy::sharedInstance()->getHandler(), intro);
    // The order counts: the view mode comes from create(), and on entering the player is started
    // before the movie is loaded and played.
    EXPECT_EQ(callsStartingWith("MoviePlayerProxy"),
              (std::vector<std::string>{
                  "MoviePlayerProxy.setViewMode(3)", "MoviePlayerProxy.startMoviePlayer()",
                  "MoviePlayerProxy.loadMovie(\"intro_cover/intro_16_9.mp4\")", "MoviePlayerProxy.play()"}));
    EXPECT_FALSE(intro->isCoverShown());
}

// The end is a plain function pointer, so the lambdas in the table must not capture anything.
struct VideoEndCase {
    const char* name;
    void (*end)();
};

class IntroVideoEndTest : public IntroTest, public ::testing::WithParamInterface<VideoEndCase> {};

TEST_P(IntroVideoEndTest, TheCoverFollowsWithTitleMusicAndThePatch) {
    Intro* intro = startIntro();
    // Drops what was played up to here, so the comparisons below hold only the sounds of the
    // cover.
    clearSounds();
    GetParam().end();
    EXPECT_FALSE(intro->isVideoPlaying());
    EXPECT_TRUE(intro->isCoverShown());
    EXPECT_EQ(MoviePlayerProxy::sharedInstance()->getHandler(), nullptr);
    EXPECT_EQ(callsStartingWith("MoviePlayerProxy.endMoviePlayer").size(), 1u);
    EXPECT_EQ(callsStartingWith("KivGamePatcher.initPatcher").size(), 1u);
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{asPlayed("sound/main/title.mp3")});
    EXPECT_EQ(sounds("playBackgroundMusic"), std::vector<std::string>{asPlayed("sound/main/bgm_main.mp3")});
    std::vector<glanport::LayerColor*> layers;
    ZelkUtil::findAllChildsByClass(intro, layers, 1, false);
    // The element below is read only once the size is known to be 1. No frame has been stepped
    // since the event, so the cover has to be opaque at once instead of fading in.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->getOpacity(), 255);
    // A late second event finds no handler and shows nothing twice.
    deliverPlayer("nativeNotifyOnMoviePlayerError");
    EXPECT_EQ(callsStartingWith("KivGamePatcher.initPatcher").size(), 1u);
}

// A player error and a return to the foreground end the video just as its normal end does, so a
// video that cannot go on does not hold up the patch.
INSTANTIATE_TEST_SUITE_P(
    Ends, IntroVideoEndTest,
    ::testing::Values(VideoEndCase{"complete", [] { deliverPlayer("nativeNotifyOnMoviePlayerComplete"); }},
                      VideoEndCase{"error", [] { deliverPlayer("nativeNotifyOnMoviePlayerError"); }},
                      VideoEndCase{"foreground",
                                   [] {
                                       glanport::NotificationCenter::getInstance()->postNotification(
                                           "come_to_foreground", nullptr);
                                   }}),
    [](const ::testing::TestParamInfo<VideoEndCase>& row) { return std::string(row.param.name); });

struct LanguageCase {
    const char* language;
    bool title;
};

class IntroTitleTest : public IntroTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(IntroTitleTest, TheTitleSoundIsSkippedInChineseJapaneseAndSpanish) {
    ZelkUtil::setCurrentLanguageCode(GetParam().language);
    startIntro();
    clearSounds();
    deliverPlayer("nativeNotifyOnMoviePlayerComplete");
    // Only the title sound depends on the language; the background music on the next line starts
    // in each of them.
    EXPECT_EQ(sounds("playEffect").size(), GetParam().title ? 1u : 0u);
    EXPECT_EQ(sounds("playBackgroundMusic").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Languages, IntroTitleTest,
                         ::testing::Values(LanguageCase{"ja", false}, LanguageCase{"zh", false},
                                           LanguageCase{"es", false}, LanguageCase{"en", true},
                                           LanguageCase{"ko", true}));

TEST_F(IntroTest, TheCoverWaitsForThePatchPollingEveryHalfSecondBehindTheLoadingIndicator) {
    startIntro();
    deliverPlayer("nativeNotifyOnMoviePlayerComplete");
    // At 2.9 seconds the cover still stands alone; the next step, to 3.1, passes its time and the
    // indicator appears because the patch is not complete.
    stepSeconds(2.9f);
    EXPECT_FALSE(LocalUtil::isNowLoading());
    stepSeconds(0.2f);
    EXPECT_TRUE(LocalUtil::isNowLoading());
    stepSeconds(5.0f);
    EXPECT_TRUE(LocalUtil::isNowLoading());
    EXPECT_TRUE(callsStartingWith("HostClientProxy.onMessageFromClient(\"check_permission\"").empty());

    _app.onKivPatcherPatchComplete();
    // Slightly more than one half-second period, so a poll falls inside it wherever the period
    // stood when the patch completed.
    stepSeconds(0.55f);
    EXPECT_FALSE(LocalUtil::isNowLoading());
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient"),
              std::vector<std::string>{"HostClientProxy.onMessageFromClient(\"check_permission\", \"\")"});
    // Two more seconds would hold four polls; the count of 1 shows that polling ended with the
    // question.
    stepSeconds(2.0f);
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient").size(), 1u);
}

TEST_F(IntroTest, OnlySuccessAllInAnyCaseContinuesAndOnlyOnce) {
    Intro* intro = introAskingPermission();
    // A refusal under the right key and a grant under a foreign key must both leave the intro
    // where it is.
    deliverMessage("check_permission", "DENIED");
    deliverMessage("other", "SUCCESS_ALL");
    EXPECT_FALSE(intro->hasHandedOver());
    deliverMessage("Check_Permission", "success_all");
    EXPECT_TRUE(intro->hasHandedOver());
    deliverMessage("check_permission", "SUCCESS_ALL");
    // The run counter is written at the handover, so a second write would mean that the repeated
    // grant handed over again.
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"photointrocnt\"").size(), 1u);
}

TEST_F(IntroTest, AGrantBeforeThePermissionWasAskedIsNotTakenForTheAnswer) {
    Intro* intro = startIntro();
    // Key and value are both right here, but the video is still playing and no question has gone
    // out.
    deliverMessage("check_permission", "SUCCESS_ALL");
    EXPECT_FALSE(intro->hasHandedOver());
}

// The count is the number stored before this run, not counting the run under test.
struct CountCase {
    int count;
    Intro::NextScene next;
};

class IntroHandOverTest : public IntroTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(IntroHandOverTest, TheFirstThreeRunsGoToTheFaceCameraIntroductionAndLaterOnesToTheMenu) {
    answer("KivGameProperty", "getInt", {std::to_string(GetParam().count)});
    Intro* intro = introAskingPermission();
    deliverMessage("check_permission", "SUCCESS_ALL");
    // Read before any frame is stepped, as the change of scene may release the intro.
    EXPECT_EQ(intro->getNextScene(), GetParam().next);
    stepSeconds(0.5f);
    glanport::Scene* running = glanport::Director::getInstance()->getRunningScene();
    if (GetParam().next == Intro::NextScene::FaceCameraIntro) {
        EXPECT_NE(dynamic_cast<FaceCameraIntro*>(running), nullptr);
    } else {
        EXPECT_NE(dynamic_cast<MainMenuScene*>(running), nullptr);
    }
    // The counter goes up on the way to the menu too. A stored 2 still leads to the face camera
    // and writes 3; the next run reads 3 and goes to the menu.
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"photointrocnt\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"photointrocnt\", " +
                                       std::to_string(GetParam().count + 1) + ")"});
}

INSTANTIATE_TEST_SUITE_P(Launches, IntroHandOverTest,
                         ::testing::Values(CountCase{0, Intro::NextScene::FaceCameraIntro},
                                           CountCase{2, Intro::NextScene::FaceCameraIntro},
                                           CountCase{3, Intro::NextScene::MainMenu},
                                           CountCase{9, Intro::NextScene::MainMenu}));

struct AgreementCase {
    const char* environment;
    const char* agreed;
    bool popup;
};

class IntroAgreementTest : public IntroTest, public ::testing::WithParamInterface<AgreementCase> {};

TEST_P(IntroAgreementTest, TheAgreementIsAskedOnceAndOnlyInEditionsWithAccounts) {
    // The edition and the stored consent must be set before the intro gets its grant, since that
    // is when it decides whether to ask.
    _app.setEnvJson(GetParam().environment);
    answer("KivGameProperty", "getBool", {GetParam().agreed});
    Intro* intro = introAskingPermission();
    // Handing over replaces the intro; the checks still read it.
    const glanport::RetainPtr<Intro> held(intro);
    deliverMessage("check_permission", "SUCCESS_ALL");
    step();
    EXPECT_EQ(agreementOn(intro) != nullptr, GetParam().popup);
    // An open agreement holds the handover back, so exactly one of the two happens after the
    // grant.
    EXPECT_EQ(intro->hasHandedOver(), !GetParam().popup);
}

// The agreement needs both an edition with accounts and a stored "false"; the other rows each take
// one of these away and must hand over directly.
INSTANTIATE_TEST_SUITE_P(
    Editions, IntroAgreementTest,
    ::testing::Values(AgreementCase{"{\"publishstore\":\"googlemarket\"}", "false", true},
                      AgreementCase{"{\"publishstore\":\"googlemarket\"}", "true", false},
                      AgreementCase{"{\"publishstore\":\"brennik\"}", "false", false},
                      AgreementCase{"{\"publishstore\":\"amazon\",\"isforflindle\":\"true\"}", "false",
                                    false}));

TEST_F(IntroTest, BackDuringTheVideoLeavesTheAppOnce) {
    startIntro();
    EXPECT_TRUE(pressBack());
    EXPECT_TRUE(AppExit::isRequested());
    // leaveOnce gives false because the single Back press has already used up the one request to
    // leave.
    EXPECT_FALSE(AppExit::leaveOnce());
}

TEST_F(IntroTest, BackOnTheCoverToastsFirstAndLeavesOnASecondPressWithinTwoSeconds) {
    // The presses come at 100, 103 and 104.5. The second is 3 seconds after the first, so it
    // toasts again and restarts the wait; the third is 1.5 seconds after the second and leaves.
    answer("KivGameUtils", "timeFrom1970", {"100", "103", "104.5"});
    startIntro();
    deliverPlayer("nativeNotifyOnMoviePlayerComplete");
    EXPECT_TRUE(pressBack());
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient(\"toast\"").size(), 1u);
    EXPECT_TRUE(pressBack());
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient(\"toast\"").size(), 2u);
    EXPECT_FALSE(AppExit::isRequested());
    EXPECT_TRUE(pressBack());
    EXPECT_TRUE(AppExit::isRequested());
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient(\"toast\"").size(), 2u);
}

TEST_F(IntroTest, LeavingGivesThePlayerAndTheMessagesBack) {
    Intro* intro = startIntro();
    // The extra reference keeps the intro readable after the director has let it go; the release
    // at the end balances it.
    intro->retain();
    glanport::Director::getInstance()->replaceScene(glanport::Scene::create());
    step(2);
    EXPECT_EQ(MoviePlayerProxy::sharedInstance()->getHandler(), nullptr);
    // From here on a grant and a return to the foreground arrive as they would for a running
    // intro, and neither may change one that has left.
    deliverMessage("check_permission", "SUCCESS_ALL");
    EXPECT_FALSE(intro->hasHandedOver());
    glanport::NotificationCenter::getInstance()->postNotification("come_to_foreground", nullptr);
    EXPECT_FALSE(intro->isCoverShown());
    intro->release();
}

}  // namespace
