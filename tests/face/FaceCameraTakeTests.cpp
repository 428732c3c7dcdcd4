/*
 * Follows a photo through the camera scene: opened with a slot, an origin and a route, granted the
 * camera, then left with Back or sent through the shutter. The box arithmetic is tested alone
 * first. The scene tests then hand over a made picture in place of the host's and check the saved
 * face file, the stored properties, the picture cache and the scene that comes next. Saving draws
 * through a render target, so tests that deliver a picture open a GL window before they make the
 * scene. A photo that fails must leave the slot as it was and start the camera again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/face/CameraLayer.h"
#include "Classes/face/FaceCameraIntro.h"
#include "Classes/face/FaceCameraTake.h"
#include "Classes/face/FaceSelect.h"
#include "Classes/menu/Intro.h"
#include "Classes/menu/MainMenuScene.h"
#include "engine/base/RetainPtr.h"
#include "engine/image/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkClipLayer.h"
#include "tests/face/FaceCameraTestSupport.h"

namespace {

using facetest::FaceCameraTest;
using glanport::Rect;
using glanport::Size;

// The window and the picture may differ in size; the expected box is in the picture's pixels,
// counted from its top left corner.
struct BoxCase {
    const char* name;
    Size window, picture;
    Rect box;
};

class FaceBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(FaceBoxTest, TheFaceBoxIsCutFromThePictureInItsPixels) {
    const BoxCase& row = GetParam();
    // The heights set the scale. A picture of 360 rows for a window of 720 halves every length,
    // while one of 600 x 720 keeps the scale at 1 and only loses what lies beyond its right edge:
    // 600 - 405.625 = 194.375 wide.
    const Rect box = FaceCameraTake::faceBoxInPicture(row.window, row.picture);
    EXPECT_NEAR(box.origin.x, row.box.origin.x, 0.01);
    EXPECT_NEAR(box.origin.y, row.box.origin.y, 0.01);
    EXPECT_NEAR(box.size.width, row.box.size.width, 0.01);
    EXPECT_NEAR(box.size.height, row.box.size.height, 0.01);
}

// On a 2340 x 1080 screen: b = 1080 x 610/768 = 857.8125, a = b x 500/610 = 703.125, left = 1170 - a/2,
// top = 1080 x 59/576 = 110.625.
INSTANTIATE_TEST_SUITE_P(
    Pictures, FaceBoxTest,
    ::testing::Values(
        BoxCase{
            "phone_picture_on_phone", {2340, 1080}, {2340, 1080}, {818.4375f, 110.625f, 703.125f, 857.8125f}},
        // The letter-boxed window is narrower than the host's picture: the box is measured from the left.
        BoxCase{"phone_picture_letter_boxed",
                {1920, 1080},
                {2340, 1080},
                {608.4375f, 110.625f, 703.125f, 857.8125f}},
        // A picture of half the window's pixels: every length halves.
        BoxCase{"half_size_picture", {1280, 720}, {640, 360}, {202.8125f, 36.875f, 234.375f, 285.9375f}},
        // A picture narrower than the box's right edge is cut at its own edge.
        BoxCase{"narrow_picture_clamped", {1280, 720}, {600, 720}, {405.625f, 73.75f, 194.375f, 571.875f}},
        BoxCase{"picture_left_of_the_box", {1280, 720}, {300, 720}, {0, 0, 0, 0}},
        BoxCase{"empty_picture", {1280, 720}, {0, 0}, {0, 0, 0, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

class FaceCameraTakeTest : public FaceCameraTest {
protected:
    // A capture of the window's size: red inside the face box, blue around it.
    std::string writeCapture(const std::string& name, int width, int height) {
        // Uses the scene's own box function, so a cut at the right place is all red; the numbers
        // of the box itself are pinned by the rows above.
        const Rect box = FaceCameraTake::faceBoxInPicture(Size(width, height), Size(width, height));
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // A pixel counts as inside by its index. At 2340 x 1080 the box runs from 818.4375
                // to 1521.5625, so columns 819 to 1521 are red, 703 of them.
                const bool inside = x >= box.origin.x && x < box.origin.x + box.size.width &&
                                    y >= box.origin.y && y < box.origin.y + box.size.height;
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = inside ? 255 : 0;
                p[1] = 0;
                p[2] = inside ? 0 : 255;
                p[3] = 255;
            }
        }
        glanport::Image image;
        EXPECT_TRUE(image.initWithRGBAData(rgba.data(), width, height, false, false));
        const std::string path = dataPath(name);
        EXPECT_TRUE(image.saveToPNG(path, false));
        return path;
    }

    // Opens the camera scene and grants the permission, so the shutter can be pressed at once.
    FaceCameraTake* openCamera(int slot, const std::string& from, const std::string& route = "main") {
        FaceCameraTake* scene = run(FaceCameraTake::create(slot, from, route));
        answerPermission(true);
        return scene;
    }

    // The shutter pressed and the host's picture delivered.
    void takePhoto(FaceCameraTake* scene, const std::string& picture) {
        // The order is fixed: the press asks the host for a picture, and the delivery answers that
        // request.
        press(node(scene->getLayoutRoot(), "btnCamera"));
        deliverCapture(true, picture);
    }
};

struct BackCase {
    const char* from;
    const char* lands;
};

// Joins the camera helpers with a row of origin and landing place.
class FaceCameraTakeBackTest : public FaceCameraTakeTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(FaceCameraTakeBackTest, BackEndsTheCameraAndReturnsWhereTheSceneWasOpenedFrom) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "the Back key" : "the back button");
        // Starts afresh for each way out, so that exactly one endCamera call can be expected in
        // both passes.
        glanport::Director::getInstance()->reset();
        jvmtest::host::installRecording();
        ZelkUtil::resetDoubleClickGuard();
        FaceCameraTake* scene = openCamera(2, GetParam().from, "game|04|02");
        clearSounds();
        if (key) {
            pressBack();
        } else {
            press(node(scene->getLayoutRoot(), "btnBack"));
        }
        EXPECT_EQ(callsStartingWith("CameraProxy.endCamera(").size(), 1u);
        // With the handler gone, a late event from the host cannot reach a scene that has been
        // left.
        EXPECT_EQ(CameraProxy::sharedInstance()->getHandler(), nullptr);
        EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{asPlayed(FaceCameraTake::kButtonSound)});
        stepSeconds(0.5f);
        glanport::Scene* running = glanport::Director::getInstance()->getRunningScene();
        const std::string lands = GetParam().lands;
        if (lands == "intro") {
            EXPECT_NE(dynamic_cast<FaceCameraIntro*>(running), nullptr);
        } else if (lands == "faceselect") {
            auto* select = dynamic_cast<FaceSelect*>(running);
            ASSERT_NE(select, nullptr);
            EXPECT_EQ(select->getFrom(), "game|04|02") << "face select keeps the route it was opened with";
        } else {
            EXPECT_NE(dynamic_cast<MainMenuScene*>(running), nullptr);
        }
        EXPECT_TRUE(callsStartingWith("KivGameProperty.setBool(\"face02\"").empty()) << "no photo, no face";
    }
}

// The origin is compared without regard to upper and lower case, and one the scene does not know
// leads to the main menu.
INSTANTIATE_TEST_SUITE_P(Origins, FaceCameraTakeBackTest,
                         ::testing::Values(BackCase{"faceintro", "intro"}, BackCase{"FaceIntro", "intro"},
                                           BackCase{"faceselect", "faceselect"},
                                           BackCase{"FACESELECT", "faceselect"}, BackCase{"", "menu"},
                                           BackCase{"somewhere", "menu"}));

TEST_F(FaceCameraTakeTest, TheButtonsSitAtTheEdgesOfWhatTheWindowShows) {
    setWindow(1024, 768);
    FaceCameraTake* scene = run(FaceCameraTake::create(1, "faceintro"));
    const float w = scene->getDesignSize().width;
    // Layout positions count from the middle of the design area, so the left edge is -w / 2 and
    // the right edge w / 2. Back stands 30 points in from the left, the shutter 20 and the change
    // button 40 in from the right.
    EXPECT_FLOAT_EQ(node(scene->getLayoutRoot(), "btnBack")->getPosition().x, 30 - w / 2);
    EXPECT_FLOAT_EQ(node(scene->getLayoutRoot(), "btnCamera")->getPosition().x, w / 2 - 20);
    EXPECT_FLOAT_EQ(node(scene->getLayoutRoot(), "btnChange")->getPosition().x, w / 2 - 40);
    glanport::Node* clip = ZelkUtil::findFirstChildByTag(scene, FaceCameraTake::kClipLayerTag, false);
    ASSERT_NE(dynamic_cast<ZelkClipLayer*>(clip), nullptr);
    EXPECT_EQ(clip->getContentSize(), Size(1024, 768));
}

TEST_F(FaceCameraTakeTest, ASlotOutsideOneToThreeIsTakenForTheFirst) {
    for (int slot : {0, 4, -1}) {
        // An index outside the range does not make create fail: the scene exists and both its slot
        // and its file path are those of slot 1.
        FaceCameraTake* scene = FaceCameraTake::create(slot, "faceintro");
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getSlot(), 1);
        EXPECT_EQ(scene->getFacePath(), dataPath("face_01.png"));
    }
}

// ---- saving the face (drawn through a render target) ----

TEST_F(FaceCameraTakeTest, ThePhotoFromTheIntroBecomesTheSlotsFaceCutToTheFaceBox) {
    useGLWindow(2340, 1080, 2340, 1080);
    // The picture is written under the app's data path, which the scene requires of a picture it
    // is to read.
    const std::string capture = writeCapture("capture.png", 2340, 1080);
    FaceCameraTake* scene = openCamera(2, "faceintro");
    takePhoto(scene, capture);

    glanport::Image face;
    ASSERT_TRUE(face.initWithImageFile(dataPath("face_02.png")));
    // The box of 703.125 x 857.8125 comes out in whole pixels, with one pixel of tolerance for the
    // rounding.
    EXPECT_NEAR(face.getWidth(), 703, 1);
    EXPECT_NEAR(face.getHeight(), 858, 1);
    // Only the box's red is in it: no blue from around the box.
    int red = 0;
    int other = 0;
    const std::vector<uint8_t>& pixels = face.getData();
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        (pixels[i] > 200 && pixels[i + 2] < 50 ? red : other)++;
    }
    // Allows about one row and one column of mixed pixels, 703 + 858 = 1561 out of some 603000. A
    // cut shifted by several pixels would bring in more blue than that.
    EXPECT_LE(other, face.getWidth() + face.getHeight()) << "at most a filtered edge";
    EXPECT_GT(red, face.getWidth() * face.getHeight() * 9 / 10);

    EXPECT_EQ(callsStartingWith("KivGameProperty.setBool(\"face02\""),
              std::vector<std::string>{"KivGameProperty.setBool(\"face02\", true)"});
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"faceidx\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"faceidx\", 2)"});
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"photointrocnt\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"photointrocnt\", 10)"});
    EXPECT_EQ(callsStartingWith("KivGameProperty.setBool(\"photointroskip\""),
              std::vector<std::string>{"KivGameProperty.setBool(\"photointroskip\", false)"});
    // Ties the stored count to the code that reads it: with this value the intro goes on to the
    // main menu and does not offer the photo again.
    EXPECT_EQ(Intro::nextSceneForCount(FaceCameraTake::kIntroCountAfterPhoto), Intro::NextScene::MainMenu);
    EXPECT_FALSE(std::filesystem::exists(capture)) << "the full picture of the child is not kept";
    EXPECT_EQ(callsStartingWith("CameraProxy.endCamera(").size(), 1u);
    stepSeconds(0.5f);
    EXPECT_NE(runningAs<MainMenuScene>(), nullptr);
}

TEST_F(FaceCameraTakeTest, APhotoFromFaceSelectSelectsTheSlotThereAndHandsTheRouteBack) {
    useGLWindow(1280, 720, 1280, 720);
    FaceCameraTake* scene = openCamera(3, "faceselect", "word|01|05");
    takePhoto(scene, writeCapture("capture.png", 1280, 720));
    EXPECT_TRUE(std::filesystem::exists(dataPath("face_03.png")));
    EXPECT_EQ(callsStartingWith("KivGameProperty.setBool(\"face03\""),
              std::vector<std::string>{"KivGameProperty.setBool(\"face03\", true)"});
    // Face select writes back what it reads, which the recording host does not keep.
    const std::vector<std::string> selected = callsStartingWith("KivGameProperty.setInt(\"faceidx\"");
    // Only the first write is the camera scene's own, so it is the one compared.
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front(), "KivGameProperty.setInt(\"faceidx\", 3)");
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setInt(\"photointrocnt\"").empty())
        << "only the intro's photo";
    stepSeconds(0.5f);
    auto* select = runningAs<FaceSelect>();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->getFrom(), "word|01|05");
}

TEST_F(FaceCameraTakeTest, ANewPhotoReplacesTheCachedPictureOfTheSlot) {
    useGLWindow(1280, 720, 1280, 720);
    // An old face of another size, shown (and so cached) before the new photo.
    glanport::Image old;
    std::vector<uint8_t> green(20 * 20 * 4, 255);
    ASSERT_TRUE(old.initWithRGBAData(green.data(), 20, 20, false, false));
    ASSERT_TRUE(old.saveToPNG(dataPath("face_01.png"), false));
    // Keeps the old sprite, and with it the old texture, alive until the comparison. If it were
    // freed, the new texture could get the same address and the check on the two pointers would
    // mean nothing.
    const glanport::RetainPtr<glanport::Sprite> shown(glanport::Sprite::create(dataPath("face_01.png")));
    ASSERT_NE(shown.get(), nullptr);
    FaceCameraTake* scene = openCamera(1, "faceintro");
    takePhoto(scene, writeCapture("capture.png", 1280, 720));
    const glanport::RetainPtr<glanport::Sprite> again(glanport::Sprite::create(dataPath("face_01.png")));
    ASSERT_NE(again.get(), nullptr);
    EXPECT_NE(again->getTexture(), shown->getTexture());
    // The old face was 20 wide. The new one has the box's width at 720 rows: 720 x 610/768 =
    // 571.875 high, times 500/610 = 468.75.
    EXPECT_NEAR(again->getContentSize().width, 468.75f, 1);
}

struct FailureCase {
    const char* name;
    const char* picture;  // "" none, "missing" a file that is not there, "tiny" a picture left of the box
};

class FaceCameraTakeFailureTest : public FaceCameraTakeTest,
                                  public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FaceCameraTakeFailureTest, APhotoThatCannotBeSavedKeepsTheSlotSaysSoAndOffersTheCameraAgain) {
    useGLWindow(1280, 720, 1280, 720);
    const std::string kind = GetParam().picture;
    std::string picture;
    // The path is under the app's data folder, so the file's absence is the reason for the failure
    // and not its place.
    if (kind == "missing") {
        picture = dataPath("camera/photo-1.png");
    } else if (kind == "tiny") {
        // The box of the 1280 x 720 window starts at x = 405.625, to the right of a picture only
        // 200 wide, so there is nothing to cut out.
        picture = writeCapture("capture.png", 200, 720);
    }
    FaceCameraTake* scene = openCamera(3, "faceintro");
    takePhoto(scene, picture);
    // No property may change, or the app would count a face for a slot that has no file.
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setBool(\"face03\"").empty());
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setInt(\"faceidx\"").empty());
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setInt(\"photointrocnt\"").empty());
    EXPECT_FALSE(std::filesystem::exists(dataPath("face_03.png")));
    EXPECT_EQ(messageBoxTags(), std::vector<int>{FaceCameraTake::kSaveFailedMessageTag});
    // A fresh camera: asked for again, and the shutter works once it is granted.
    ASSERT_NE(scene->getCameraLayer(), nullptr);
    // One call from opening the scene and one for the new camera after the failure.
    EXPECT_EQ(callsStartingWith("CameraProxy.initCamera(").size(), 2u);
    answerPermission(true);
    // The second press follows at once, so the guard is reset to keep it from being taken for a
    // double click.
    ZelkUtil::resetDoubleClickGuard();
    press(node(scene->getLayoutRoot(), "btnCamera"));
    EXPECT_EQ(callsStartingWith("CameraProxy.capture(").size(), 2u);
    step();
    EXPECT_EQ(runningAs<FaceCameraTake>(), scene);
}

INSTANTIATE_TEST_SUITE_P(Pictures, FaceCameraTakeFailureTest,
                         ::testing::Values(FailureCase{"no_path", ""}, FailureCase{"missing_file", "missing"},
                                           FailureCase{"no_face_box_in_it", "tiny"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FaceCameraTakeTest, APictureOutsideTheAppsFolderIsNeitherReadNorRemoved) {
    useGLWindow(1280, 720, 1280, 720);
    // The process id keeps test runs that share the temporary folder from touching each other's
    // file.
    const std::string outside =
        ::testing::TempDir() + "face_camera_outside_" + std::to_string(::getpid()) + ".png";
    glanport::Image image;
    // A full picture of the window's size, large enough to be cut, so that its place alone
    // accounts for the refusal.
    std::vector<uint8_t> rgba(1280 * 720 * 4, 255);
    ASSERT_TRUE(image.initWithRGBAData(rgba.data(), 1280, 720, false, false));
    ASSERT_TRUE(image.saveToPNG(outside, false));
    FaceCameraTake* scene = openCamera(1, "faceintro");
    takePhoto(scene, outside);
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(dataPath("face_01.png")));
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setBool(\"face01\"").empty());
    // The scene left the file alone, so the test removes it itself.
    std::filesystem::remove(outside);
}

}  // namespace
