/*
 * Drives the camera introduction through its buttons and checks what it asks of the Java host and
 * which scene follows. The host side is a recording: calls such as setBool are kept as text and
 * compared, permission answers are given by the test, and property reads can be answered from a
 * prepared list. A grant leads to the camera scene; a refusal, Skip or Back leads to the main
 * menu. The last tests cover the choice of slot for a new photo, which depends on the stored flags
 * and on the picture files together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Classes/face/FaceCameraIntro.h"
#include "Classes/face/FaceCameraTake.h"
#include "Classes/menu/MainMenuScene.h"
#include "engine/image/Image.h"
#include "tests/face/FaceCameraTestSupport.h"

namespace {

using facetest::FaceCameraTest;
using jvmtest::host::answer;

class FaceCameraIntroTest : public FaceCameraTest {
protected:
    FaceCameraIntro* openIntro() { return run(FaceCameraIntro::create()); }
    // The guard against double clicks is reset before each tap, so a second tap in the same test
    // really arrives and any refusal comes from the scene's own state.
    void tap(FaceCameraIntro* intro, const char* button) {
        ZelkUtil::resetDoubleClickGuard();
        press(node(intro->getLayoutRoot(), button));
    }
    // Puts a small valid picture where the slot's face is kept, face_01.png for slot 1. A failed
    // ASSERT here ends only this helper, not the test that called it.
    void writeFace(int slot) {
        glanport::Image image;
        std::vector<uint8_t> rgba(8 * 8 * 4, 255);
        ASSERT_TRUE(image.initWithRGBAData(rgba.data(), 8, 8, false, false));
        ASSERT_TRUE(image.saveToPNG(dataPath("face_0" + std::to_string(slot) + ".png"), false));
    }
};

TEST_F(FaceCameraIntroTest, TheCameraButtonAsksForTheCameraAndAGrantOpensTheCameraFromTheIntro) {
    FaceCameraIntro* intro = openIntro();
    clearSounds();
    tap(intro, "btnCamera");
    EXPECT_EQ(callsStartingWith("KivGamePermission.requestPermission(4660, 1,").size(), 1u);
    // The tap itself is silent and changes nothing yet; the sound, the flag and the stored
    // property all wait for the host's answer.
    EXPECT_TRUE(sounds("playEffect").empty());
    EXPECT_FALSE(intro->isCameraAllowed());
    answerPermission(true);
    EXPECT_TRUE(intro->isCameraAllowed());
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{asPlayed(FaceCameraIntro::kButtonSound)});
    EXPECT_EQ(callsStartingWith("KivGameProperty.setBool(\"introphotoclicked\""),
              std::vector<std::string>{"KivGameProperty.setBool(\"introphotoclicked\", true)"});
    // Half a second of frames lets the scene change finish before the running scene is looked at.
    stepSeconds(0.5f);
    FaceCameraTake* camera = runningAs<FaceCameraTake>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getFrom(), "faceintro");
    EXPECT_EQ(camera->getSlot(), 1);
}

TEST_F(FaceCameraIntroTest, ARefusedCameraSkipsToTheMainMenu) {
    FaceCameraIntro* intro = openIntro();
    tap(intro, "btnCamera");
    answerPermission(false);
    EXPECT_EQ(callsStartingWith("KivGameProperty.setBool(\"photointroskip\""),
              std::vector<std::string>{"KivGameProperty.setBool(\"photointroskip\", true)"});
    // A refusal must not be stored as an accepted photo offer; only the skip flag is written.
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setBool(\"introphotoclicked\"").empty());
    stepSeconds(0.5f);
    EXPECT_NE(runningAs<MainMenuScene>(), nullptr);
}

TEST_F(FaceCameraIntroTest, SkipAndBackGoToTheMainMenuWithTheButtonSound) {
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "the Back key" : "Skip");
        // Each pass starts from an empty director and a new recording, otherwise the calls of the
        // first pass would be counted again in the second.
        glanport::Director::getInstance()->reset();
        jvmtest::host::installRecording();
        ZelkUtil::resetDoubleClickGuard();
        FaceCameraIntro* intro = openIntro();
        clearSounds();
        if (key) {
            pressBack();
        } else {
            tap(intro, "btnSkip");
        }
        EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{asPlayed(FaceCameraIntro::kButtonSound)});
        EXPECT_EQ(callsStartingWith("KivGameProperty.setBool(\"photointroskip\""),
                  std::vector<std::string>{"KivGameProperty.setBool(\"photointroskip\", true)"});
        // Leaving must not bring up the permission question.
        EXPECT_TRUE(callsStartingWith("KivGamePermission.requestPermission(").empty());
        stepSeconds(0.5f);
        EXPECT_NE(runningAs<MainMenuScene>(), nullptr);
    }
}

TEST_F(FaceCameraIntroTest, TapsAfterTheGrantOpenNoSecondCameraAndDoNotSkip) {
    FaceCameraIntro* intro = openIntro();
    tap(intro, "btnCamera");
    answerPermission(true);
    // Both taps come before any frame has run, while the intro is still the scene that receives
    // them.
    tap(intro, "btnCamera");
    tap(intro, "btnSkip");
    // One camera scene was made: it placed the host's camera once.
    EXPECT_EQ(callsStartingWith("CameraProxy.initCamera(").size(), 1u);
    EXPECT_EQ(callsStartingWith("KivGameProperty.setBool(\"introphotoclicked\"").size(), 1u);
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setBool(\"photointroskip\"").empty());
    stepSeconds(0.5f);
    EXPECT_NE(runningAs<FaceCameraTake>(), nullptr);
}

TEST_F(FaceCameraIntroTest, AnAnswerAfterTheIntroLeftReachesNobody) {
    FaceCameraIntro* intro = openIntro();
    tap(intro, "btnCamera");
    glanport::Director::getInstance()->replaceScene(glanport::Scene::create());
    // The order matters: the frames carry out the scene change, then clearing the pool drops
    // references still waiting there, and only then does the answer come. From here on the intro
    // pointer must not be used, so the check reads the recorded calls instead.
    step(2);
    glanport::AutoreleasePool::getInstance()->clear();
    answerPermission(true);
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setBool(\"introphotoclicked\"").empty());
}

// One row for the slot choice: the stored flags as digits, the face files that exist, and the slot
// expected from both.
struct SlotCase {
    const char* available;  // the answers of getBool("face01") ... in turn
    std::vector<int> files;
    int slot;
};

class FaceCameraIntroSlotTest : public FaceCameraIntroTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(FaceCameraIntroSlotTest, APhotoFromTheIntroGoesToTheFirstSlotWithoutAPhoto) {
    std::vector<std::optional<std::string>> answers;
    // Turns the digits into the host's text answers, one per question: "110" becomes true, true,
    // false.
    for (const char* c = GetParam().available; *c != '\0'; ++c) {
        answers.push_back(std::string(*c == '1' ? "true" : "false"));
    }
    answer("KivGameProperty", "getBool", answers);
    for (int slot : GetParam().files) {
        writeFace(slot);
    }
    EXPECT_EQ(FaceCameraIntro::slotForNewPhoto(), GetParam().slot);
}

// A slot is free when its flag is false or its file is missing: "10" with file 1 gives slot 2,
// while "10" without files gives slot 1. With all three taken the choice falls back to 1.
INSTANTIATE_TEST_SUITE_P(Slots, FaceCameraIntroSlotTest,
                         ::testing::Values(SlotCase{"0", {}, 1}, SlotCase{"10", {1}, 2},
                                           // A slot marked available whose file has gone counts as empty.
                                           SlotCase{"10", {}, 1}, SlotCase{"110", {1, 2}, 3},
                                           // Every slot holds a photo: the first is taken again.
                                           SlotCase{"111", {1, 2, 3}, 1}));

}  // namespace
