/*
 * Exercises the home screen: the scrolling strip of lessons with its parallax, the photo hint, the
 * walking characters, Back, taps, album downloads and the gate in front of outside pages. A test
 * first sets the window, the edition, the catalogue and the host's answers, because runMenu()
 * builds the scene and the scene reads them on entry. It then acts through taps, notifications or
 * direct handler calls. Results are read from the nodes, from the recorded host calls and sounds,
 * and from `routed`, which holds as text the screens the menu asked for. DataManager, AppExit and
 * the scene's process flags outlast a scene, so their state decides what counts as a first entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/app/AppController.h"
#include "Classes/app/LocalUtil.h"
#include "Classes/menu/AppExit.h"
#include "Classes/menu/PopupKidsLock.h"
#include "bridge/KidsLockProxy.h"
#include "engine/base/NotificationCenter.h"
#include "engine/image/Image.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkString.h"
#include "tests/menu/MainMenuTestSupport.h"

namespace {

using glanport::Node;
using glanport::Vec2;
using jvmtest::host::answer;
using menutest::MainMenuTest;

constexpr const char* kButtonSound = "sound/main/button.mp3";

// What the audio engine is handed for a sound the code names (the pack's ".ogg" when it has one).
std::string played(const std::string& path) {
    return ZelkSoundManager::convFilePath(path);
}

// ---- building the screen ----

TEST_F(MainMenuTest, TheStripHoldsThirtySlotsWithTheTwentyFourLessonsInOrder) {
    MainMenuScene* scene = runMenu();
    MainMenuList* list = scene->getList();
    ASSERT_EQ(list->getLessons().size(), 24u);
    // The strip's scale is window height over 768, here 1. That makes x0 1.5 and the content width
    // 1.5 + 970 + 9825 + 119 = 10915.5.
    const float s = 768.0f / 768.0f;
    const float x0 = -510.5f * s + 512;
    EXPECT_FLOAT_EQ(list->getContentWidth(), x0 + s * (130 + 840) + s * 393 * 25 + (512 - 393 * s));
    Node* container = list->getScrollView()->getContainer();
    // 24 lessons, 5 chicks and the banner make up the 30 slots.
    EXPECT_EQ(container->getChildrenCount(), 30u);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(list->getLesson(i)->getLessonIndex(), i);
    }
    // Slots and lesson indices drift apart because chicks take slots as well: lesson 0 has one
    // slot before it that is no lesson, lesson 5 has two (7 - 5) and lesson 23 has five (28 - 23).
    EXPECT_EQ(list->getLesson(0)->getSlot(), 1);
    EXPECT_EQ(list->getLesson(5)->getSlot(), 7);
    EXPECT_EQ(list->getLesson(23)->getSlot(), 28);
    EXPECT_NE(ZelkUtil::findFirstChildByTag(container, "ccbPlay", false), nullptr);
    std::vector<Node*> buttons;
    ZelkUtil::findAllChildsByTag(container, MainMenuItem::kTagButton, buttons);
    EXPECT_EQ(buttons.size(), 24u * 3 + 5 + 1) << "three per lesson, one per chick, the banner";
}

TEST_F(MainMenuTest, TheLayoutFitsTheWindowHeightAndTheButtonsHugTheEdges) {
    useWindow(1280, 720);
    MainMenuScene* scene = runMenu();
    // The layout keeps a height of 768 and lets the width follow: the scale is 720/768 = 0.9375,
    // so the width is 1280/0.9375, about 1365.3. Positions count from the centre, which puts the
    // edges near -682.7 and 682.7.
    EXPECT_FLOAT_EQ(scene->getLayoutScale(), 720.0f / 768.0f);
    const float w = scene->getLayoutSize().width;
    EXPECT_NEAR(w, 1280.0f / (720.0f / 768.0f), 0.01f);
    Node* root = scene->getRootLayout();
    EXPECT_FLOAT_EQ(node(root, "btnMoreapps")->getPosition().x, -w / 2 + 25);
    EXPECT_FLOAT_EQ(node(root, "spMoreapps")->getPosition().x, -w / 2 + 36);
    EXPECT_FLOAT_EQ(node(root, "btnFace")->getPosition().x, -w / 2 + 240);
    EXPECT_FLOAT_EQ(node(root, "btnSetting")->getPosition().x, w / 2 - 25);
    EXPECT_FALSE(node(root, "btnHome")->isVisible());
    EXPECT_EQ(sounds("playBackgroundMusic"), std::vector<std::string>{played("sound/main/bgm_main.mp3")});
}

// The handler takes a fraction from 0 at the start to -1 at the end. Each strip travels its own
// width less the layout's, so strips of different widths move at different speeds and still meet
// both edges.
TEST_F(MainMenuTest, TheParallaxLinesUpTheLeftEdgesAtTheStartAndTheRightEdgesAtTheEnd) {
    MainMenuScene* scene = runMenu();
    const float w = scene->getLayoutSize().width;
    scene->listScrollHandler(0);
    EXPECT_FLOAT_EQ(scene->getBackgroundStrip()->getPosition().x, -w / 2);
    EXPECT_FLOAT_EQ(scene->getCloudStrip()->getPosition().x, -w / 2);
    EXPECT_FLOAT_EQ(scene->getCharactersLayer()->getPosition().x, 0);
    scene->listScrollHandler(-1);
    EXPECT_FLOAT_EQ(scene->getBackgroundStrip()->getPosition().x + MainMenuScene::kStripWidth, w / 2);
    EXPECT_FLOAT_EQ(scene->getCloudStrip()->getPosition().x + MainMenuScene::kCloudWidth, w / 2);
    // The characters' layer covers the same distance as the background strip, so walkers keep
    // their place on the landscape while it scrolls.
    EXPECT_FLOAT_EQ(scene->getCharactersLayer()->getPosition().x, -(MainMenuScene::kStripWidth - w));
}

TEST_F(MainMenuTest, TheListReportsItsScrollAsAFractionClampedToItsRange) {
    MainMenuScene* scene = runMenu();
    MainMenuList* list = scene->getList();
    // The distance the strip can scroll: its content width less the 1024 points of the view.
    const float range = list->getContentWidth() - 1024;
    const float w = scene->getLayoutSize().width;
    // Half the range gives the fraction -0.5. With a layout 1024 wide, the background moves by
    // 1778 * -0.5 = -889 from its start at -512, to -1401.
    list->scrollMove(-range / 2);
    EXPECT_FLOAT_EQ(scene->getBackgroundStrip()->getPosition().x, (2802 - w) * -0.5f - w / 2);
    // scrollMove takes the offset itself, not a step from the last one. 40 lies before the start
    // and counts as 0; three times the range lies past the end and counts as -1.
    list->scrollMove(40);
    EXPECT_FLOAT_EQ(scene->getBackgroundStrip()->getPosition().x, -w / 2);
    list->scrollMove(-range * 3);
    EXPECT_FLOAT_EQ(scene->getBackgroundStrip()->getPosition().x, (2802 - w) * -1.0f - w / 2);
}

// Index 0 is the start of the strip, -1 the saved offset, and from 1 on a lesson number counted
// from one. The saved offset matters only to the -1 rows.
struct StartCase {
    int index;
    int savedOffset;
    const char* name;
};

class StartPositionTest : public MainMenuTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPositionTest, TheStripStartsWhereTheIndexSays) {
    // The answer is tied to the method and not to a key, so it has to be there before runMenu()
    // reads the stored position.
    answer("KivGameProperty", "getInt", {std::to_string(GetParam().savedOffset)});
    MainMenuScene* scene = runMenu(GetParam().index);
    MainMenuList* list = scene->getList();
    const float offset = list->getScrollView()->getContentOffset().x;
    const float minimum = list->getScrollView()->minContainerOffset().x;
    const float bounce = 1024 * 0.25f;
    switch (GetParam().index) {
        case 0:
            EXPECT_FLOAT_EQ(offset, 0);
            break;
        case -1:
            // A saved offset may lie past the end by the bounce, a quarter of the view or 256
            // points, but no further: -3000 is used as it is, while -999999 is held at the minimum
            // less 256.
            EXPECT_FLOAT_EQ(offset, std::max(static_cast<float>(GetParam().savedOffset), minimum - bounce));
            break;
        default: {
            // The chosen lesson's panel is near the middle of the view.
            MainMenuItem* item = list->getLesson(std::min(GetParam().index, 24) - 1);
            // The slot's x is measured in the container; adding the scroll offset brings it into
            // the view, and half the panel width of 393 leads to its centre.
            const float centre = item->getParent()->getPosition().x + offset + 393.0f / 2;
            EXPECT_NEAR(centre, 512, 393.0f) << "panel centre " << centre;
            EXPECT_EQ(list->getTarget(), std::min(GetParam().index, 24));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Indices, StartPositionTest,
                         ::testing::Values(StartCase{0, 0, "Zero"}, StartCase{-1, -3000, "Saved"},
                                           StartCase{-1, -999999, "SavedBeyondTheEnd"},
                                           StartCase{12, 0, "Twelve"},
                                           StartCase{25, 0, "TwentyFiveIsTheLast"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MainMenuTest, IndexTwentyFiveShowsTheSamePanelAsTwentyFour) {
    MainMenuScene* last = runMenu(24);
    const float at24 = last->getList()->getScrollView()->getContentOffset().x;
    // The offset was copied above because the reset may destroy the first scene. The window has to
    // be set up again before the next one is run.
    glanport::Director::getInstance()->reset();
    useWindow(1024, 768);
    MainMenuScene* beyond = runMenu(25);
    EXPECT_FLOAT_EQ(beyond->getList()->getScrollView()->getContentOffset().x, at24);
}

TEST_F(MainMenuTest, SavingThePositionStoresTheTruncatedOffset) {
    MainMenuScene* scene = runMenu();
    // The fraction is cut off towards zero: -1234.75 is stored as -1234, not rounded down to
    // -1235.
    scene->getList()->getScrollView()->setContentOffset(Vec2(-1234.75f, 0), false);
    scene->getList()->savePosition();
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"mainlistposition\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"mainlistposition\", -1234)"});
}

TEST_F(MainMenuTest, TheKidsSubscriptionEditionHasNoBannerSettingsOrMoreApps) {
    AppController app;
    // The edition has to be set before the scene is built, since it decides which slots and
    // buttons there are.
    app.setKey2Str("isforflindle", "true");
    MainMenuScene* scene = runMenu();
    MainMenuList* list = scene->getList();
    // Without the banner there is one slot fewer, and the width shrinks by one panel: 10915.5 -
    // 393 = 10522.5.
    EXPECT_EQ(list->getScrollView()->getContainer()->getChildrenCount(), 29u);
    const float x0 = -510.5f + 512;
    EXPECT_FLOAT_EQ(list->getContentWidth(), x0 + (130 + 840) + 393 * 24 + (512 - 393));
    for (const char* name : {"btnMoreapps", "spMoreapps", "btnSetting"}) {
        EXPECT_FALSE(node(scene->getRootLayout(), name)->isVisible()) << name;
    }
}

TEST_F(MainMenuTest, ThePartnerEditionShowsHome) {
    AppController app;
    app.setKey2Str("publishstore", "brennik");
    MainMenuScene* scene = runMenu();
    EXPECT_TRUE(node(scene->getRootLayout(), "btnHome")->isVisible());
    EXPECT_TRUE(node(scene->getRootLayout(), "btnSetting")->isVisible());
}

// ---- the child's first entries ----

struct HintCase {
    int shownBefore;
    bool shown;
};

class PhotoHintTest : public MainMenuTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(PhotoHintTest, OnlyTheFirstThreeEntriesShowThePhotoHint) {
    answer("KivGameProperty", "getInt", {std::to_string(GetParam().shownBefore)});
    MainMenuScene* scene = runMenu();
    Node* hint = ZelkUtil::findFirstChildByTag(scene, "layerPhotoPopup", false);
    EXPECT_EQ(hint != nullptr, GetParam().shown);
    const std::vector<std::string> stored = callsStartingWith("KivGameProperty.setInt(\"showphotopopupcnt\"");
    if (GetParam().shown) {
        // Each showing writes the count plus one, so a stored 2 shows the hint and writes 3; the
        // next entry reads 3, shows nothing and leaves the count alone.
        EXPECT_EQ(stored, std::vector<std::string>{"KivGameProperty.setInt(\"showphotopopupcnt\", " +
                                                   std::to_string(GetParam().shownBefore + 1) + ")"});
        Node* bubble = node(hint, "spPhotoPopup");
        // The bubble fades in: not yet opaque right after entry, and fully so after 0.7 seconds.
        EXPECT_LT(bubble->getOpacity(), 255);
        stepSeconds(0.7f);
        EXPECT_EQ(bubble->getOpacity(), 255);
    } else {
        EXPECT_TRUE(stored.empty());
    }
}

// 2 and 3 are the two sides of the limit. 100 is what the face button stores, so one press puts
// the hint away for later entries too.
INSTANTIATE_TEST_SUITE_P(Entries, PhotoHintTest,
                         ::testing::Values(HintCase{0, true}, HintCase{2, true}, HintCase{3, false},
                                           HintCase{100, false}));

// A node's rectangle in window points.
glanport::Rect windowBoxOf(Node* node) {
    const glanport::Size size = node->getContentSize();
    const glanport::Vec2 a = node->convertToWorldSpace(glanport::Vec2(0, 0));
    const glanport::Vec2 b = node->convertToWorldSpace(glanport::Vec2(size.width, size.height));
    // min and abs keep the size positive when a flip or a negative scale swaps the two corners.
    // Two corners describe the true box only for a node that is not turned at an angle.
    return glanport::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

class PhotoHintPlaceTest : public MainMenuTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PhotoHintPlaceTest, TheHintPointsAtTheFaceButtonFromBesideItAndCoversNoPanel) {
    useWindow(GetParam().first, GetParam().second);
    MainMenuScene* scene = runMenu();
    ASSERT_NE(scene, nullptr);
    // Lets the hint's fade-in end before its place is measured.
    stepSeconds(0.7f);
    Node* hint = ZelkUtil::findFirstChildByTag(scene, "layerPhotoPopup", false);
    ASSERT_NE(hint, nullptr);
    const glanport::Rect bubble = windowBoxOf(node(hint, "spPhotoPopup"));
    const glanport::Rect face = windowBoxOf(node(scene->getRootLayout(), "btnFace"));
    const glanport::Size window = glanport::Director::getInstance()->getWinSize();

    EXPECT_GE(bubble.getMinX(), face.getMaxX());
    EXPECT_LT(bubble.getMinX() - face.getMaxX(), face.size.width * 0.2f) << "the tail reaches the button";
    // Together with the next check this has the bubble reach below and above the middle of the
    // button, so it stands level with it.
    EXPECT_LT(bubble.getMinY(), face.getMidY());
    EXPECT_GT(bubble.getMaxY(), face.getMidY());
    EXPECT_GE(bubble.getMinY(), 0);
    EXPECT_LE(bubble.getMaxY(), window.height);
    // Every slot of the strip on screen: the chicks with their letters, the lesson panels with their titles.
    int slotsOnScreen = 0;
    for (Node* slot : scene->getList()->getScrollView()->getContainer()->getChildren()) {
        const glanport::Rect box = windowBoxOf(slot);
        // Slots wholly to the left or right of the window cannot be covered. One that only touches
        // an edge from outside counts as off screen too.
        if (box.getMaxX() <= 0 || box.getMinX() >= window.width) {
            continue;
        }
        ++slotsOnScreen;
        EXPECT_FALSE(bubble.intersectsRect(box)) << "a slot at x " << box.getMinX() << " lies under the hint";
    }
    // Without this the loop would pass even if it had found no slot on screen to compare.
    EXPECT_GE(slotsOnScreen, 3);
}

INSTANTIATE_TEST_SUITE_P(Windows, PhotoHintPlaceTest,
                         ::testing::Values(std::make_pair(1280, 720), std::make_pair(640, 360),
                                           std::make_pair(1024, 768), std::make_pair(2340, 1080),
                                           std::make_pair(2048, 1536)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& row) {
                             return std::to_string(row.param.first) + "x" + std::to_string(row.param.second);
                         });

TEST_F(MainMenuTest, TheFaceButtonEndsThePhotoHintAndAsksForFaceSelect) {
    MainMenuScene* scene = runMenu();
    Node* hint = ZelkUtil::findFirstChildByTag(scene, "layerPhotoPopup", false);
    ASSERT_NE(hint, nullptr);
    // Drops the sounds of the entry, so the button's own sound must be the only one left at the
    // end.
    clearSounds();
    press(node(scene->getRootLayout(), "btnFace"));
    EXPECT_FALSE(hint->isVisible());
    // Showing the hint on entry has already written this counter once, so back() picks the value
    // that the button wrote. 100 is far above the limit of three entries.
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"showphotopopupcnt\"").back(),
              "KivGameProperty.setInt(\"showphotopopupcnt\", 100)");
    // The scroll position is stored before the screen is left, which lets a later start with index
    // -1 return to it.
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"mainlistposition\"").size(), 1u);
    EXPECT_EQ(routed, std::vector<std::string>{"face"});
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{played(kButtonSound)});
}

// ---- characters ----

TEST_F(MainMenuTest, TwoCharactersInTheChosenCostumeWalkLeftAndComeBackOnTheRight) {
    MainMenuScene* scene = runMenu();
    const std::vector<Node*>& walkers = scene->getCharacters();
    ASSERT_EQ(walkers.size(), 2u);
    EXPECT_FLOAT_EQ(walkers[1]->getPosition().x - walkers[0]->getPosition().x, 1400);
    for (Node* walker : walkers) {
        EXPECT_TRUE(walker->hasTagStr("char"));
        EXPECT_NE(ZelkUtil::findFirstChildByTag(walker, "ccbCharacter", false), nullptr);
    }
    const float before = walkers[0]->getPosition().x;
    step(10);
    // Ten frames at 3 points each make 30; the tolerance of 3.01 allows for one frame more or
    // less.
    EXPECT_NEAR(walkers[0]->getPosition().x, before - 30, 3.01f);
    // One step of 3 points a frame: from -137 a walker reaches -140 and stays; from -138 it passes -140 and
    // comes back on the right.
    walkers[0]->setPosition(-137, 20);
    walkers[1]->setPosition(-138, 20);
    step();
    EXPECT_FLOAT_EQ(walkers[0]->getPosition().x, -140);
    EXPECT_FLOAT_EQ(walkers[1]->getPosition().x, 2870);
}

TEST_F(MainMenuTest, TouchingTheCharactersAlternatesTheGigglesStartingWithTheFirst) {
    MainMenuScene* scene = runMenu();
    Node* walker = scene->getCharacters()[0];
    // One walker is put where a tap can reach it and the other far off to the side, so that each
    // tap meets the same walker.
    walker->setPosition(400, 20);
    scene->getCharacters()[1]->setPosition(2000, 20);
    step();
    clearSounds();
    for (int i = 0; i < 3; ++i) {
        // The walker moves on with every step, so the point is worked out anew for each tap.
        const Vec2 at = framePointOf(walker);
        tapAt(at);
        step();
    }
    std::vector<std::string> giggles;
    for (const std::string& sound : sounds("playEffect")) {
        // Other effects may sound with a touch; only the giggles are kept for the comparison.
        if (sound.find("giggle") != std::string::npos) {
            giggles.push_back(sound);
        }
    }
    EXPECT_EQ(giggles,
              (std::vector<std::string>{played("sound/main/giggle1.mp3"), played("sound/main/giggle2.mp3"),
                                        played("sound/main/giggle1.mp3")}));
    EXPECT_EQ(scene->getGiggleCount(), 3);
}

TEST_F(MainMenuTest, TouchingTheLandscapeLeavesATouchEffectThatGoesAway) {
    MainMenuScene* scene = runMenu();
    const size_t before = scene->getRootLayout()->getChildrenCount();
    // tapAt expects frame points, so the design point is converted by the view first.
    const Vec2 at = glanport::Director::getInstance()->getOpenGLView()->convertDesignToView(Vec2(512, 700));
    tapAt(at);
    EXPECT_EQ(scene->getRootLayout()->getChildrenCount(), before + 1);
    // The effect is a child of the layout and has to remove itself, otherwise children would pile
    // up with each touch.
    stepSeconds(1.0f);
    EXPECT_EQ(scene->getRootLayout()->getChildrenCount(), before);
}

TEST_F(MainMenuTest, TheFaceOnTheFaceButtonFillsTheSampleAndHidesIt) {
    // A default face of 140 points, twice the sample's height, in a resource folder of this test run (two
    // suites may run at once).
    std::string folder = ::testing::TempDir() + "home_face_XXXXXX";
    // mkdtemp writes the final name over the six X's in place, so the string must be writable and
    // holds the real folder from here on.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::filesystem::create_directories(folder + "/facechange");
    // Four bytes for each pixel, all set to 200.
    std::vector<uint8_t> rgba(140 * 140 * 4, 200);
    glanport::Image face;
    ASSERT_TRUE(face.initWithRGBAData(rgba.data(), 140, 140, true, false));
    ASSERT_TRUE(face.saveToPNG(folder + "/facechange/default_face.png"));
    // The folder has to be on the search path before runMenu(), because the face is looked up
    // while the scene is being built.
    glanport::FileUtils::getInstance()->addSearchPath(folder, true);
    MainMenuScene* scene = runMenu();
    Node* sample = node(scene->getRootLayout(), "spSample");
    Node* mask = node(scene->getRootLayout(), "spMask");
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(mask, nullptr);
    // Once a face has been found, the drawn sample is hidden and the picture appears as the only
    // child of the mask.
    EXPECT_FALSE(sample->isVisible());
    ASSERT_EQ(mask->getChildrenCount(), 1u);
    Node* picture = mask->getChildren().at(0);
    // The face is fitted by height: a sample of 70 points gives a 140 point face the scale 0.5.
    EXPECT_FLOAT_EQ(picture->getScale(), sample->getContentSize().height / 140);
    EXPECT_EQ(picture->getPosition(), ZelkUtil::getCenterOfContentSize(mask));
    std::filesystem::remove_all(folder);
}

// ---- Back ----

struct BackCase {
    // The clock reading, as text, for the second press; the first press comes at 1000.0.
    const char* second;
    bool leaves;
};

class BackTest : public MainMenuTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTest, ASecondBackWithinTwoSecondsLeavesTheApp) {
    answer("KivGameUtils", "timeFrom1970", {"1000.0", GetParam().second});
    MainMenuScene* scene = runMenu();
    glanport::Director* director = glanport::Director::getInstance();
    // The stack is measured after the menu is running, so leaving shows as exactly one scene
    // fewer.
    const size_t scenes = director->getSceneStackSize();
    EXPECT_TRUE(pressBack());
    EXPECT_TRUE(pressBack());
    const size_t toasts = callsStartingWith("HostClientProxy.onMessageFromClient(\"toast\"").size();
    // The first press toasts either way. A second one that comes too late counts as a new first
    // press and toasts again.
    EXPECT_EQ(toasts, GetParam().leaves ? 1u : 2u);
    EXPECT_EQ(AppExit::isRequested(), GetParam().leaves);
    // The stack is compared after a frame has passed, so that a requested pop has taken effect.
    step();
    EXPECT_EQ(director->getSceneStackSize(), GetParam().leaves ? scenes - 1 : scenes);
    (void)scene;
}

// The limit itself is outside: 1.9 seconds after the first press still leaves, exactly 2.0 does
// not.
INSTANTIATE_TEST_SUITE_P(Timing, BackTest,
                         ::testing::Values(BackCase{"1001.9", true}, BackCase{"1002.0", false}));

TEST_F(MainMenuTest, AThirdBackAfterLeavingDoesNotPopAgain) {
    // Both later presses fall within two seconds of the one before. The second, at 1000.5,
    // requests the exit, so leaveOnce gives false afterwards and the third must leave that request
    // as it is.
    answer("KivGameUtils", "timeFrom1970", {"1000.0", "1000.5", "1000.8"});
    runMenu();
    pressBack();
    pressBack();
    EXPECT_FALSE(AppExit::leaveOnce());
    pressBack();
    EXPECT_TRUE(AppExit::isRequested());
}

// ---- panels ----

TEST_F(MainMenuTest, WordPicturesFollowTheLessonTable) {
    // The numbers run 3, 1, 2 over and over with one exception: index 7 has 3 where the cycle
    // would give 1. Replacing the table by index modulo 3 would show the wrong picture there.
    const std::vector<int> expected = {3, 1, 2, 3, 1, 2, 3, 3, 2, 3, 1, 2,
                                       3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2};
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(MainMenuItem::wordPictureNumber(i), expected[i]) << "lesson index " << i;
    }
}

TEST_F(MainMenuTest, PanelCommandsNameTheLessonAndItsGame) {
    MainMenuScene* scene = runMenu();
    // A button carries its command as a string object. A user object of another type gives an
    // empty text here, so the comparison fails instead of crashing.
    auto command = [&](int lesson, const char* name) {
        auto* text = dynamic_cast<ZelkString*>(
            panelButton(scene, lesson, name)->getUserObject(MainMenuItem::kUserObjectButtonType));
        return text == nullptr ? std::string() : text->getString();
    };
    // The first field names the kind. For words and videos the lesson index, counted from zero,
    // comes second; in a game command it comes last.
    EXPECT_EQ(command(0, "spWord"), "word|0|-1");
    EXPECT_EQ(command(0, "spGame"), "game|3|0|0");
    EXPECT_EQ(command(23, "spGame"), "game|3|5|23");
    EXPECT_EQ(command(7, "spMovie"), "video|7|-1");
}

TEST_F(MainMenuTest, AMissingAlbumsPanelIsGreyWithItsProgressAndTurnsWhiteWhenItArrives) {
    // Albums count from one and lessons from zero: with albums 1 and 2 present, lesson 0 is there
    // and lesson 2, which is album 3, is not.
    loadCatalogue({1, 2});
    MainMenuScene* scene = runMenu();
    MainMenuItem* there = scene->getList()->getLesson(0);
    MainMenuItem* missing = scene->getList()->getLesson(2);
    EXPECT_EQ(there->getColor(), glanport::Color3B::white());
    EXPECT_FALSE(there->getDownloadBar()->isVisible());
    EXPECT_TRUE(there->getPlayMarker()->isVisible());
    EXPECT_EQ(missing->getColor(), glanport::Color3B(128, 128, 128));
    EXPECT_TRUE(missing->getDownloadBar()->isVisible());
    EXPECT_EQ(missing->getGauge()->getContentSize().width, 0);

    // The foreground step at entry starts the queue on Wi-Fi; album 3 is the first missing one.
    answer("KivGameUtils", "getNetworkState", {"2"});
    DataManager::shareInstance()->startDownloadQueue(3);
    // Plays the host's progress report for album 3 out of a total of 10. The numbers go over as
    // text, and the queue is drained so that the panel is up to date on return.
    auto report = [](int downloaded, int state) {
        jvmtest::host::deliver("wimblet/KivGameContentProxy", "onKivGameContentProxyDownloadState",
                               {"u3", std::to_string(downloaded), "10", std::to_string(state)});
        jvmtest::host::drainQueue();
    };
    report(4, 1);
    // 4 of 10 fills 0.4 of the 330 point bar, 132 points. The panel stays grey until the report
    // with state 2 arrives, even though progress is under way.
    EXPECT_FLOAT_EQ(missing->getGauge()->getContentSize().width, 330 * 0.4f);
    EXPECT_EQ(missing->getColor(), glanport::Color3B(128, 128, 128));
    report(10, 2);
    EXPECT_EQ(missing->getColor(), glanport::Color3B::white());
    EXPECT_FALSE(missing->getDownloadBar()->isVisible());
}

TEST_F(MainMenuTest, AReportBeyondTheTotalFillsTheBarNoFurther) {
    loadCatalogue({});
    MainMenuScene* scene = runMenu();
    AlbumData* album = DataManager::shareInstance()->getAlbumDataFromZeroIdx(4);
    ASSERT_NE(album, nullptr);
    // 3.5 is the unclamped 35/10 of the report that follows. The gauge must stop at its full width
    // of 330 instead of growing to 1155.
    album->setProgress(3.5f);
    scene->onAlbumDownloadState(5, 35, 10, KivGameContentProxyHandler::DownloadState::Progress);
    EXPECT_FLOAT_EQ(scene->getList()->getLesson(4)->getGauge()->getContentSize().width, 330);
    // Catalogue ids without a panel are ignored.
    scene->onAlbumDownloadState(0, 1, 10, KivGameContentProxyHandler::DownloadState::Progress);
    scene->onAlbumDownloadState(25, 1, 10, KivGameContentProxyHandler::DownloadState::Progress);
}

// ---- taps ----

TEST_F(MainMenuTest, AVideoTapPlaysEveryDownloadedLessonFromTheChosenOne) {
    // Albums 1, 3, 5 and 7 are lessons 0, 2, 4 and 6. The playlist holds only these, so lesson 4
    // starts at position 2 of the list and not at 4.
    loadCatalogue({1, 3, 5, 7});
    MainMenuScene* scene = runMenu();
    // The tap goes to a point on the screen, so the lesson has to be scrolled into view before its
    // button can be hit.
    showLesson(scene, 4);
    clearSounds();
    tapAt(framePointOf(panelButton(scene, 4, "spMovie")));
    EXPECT_EQ(routed, std::vector<std::string>{"movie 0 2 4 6 at 2"});
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{played(kButtonSound)});
}

TEST_F(MainMenuTest, TapsOnTheWordAndGameButtonsOpenTheirGames) {
    MainMenuScene* scene = runMenu();
    showLesson(scene, 1);
    tapAt(framePointOf(panelButton(scene, 1, "spWord")));
    tapAt(framePointOf(panelButton(scene, 1, "spGame")));
    EXPECT_EQ(routed, (std::vector<std::string>{"game 1 1", "game 4 0"}));
}

// The distance between touching down and letting go, and whether that still counts as a tap.
struct SlopCase {
    float pixels;
    bool taps;
};

class TapSlopTest : public MainMenuTest, public ::testing::WithParamInterface<SlopCase> {};

TEST_P(TapSlopTest, AFingerThatTravelsMoreThanANinthOfAnInchStartsNoLesson) {
    // 144 dpi: a ninth of an inch is 16 pixels.
    MainMenuScene* scene = runMenu();
    showLesson(scene, 0);
    const Vec2 at = framePointOf(panelButton(scene, 0, "spWord"));
    // The finger covers the distance in two equal parts. With 17 pixels neither part is over the
    // limit of 16, so the travel has to be measured from the first touch.
    fingers()->touchesBegan(0, at.x, at.y);
    fingers()->touchesMoved(0, at.x, at.y + GetParam().pixels / 2);
    fingers()->touchesEnded(0, at.x, at.y + GetParam().pixels);
    EXPECT_EQ(routed.size(), GetParam().taps ? 1u : 0u);
}

// 144/9 is 16 pixels, which still taps; 17 is the first whole pixel beyond.
INSTANTIATE_TEST_SUITE_P(Travel, TapSlopTest,
                         ::testing::Values(SlopCase{0, true}, SlopCase{16, true}, SlopCase{17, false},
                                           SlopCase{60, false}));

TEST_F(MainMenuTest, AChickSingsItsVowel) {
    MainMenuScene* scene = runMenu();
    Node* container = scene->getList()->getScrollView()->getContainer();
    std::vector<Node*> buttons;
    ZelkUtil::findAllChildsByTag(container, MainMenuItem::kTagButton, buttons);
    // Lesson 0 only begins at slot 1, so the first button found belongs to the chick before it. It
    // is on screen at the start and needs no scrolling.
    Node* chick = buttons.front();
    clearSounds();
    tapAt(framePointOf(chick));
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{played("sound/main/a.mp3")});
}

// ---- downloads ----

struct NetworkCase {
    // The network state the host reports, the tags of the message boxes expected in turn, and
    // whether the queue runs afterwards.
    const char* state;
    std::vector<std::string> boxes;
    bool starts;
};

class DownloadStartTest : public MainMenuTest, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(DownloadStartTest, AMissingVideoChecksTheNetworkBeforeTheQueueStarts) {
    loadCatalogue({1});
    // Makes this entry count as the first of the process, whatever earlier tests have done.
    MainMenuScene::resetProcessFlags();
    answer("KivGameUtils", "getNetworkState", {"1"});
    MainMenuScene* scene = runMenu();
    // Starts a new recording, so a box shown on entry is not counted. The answers for the check
    // itself are set after it.
    jvmtest::host::installRecording();
    answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
    answer("KivGameUtils", "getNetworkState", {GetParam().state});
    scene->videoHandler(1);
    // Each box by its tag, the last argument.
    std::vector<std::string> boxes;
    for (const std::string& call : callsStartingWith("KivGameMsgBox.showMsgBox(")) {
        // The tag is the last argument, so the text after the last space is kept with its closing
        // bracket, as in "4353)". That is why the table holds the bracket too.
        boxes.push_back(call.substr(call.rfind(' ') + 1));
    }
    EXPECT_EQ(boxes, GetParam().boxes);
    EXPECT_EQ(DataManager::shareInstance()->isDownloadingNow(), GetParam().starts);
}

// State 1 shows a box and starts nothing. State 2, Wi-Fi, starts without a word. State 3, a mobile
// network, asks first, and the queue waits for the answer.
INSTANTIATE_TEST_SUITE_P(Networks, DownloadStartTest,
                         ::testing::Values(NetworkCase{"1", {"0)"}, false}, NetworkCase{"2", {}, true},
                                           NetworkCase{"3", {"4353)"}, false}));

TEST_F(MainMenuTest, YesToTheMobileQuestionStartsTheQueueAndNoLeavesItIdle) {
    loadCatalogue({1});
    answer("KivGameUtils", "getNetworkState", {"3"});
    MainMenuScene* scene = runMenu();
    answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
    // The result is the number of the button: 1 is no and 0 is yes, the reverse of a truth value.
    scene->onKivGameMsgBoxResult(MainMenuScene::kMobileDownloadQuestion, 1);
    EXPECT_FALSE(DataManager::shareInstance()->isDownloadingNow());
    scene->onKivGameMsgBoxResult(MainMenuScene::kMobileDownloadQuestion, 0);
    EXPECT_TRUE(DataManager::shareInstance()->isDownloadingNow());
}

TEST_F(MainMenuTest, OnlyTheFirstEntryAsksOnAMobileNetworkLaterReturnsStartOnlyOnWiFi) {
    loadCatalogue({1});
    answer("KivGameUtils", "getNetworkState", {"3"});
    runMenu();
    EXPECT_EQ(callsStartingWith("KivGameMsgBox.showMsgBox(").size(), 1u) << "the first entry asks";
    // Posted a second time on the mobile network, this must neither ask nor start. The count of
    // boxes is a running total, so it stays at 1.
    glanport::NotificationCenter::getInstance()->postNotification("come_to_foreground");
    EXPECT_EQ(callsStartingWith("KivGameMsgBox.showMsgBox(").size(), 1u) << "a return asks nothing";
    EXPECT_FALSE(DataManager::shareInstance()->isDownloadingNow());
    answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
    answer("KivGameUtils", "getNetworkState", {"2"});
    glanport::NotificationCenter::getInstance()->postNotification("come_to_foreground");
    EXPECT_TRUE(DataManager::shareInstance()->isDownloadingNow()) << "a return on Wi-Fi starts the queue";
}

TEST_F(MainMenuTest, ANewCatalogueRefreshesThePanels) {
    MainMenuScene* scene = runMenu();
    MainMenuItem* third = scene->getList()->getLesson(2);
    // Without a catalogue a panel is neutral: white like a downloaded one, but with no play
    // marker.
    EXPECT_FALSE(third->getPlayMarker()->isVisible()) << "no catalogue yet";
    EXPECT_EQ(third->getColor(), glanport::Color3B::white());
    loadCatalogue({1});
    // The finished patch is the scene's cue to read the catalogue again. Album 3 is not among the
    // loaded ones, so its panel turns grey, while album 1 keeps its panel white.
    scene->onKivPatcherPatchComplete();
    EXPECT_TRUE(third->getPlayMarker()->isVisible());
    EXPECT_EQ(third->getColor(), glanport::Color3B(128, 128, 128));
    EXPECT_EQ(scene->getList()->getLesson(0)->getColor(), glanport::Color3B::white());
}

TEST_F(MainMenuTest, LeavingTheHomeScreenStopsTheQueueAndDropsItsPendingAnswers) {
    loadCatalogue({1});
    answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
    answer("KivGameUtils", "getNetworkState", {"2"});
    MainMenuScene* scene = runMenu();
    ASSERT_TRUE(DataManager::shareInstance()->isDownloadingNow());
    // Switching to the mobile network makes the next start bring up the question, which is still
    // unanswered when the scene is replaced.
    answer("KivGameUtils", "getNetworkState", {"3"});
    scene->startDownload(true, false, false);
    glanport::Director::getInstance()->replaceScene(glanport::Scene::create());
    step(2);
    EXPECT_FALSE(DataManager::shareInstance()->isDownloadingNow());
    EXPECT_FALSE(glanport::NotificationCenter::getInstance()->isObserved(scene, "come_to_foreground"));
    // The mobile question's late "yes" reaches nobody. Its sequence id is the call's last but one argument.
    const std::string box = callsStartingWith("KivGameMsgBox.showMsgBox(").back();
    // Cuts the id out of the call text. In a call that ends in ", 7, 4353)", the last comma stands
    // before 4353, the one before it precedes the id, and adding 2 skips that comma and its space,
    // which leaves "7".
    const size_t lastComma = box.rfind(',');
    const size_t seqStart = box.rfind(',', lastComma - 1) + 2;
    const std::string seq = box.substr(seqStart, lastComma - seqStart);
    // If the arguments ever changed places, this stops the test before a wrong id is delivered,
    // which would make the last check pass for no reason.
    ASSERT_EQ(box.substr(lastComma), ", 4353)") << box;
    ASSERT_GT(std::atoi(seq.c_str()), 0) << box;
    // Result 0 is the yes that would start the queue if the scene that asked were still listening.
    jvmtest::host::deliver("wimblet/KivGameMsgBox", "onKivGameMsgBoxResult", {seq, "0"});
    jvmtest::host::drainQueue();
    EXPECT_FALSE(DataManager::shareInstance()->isDownloadingNow());
}

TEST_F(MainMenuTest, AHomeScreenLeavingBehindTheNextOneLeavesTheNextOneListeningToDownloads) {
    // Both screens are retained so that their pointers can still be compared after the director
    // has let go of them.
    const glanport::RetainPtr<MainMenuScene> first(runMenu());
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(DataManager::shareInstance()->getOnAlbumDownloadStateListener(), first.get());
    // The next home screen enters while the first still fades out, and the first leaves after it.
    const glanport::RetainPtr<MainMenuScene> second(MainMenuScene::create(0, false));
    ASSERT_NE(second.get(), nullptr);
    // During the transition the second screen enters before the first one exits; 0.5 seconds is
    // past its 0.3.
    LocalUtil::replaceSceneByDefaultTransition(0.3f, second.get());
    stepSeconds(0.5f);
    ASSERT_EQ(glanport::Director::getInstance()->getRunningScene(), second.get());
    ASSERT_FALSE(first->isRunning());
    // The first screen may give up the listener only while it is still its own. Clearing it
    // without that check would cut the second screen off from its download reports.
    EXPECT_EQ(DataManager::shareInstance()->getOnAlbumDownloadStateListener(), second.get());

    glanport::Director::getInstance()->replaceScene(glanport::Scene::create());
    step(2);
    // The last screen to leave was the listener itself, so now the entry must be empty and not
    // point at a scene that is gone.
    EXPECT_EQ(DataManager::shareInstance()->getOnAlbumDownloadStateListener(), nullptr);
}

TEST_F(MainMenuTest, GoingToTheBackgroundStopsTheQueue) {
    loadCatalogue({1});
    answer("KivGameUtils", "getNetworkState", {"2"});
    runMenu();
    EXPECT_TRUE(DataManager::shareInstance()->isDownloadingNow()) << "the first entry starts it on Wi-Fi";
    // Posted without stepping a frame: the queue has to stop within the notification itself.
    glanport::NotificationCenter::getInstance()->postNotification("come_to_background");
    EXPECT_FALSE(DataManager::shareInstance()->isDownloadingNow());
}

// ---- the gate ----

class MainMenuGateTest : public MainMenuTest {
protected:
    // The gate popup on the scene, answered right.
    PopupKidsLock* openGate(MainMenuScene* scene) {
        std::vector<PopupKidsLock*> gates;
        ZelkUtil::findAllChildsByClass(scene, gates, 1, false);
        // Exactly one gate is expected. Otherwise the failure tells how many there were, and the
        // null result makes the caller's ASSERT end the test.
        if (gates.size() != 1) {
            ADD_FAILURE() << gates.size() << " gates on screen";
            return nullptr;
        }
        return gates.front();
    }
    // Enters the gate's own answer digit by digit; each digit is also the tag of its button, and
    // the order of getAnswer() is kept. The frame before gives the popup time to start, and the
    // 0.4 seconds after it let the result through.
    void passGate(PopupKidsLock* gate) {
        step();
        for (int digit : gate->getAnswer()) {
            press(buttonWithTag(gate->getLayout(), digit));
        }
        stepSeconds(0.4f);
    }
};

TEST_F(MainMenuGateTest, MoreAppsOpensOnlyBehindThePassedGate) {
    MainMenuScene* scene = runMenu();
    press(node(scene->getRootLayout(), "btnMoreapps"));
    EXPECT_TRUE(callsStartingWith("MembershipProxy.moreApps").empty());
    PopupKidsLock* gate = openGate(scene);
    ASSERT_NE(gate, nullptr);
    passGate(gate);
    // What lies behind the gate opens only once the popup has left, so a few more frames are
    // needed before the calls are counted.
    step(3);
    EXPECT_EQ(callsStartingWith("MembershipProxy.moreApps").size(), 1u);
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"mainlistposition\"").size(), 1u);
}

TEST_F(MainMenuGateTest, AFailedGateOpensNothing) {
    MainMenuScene* scene = runMenu();
    // The scene gets the refusals directly, one for each purpose it puts behind the gate here, so
    // no popup has to be answered wrongly.
    scene->onKidsLockProxy_OnKidsLockResult(false, "moreapps");
    scene->onKidsLockProxy_OnKidsLockResult(false, "review");
    scene->onKidsLockProxy_OnKidsLockResult(false, "setting");
    step(2);
    EXPECT_TRUE(callsStartingWith("MembershipProxy.moreApps").empty());
    EXPECT_TRUE(callsStartingWith("KivGameAppLaunch").empty());
    EXPECT_TRUE(routed.empty());
}

TEST_F(MainMenuGateTest, TheReviewPageOpensOnlyBehindThePassedGate) {
    AppController app;
    app.setKey2Str("publishstore", "googlemarket");
    app.setKey2Str("marketid", "wimblet.phonics");
    MainMenuScene* scene = runMenu();
    scene->popupButtonHandler("review");
    // Nothing may reach the host between the button and the passed gate.
    EXPECT_TRUE(callsStartingWith("KivGameAppLaunch.installApp").empty());
    PopupKidsLock* gate = openGate(scene);
    ASSERT_NE(gate, nullptr);
    passGate(gate);
    step(3);
    EXPECT_EQ(callsStartingWith("KivGameAppLaunch.installApp"),
              std::vector<std::string>{
                  "KivGameAppLaunch.installApp(\"googlemarket\", \"wimblet.phonics\", \"\", \"\")"});
    // Passing the gate for this page also stores that it has been visited.
    EXPECT_EQ(callsStartingWith("KivGameProperty.setBool(\"reviewed\", true)").size(), 1u);
    // This other button of the popup must not bring up a gate of its own.
    scene->popupButtonHandler("social");
    step();
    std::vector<PopupKidsLock*> gates;
    ZelkUtil::findAllChildsByClass(scene, gates, 1, false);
    EXPECT_TRUE(gates.empty());
}

TEST_F(MainMenuGateTest, SettingsOpenAfterTheGateHasLeft) {
    MainMenuScene* scene = runMenu();
    press(node(scene->getRootLayout(), "btnSetting"));
    PopupKidsLock* gate = openGate(scene);
    ASSERT_NE(gate, nullptr);
    step();
    for (int digit : gate->getAnswer()) {
        press(buttonWithTag(gate->getLayout(), digit));
    }
    stepSeconds(0.3f);
    // The answer has come; the settings wait until the gate is off the screen.
    step(4);
    // Exactly one entry: the settings open once, and the checks below require the gate to be gone
    // from the scene by then.
    EXPECT_EQ(routed, std::vector<std::string>{"account settings available"});
    std::vector<PopupKidsLock*> gates;
    ZelkUtil::findAllChildsByClass(scene, gates, 1, false);
    EXPECT_TRUE(gates.empty());
}

TEST_F(MainMenuGateTest, TheMembershipEditionAsksTheHostGateAndThePartnerEditionOpensSettingsAtOnce) {
    {
        AppController app;
        app.setKey2Str("publishstore", "googlemarket");
        MainMenuScene* scene = runMenu();
        press(node(scene->getRootLayout(), "btnSetting"));
        // This edition leaves the question for the settings to the host's own gate, where the
        // other tests find a PopupKidsLock in the scene.
        EXPECT_EQ(callsStartingWith("KidsLockProxy.showKidsLock").size(), 1u);
        // The first scene goes while its edition's controller is still alive; the end of the block
        // then removes that controller before the next one is made.
        glanport::Director::getInstance()->reset();
    }
    // The same button is pressed twice in one test with hardly any time between; without the reset
    // the second press could be dropped as a double click.
    ZelkUtil::resetDoubleClickGuard();
    useWindow(1024, 768);
    AppController app;
    app.setKey2Str("publishstore", "brennik");
    MainMenuScene* scene = runMenu();
    press(node(scene->getRootLayout(), "btnSetting"));
    EXPECT_EQ(routed, std::vector<std::string>{"settings"});
}

TEST_F(MainMenuGateTest, TheBannerOpensTheCompanionAppBehindTheGate) {
    AppController app;
    app.setKey2Str("publishstore", "googlemarket");
    MainMenuScene* scene = runMenu();
    // The handler is called directly, so the strip need not be scrolled to the banner at its far
    // end.
    scene->bannerHandler("banner", "phonics");
    EXPECT_TRUE(callsStartingWith("KivGameAppLaunch").empty());
    PopupKidsLock* gate = openGate(scene);
    ASSERT_NE(gate, nullptr);
    passGate(gate);
    step(3);
    // The app is first looked for on the device. No answer is set for that, which counts as not
    // installed, and so the store call follows.
    EXPECT_EQ(callsStartingWith("KivGameAppLaunch.isInstalled"),
              std::vector<std::string>{"KivGameAppLaunch.isInstalled(\"\", \"quillary-brimfold://api\")"});
    EXPECT_EQ(callsStartingWith("KivGameAppLaunch.installApp"),
              std::vector<std::string>{"KivGameAppLaunch.installApp(\"googlemarket\", "
                                       "\"wimblet.brimfold_android_googlemarket\", \"\", \"\")"});
}

}  // namespace

namespace {

// The edition's store and the id under which the companion app must be sought there.
struct CompanionCase {
    const char* store;
    std::string storeId;
};

class CompanionAppTest : public menutest::MainMenuTest,
                         public ::testing::WithParamInterface<CompanionCase> {};

TEST_P(CompanionAppTest, TheCompanionAppIsSoughtUnderItsIdInTheEditionsStore) {
    AppController app;
    app.setKey2Str("publishstore", GetParam().store);
    MainMenuScene* scene = runMenu();
    // A name the scene does not know makes no host call at all, not even the check for an
    // installed app. Calling the method directly also keeps the gate out of this test.
    scene->runOrInstallOtherApp("other");
    EXPECT_TRUE(callsStartingWith("KivGameAppLaunch").empty()) << "only the companion app is known";
    scene->runOrInstallOtherApp("phonics");
    EXPECT_EQ(callsStartingWith("KivGameAppLaunch.installApp"),
              std::vector<std::string>{"KivGameAppLaunch.installApp(\"" + std::string(GetParam().store) +
                                       "\", \"" + GetParam().storeId + "\", \"\", \"\")"});
}

INSTANTIATE_TEST_SUITE_P(Editions, CompanionAppTest,
                         ::testing::Values(CompanionCase{"googlemarket",
                                                         "wimblet.brimfold_android_googlemarket"},
                                           CompanionCase{"appstore", MainMenuScene::kCompanionAppStoreId},
                                           CompanionCase{"amazon", "wimblet.brimfold_android_amazon"},
                                           CompanionCase{"brennik", ""}),
                         [](const auto& row) { return std::string(row.param.store); });

}  // namespace
