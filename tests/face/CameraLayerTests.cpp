/*
 * Follows the camera layer from the placing of its preview to the moment it lets go of the camera.
 * The first tests check the preview rectangle as plain arithmetic. The others open a
 * FaceCameraTake scene, press its buttons, hand in permission answers, camera states and photo
 * results as the platform would, and then look at the recorded calls, sounds and message boxes. A
 * photo is taken in two steps, the shutter press and the later result, and several tests check
 * what is refused between the two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/face/CameraLayer.h"
#include "Classes/face/FaceCameraTake.h"
#include "bridge/CameraProxy.h"
#include "engine/base/RetainPtr.h"
#include "tests/face/FaceCameraTestSupport.h"

namespace {

using facetest::FaceCameraTest;
using jvmtest::host::answer;

// The bar and frame widths are inputs in pixels; x and width are the expected results as fractions
// of the frame width.
struct PreviewCase {
    const char* name;
    bool letterBoxed;
    int barWidth, frameWidth;
    float x, width;
};

class CameraLayerPreviewTest : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(CameraLayerPreviewTest, ThePreviewLiesBetweenTheBarsOverTheWholeHeight) {
    const PreviewCase& row = GetParam();
    const CameraProxyInitParam rect = CameraLayer::previewRect(row.letterBoxed, row.barWidth, row.frameWidth);
    EXPECT_NEAR(rect.x, row.x, 1e-4);
    EXPECT_NEAR(rect.width, row.width, 1e-4);
    EXPECT_EQ(rect.y, 0.0f);
    EXPECT_EQ(rect.height, 1.0f);
    EXPECT_TRUE(rect.flag);
}

// For bars of 210 in a frame of 2340, x is 210 / 2340 = 0.0897 and the width 1 - 2 * 0.0897 =
// 0.8205. Two bars of 1200 would need 2400 pixels, more than the frame has, and leave a negative
// width.
INSTANTIATE_TEST_SUITE_P(Screens, CameraLayerPreviewTest,
                         ::testing::Values(PreviewCase{"phone_bars_of_210", true, 210, 2340, 210.0f / 2340,
                                                       1 - 2 * 210.0f / 2340},
                                           PreviewCase{"no_bars", false, 210, 2340, 0, 1},
                                           PreviewCase{"flag_without_bars", true, 0, 1920, 0, 1},
                                           // Values that make no rectangle fall back to the whole width.
                                           PreviewCase{"no_frame_width", true, 210, 0, 0, 1},
                                           PreviewCase{"bars_wider_than_the_frame", true, 1200, 2340, 0, 1},
                                           PreviewCase{"negative_bars", true, -5, 2340, 0, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

class CameraLayerTest : public FaceCameraTest {
protected:
    FaceCameraTake* openCamera() {
        FaceCameraTake* scene = run(FaceCameraTake::create(1, "faceintro"));
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions work only in functions
        // that return void.
        EXPECT_NE(scene->getCameraLayer(), nullptr);
        return scene;
    }
    void pressShutter(FaceCameraTake* scene) {
        // The app-wide double-click guard would drop a second press anyway; the layer must do so itself.
        ZelkUtil::resetDoubleClickGuard();
        press(node(scene->getLayoutRoot(), "btnCamera"));
    }
    // Counts the photo requests sent to the platform so far, whether or not a result has come
    // back.
    size_t captures() const { return callsStartingWith("CameraProxy.capture(").size(); }
};

TEST_F(CameraLayerTest, ThePhoneLetterBoxGivesThePreviewItsPlaceBetweenTheBars) {
    // The answers must be in place before the scene opens, because the layer asks for them while
    // it is being set up.
    answer("KivGameProperty", "getBool", {"true"});
    // Handed out in the order of the calls: the bar width is read first and gets 210, the frame
    // width second and gets 2340. Swapping the two reads in the layer would make the bars wider
    // than the frame and give the full-width preview.
    answer("KivGameProperty", "getInt", {"210", "2340"});
    openCamera();
    const std::vector<std::string> placed = callsStartingWith("CameraProxy.initCamera(");
    ASSERT_EQ(placed.size(), 1u);
    // Starting values outside the expected range, so a field that was not parsed cannot look
    // right.
    float x = -1, y = -1, width = -1, height = -1;
    char flag[8] = {};
    // The result 5 means that all five arguments were read. The width 7 in the last field leaves
    // room for the terminating zero in flag[8].
    ASSERT_EQ(std::sscanf(placed[0].c_str(), "CameraProxy.initCamera(%f, %f, %f, %f, %7[a-z])", &x, &y,
                          &width, &height, flag),
              5)
        << placed[0];
    EXPECT_NEAR(x, 0.0897f, 1e-4);
    EXPECT_NEAR(width, 0.8205f, 1e-4);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(height, 1.0f);
    EXPECT_STREQ(flag, "true");
    EXPECT_EQ(callsStartingWith("KivGameProperty.getInt(\"widthLetterBox\"").size(), 1u);
    EXPECT_EQ(callsStartingWith("KivGameProperty.getInt(\"widthOrigin\"").size(), 1u);
}

// Opening the scene only asks for the permission; the camera is started by the answer. Starting it
// earlier would show up as a startCamera call before answerPermission.
TEST_F(CameraLayerTest, TheCameraStartsOnlyOnceThePermissionIsGranted) {
    FaceCameraTake* scene = openCamera();
    EXPECT_EQ(callsStartingWith("KivGamePermission.requestPermission(4660, 1,").size(), 1u);
    EXPECT_TRUE(callsStartingWith("CameraProxy.startCamera(").empty());
    answerPermission(true);
    EXPECT_EQ(callsStartingWith("CameraProxy.startCamera(").size(), 1u);
    EXPECT_TRUE(scene->getCameraLayer()->isPermissionGranted());
    EXPECT_TRUE(messageBoxTags().empty());
}

TEST_F(CameraLayerTest, ARefusedPermissionSaysSoAndLeavesThePreviewEmpty) {
    FaceCameraTake* scene = openCamera();
    answerPermission(false);
    EXPECT_TRUE(callsStartingWith("CameraProxy.startCamera(").empty());
    EXPECT_FALSE(scene->getCameraLayer()->isPermissionGranted());
    EXPECT_EQ(messageBoxTags(), std::vector<int>{CameraLayer::kDeniedMessageTag});
}

TEST_F(CameraLayerTest, ACameraThatCannotBeUsedSaysSoAndOtherStatesSayNothing) {
    openCamera();
    answerPermission(true);
    // A state other than the denied one must pass without a message, even though it arrives by the
    // same route.
    deliverCameraState(0);
    EXPECT_TRUE(messageBoxTags().empty());
    deliverCameraState(CameraProxyHandler::kStateDenied);
    // The same message as for a refused permission, so the user is told the same thing whichever
    // way the camera turns out to be unusable.
    EXPECT_EQ(messageBoxTags(), std::vector<int>{CameraLayer::kDeniedMessageTag});
}

TEST_F(CameraLayerTest, ASecondShutterPressWhileTheFirstPhotoIsTakenIsIgnored) {
    FaceCameraTake* scene = openCamera();
    answerPermission(true);
    // Forgets the sounds made while the scene opened, so the exact comparison below sees just the
    // shutter.
    clearSounds();
    pressShutter(scene);
    EXPECT_EQ(callsStartingWith("CameraProxy.capture("),
              std::vector<std::string>{"CameraProxy.capture(\"\")"});
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{asPlayed(CameraLayer::kShutterSound)});
    EXPECT_TRUE(LocalUtil::isNowLoading());
    // Pressed once within the same frame and once after a step, with no photo result in between.
    // The layer must therefore remember that a photo is pending, not merely ignore quick double
    // presses.
    pressShutter(scene);
    step();
    pressShutter(scene);
    EXPECT_EQ(captures(), 1u);
    EXPECT_EQ(sounds("playEffect").size(), 1u);
}

TEST_F(CameraLayerTest, AFailedPhotoTakesTheIndicatorDownAndKeepsTheCameraForAnotherTry) {
    FaceCameraTake* scene = openCamera();
    answerPermission(true);
    pressShutter(scene);
    // A failed result ends the pending photo, but the layer stays the camera handler and endCamera
    // is not called.
    deliverCapture(false, "");
    EXPECT_FALSE(LocalUtil::isNowLoading());
    ASSERT_NE(scene->getCameraLayer(), nullptr);
    EXPECT_NE(scene->getCameraLayer()->getPreviewHolder(), nullptr);
    EXPECT_TRUE(callsStartingWith("CameraProxy.endCamera(").empty());
    EXPECT_EQ(CameraProxy::sharedInstance()->getHandler(), scene->getCameraLayer());
    // A second request goes out, which shows that the failure also cleared the pending state that
    // blocks the shutter.
    pressShutter(scene);
    EXPECT_EQ(captures(), 2u);
}

TEST_F(CameraLayerTest, APhotoNobodyAskedForIsIgnored) {
    FaceCameraTake* scene = openCamera();
    answerPermission(true);
    // The result claims success, but no shutter press came before it. Accepting it would store a
    // face and close the layer.
    deliverCapture(true, dataPath("stray.png"));
    EXPECT_NE(scene->getCameraLayer(), nullptr);
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setBool(\"face01\"").empty());
}

TEST_F(CameraLayerTest, TheSwitchButtonMovesToTheOtherCameraWithTheButtonSound) {
    FaceCameraTake* scene = openCamera();
    answerPermission(true);
    clearSounds();
    press(node(scene->getLayoutRoot(), "btnChange"));
    EXPECT_EQ(callsStartingWith("CameraProxy.switchFace("),
              std::vector<std::string>{"CameraProxy.switchFace()"});
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{asPlayed(FaceCameraTake::kButtonSound)});
}

TEST_F(CameraLayerTest, WhileAPhotoIsTakenTheSwitchDoesNothing) {
    FaceCameraTake* scene = openCamera();
    answerPermission(true);
    pressShutter(scene);
    // Lifts the app-wide double-click guard, so that the pending photo, and not the guard, is what
    // stops the switch.
    ZelkUtil::resetDoubleClickGuard();
    press(node(scene->getLayoutRoot(), "btnChange"));
    EXPECT_TRUE(callsStartingWith("CameraProxy.switchFace(").empty());
}

TEST_F(CameraLayerTest, FinishingLetsGoOfTheCameraEvenWithoutAPermission) {
    FaceCameraTake* scene = openCamera();
    CameraLayer* layer = scene->getCameraLayer();
    // The layer registers as handler when it opens, before any permission answer, so letting go
    // must not depend on the camera having been started.
    EXPECT_EQ(CameraProxy::sharedInstance()->getHandler(), layer);
    // The scene gives up the layer during this call, so the local pointer must not be used
    // afterwards.
    layer->finishCamera();
    EXPECT_EQ(CameraProxy::sharedInstance()->getHandler(), nullptr);
    EXPECT_EQ(callsStartingWith("CameraProxy.endCamera(").size(), 1u);
    EXPECT_EQ(scene->getCameraLayer(), nullptr) << "the scene let the layer go";
    // A late permission answer reaches nobody.
    answerPermission(true);
    EXPECT_TRUE(callsStartingWith("CameraProxy.startCamera(").empty());
}

TEST_F(CameraLayerTest, ALayerWhoseSceneIsReplacedStopsBeingTheCameraHandler) {
    openCamera();
    answerPermission(true);
    glanport::Director::getInstance()->replaceScene(glanport::Scene::create());
    // The new scene takes over while the director steps. Clearing the pool afterwards drops
    // references still waiting there, so that nothing keeps the old layer alive.
    step(2);
    glanport::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(CameraProxy::sharedInstance()->getHandler(), nullptr);
    // Exactly one call: leaving by way of a scene change must end the camera too, but not twice.
    EXPECT_EQ(callsStartingWith("CameraProxy.endCamera(").size(), 1u);
    // A late state reaches nobody (and crashes nothing).
    deliverCameraState(CameraProxyHandler::kStateDenied);
    EXPECT_TRUE(messageBoxTags().empty());
}

}  // namespace
