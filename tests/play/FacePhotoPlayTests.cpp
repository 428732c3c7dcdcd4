#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "tests/e2e/LauncherRun.h"
#include "tests/e2e/PlayRun.h"

// The child's own face, played from the home screen by touches on the desktop services: the face button,
// an empty slot, the camera (the host's permission granted), the shutter, face select with the new face
// chosen, the face on the home screen's characters, then the photo removed and its file gone. The camera
// delivers a green picture, so the face is easy to find on screen; the preview shows the desktop camera's
// test picture. The screenshots are kept in PHONICS_SCREENSHOT_DIR for a person to look at.

namespace {

constexpr const char* kFrame = "1280x720";

bool isGreen(const Rgb& p) {
    return p.g > 150 && p.r < 80 && p.b < 80;
}

// Every line of a describe-scene file that carries the name.
std::vector<PlayRun::Box> boxesOf(const std::string& description, const std::string& name) {
    std::vector<PlayRun::Box> boxes;
    std::istringstream lines(description);
    std::string line;
    while (std::getline(lines, line)) {
        PlayRun::Box box;
        if (PlayRun::boxOf(line + "\n", name, box)) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

std::string writeGreenPicture(const std::string& folder) {
    std::vector<uint8_t> rgba(1280 * 720 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 20;
        rgba[i + 1] = 200;
        rgba[i + 2] = 40;
        rgba[i + 3] = 255;
    }
    glanport::Image image;
    const std::string path = folder + "/green.png";
    if (!image.initWithRGBAData(rgba.data(), 1280, 720, false, false) || !image.saveToPNG(path, false)) {
        ADD_FAILURE() << "cannot write " << path;
    }
    return path;
}

TEST(FacePhoto, APhotoTakenFromFaceSelectIsChosenShownOnTheCharactersAndRemovedWithItsFile) {
    // Not one of the first starts: the intro goes straight on to the home screen.
    const std::string data = LauncherRun::makeReturningChildDataDir();
    const std::string pictures = LauncherRun::makeTempDir();
    ASSERT_FALSE(data.empty());
    ASSERT_FALSE(pictures.empty());
    const std::string green = writeGreenPicture(pictures);
    // Each tap comes more than a second after the one before, which the app-wide double-click guard asks.
    const std::string script =
        "wait-scene MainMenuScene 30s\nwait 1.2s\n"
        "tap-node btnFace\nwait-scene FaceSelect 10s\nwait 1.2s\n"
        "describe-scene select-empty\n"
        "tap-node blank1\nwait-scene FaceCameraTake 10s\nwait 1.2s\n"
        "screenshot camera\n"
        "tap-node btnCamera\nwait-scene FaceSelect 10s\nwait 1.2s\n"
        "describe-scene select-photo\nscreenshot select-photo\n"
        "tap-node btnCheck\nwait-scene MainMenuScene 10s\nwait 1.2s\n"
        "describe-scene home\nscreenshot home\n"
        "tap-node btnFace\nwait-scene FaceSelect 10s\nwait 1.2s\n"
        "tap-node btnTrash\nwait 1.2s\n"
        "tap-node btnRemove\nwait 1.2s\n"
        "describe-scene removed\nscreenshot removed\n"
        "expect-no-missing-files\n";
    const LauncherResult result = LauncherRun::run(
        {"--headless", "--services", "desktop", "--data-dir", data, "--size", kFrame}, script,
        {"env", "JAVA_TOOL_OPTIONS=-Dphonics.player.resources=" + PlayRun::packDir() +
                    " -Dphonics.camera.image=" + green});
    ASSERT_EQ(result.exitCode, 0) << result.log;
    PlayRun::keepScreenshots(result, "face-photo", {"camera", "select-photo", "home", "removed"});

    // The empty slot, then the photo in it, chosen: the one selection mark shows.
    PlayRun::Box box;
    EXPECT_TRUE(PlayRun::boxOf(readFile(result.outDir + "/select-empty.txt"), "blank1", box));
    const std::string withPhoto = readFile(result.outDir + "/select-photo.txt");
    EXPECT_EQ(boxesOf(withPhoto, "faceset").size(), 1u) << withPhoto;
    EXPECT_EQ(boxesOf(withPhoto, "spCover").size(), 1u) << "the new face is selected\n" << withPhoto;
    EXPECT_FALSE(PlayRun::boxOf(withPhoto, "blank1", box)) << "the slot no longer shows its placeholder";

    // The camera scene showed the desktop camera's test picture through the frame's face box: the face's
    // skin in the middle of the window, where without a preview the black clear colour would show.
    const Rgb middle = pixelOf(result.outDir + "/camera.png", 640, 300);
    EXPECT_TRUE(middle.r > 200 && middle.g > 140) << middle.r << "," << middle.g << "," << middle.b;

    // The face is the green photo on the home screen: on the face button and on the walking characters.
    const std::string home = readFile(result.outDir + "/home.txt");
    const std::vector<PlayRun::Box> faces = boxesOf(home, "spMask");
    ASSERT_FALSE(faces.empty()) << home;
    int greenFaces = 0;
    int walkersShown = 0;
    for (const PlayRun::Box& face : faces) {
        const bool onScreen = face.left >= 0 && face.left + face.width <= 1280 && face.top >= 0;
        if (!onScreen) {
            continue;
        }
        walkersShown += face.top > 360 ? 1 : 0;
        greenFaces += isGreen(pixelOf(result.outDir + "/home.png", face.centreX(), face.centreY())) ? 1 : 0;
    }
    EXPECT_GE(walkersShown, 1) << "a walker is on screen\n" << home;
    EXPECT_GE(greenFaces, 2) << "the face button and a walker wear the photo\n" << home;

    // Removed: the placeholder is back, the photo's file is gone, and no other picture of the child is left.
    const std::string removed = readFile(result.outDir + "/removed.txt");
    EXPECT_TRUE(boxesOf(removed, "faceset").empty()) << removed;
    EXPECT_FALSE(std::filesystem::exists(data + "/face_01.png"));
    size_t capturesLeft = 0;
    if (std::filesystem::exists(data + "/camera")) {
        for (const auto& entry : std::filesystem::directory_iterator(data + "/camera")) {
            capturesLeft += entry.is_regular_file() ? 1 : 0;
        }
    }
    EXPECT_EQ(capturesLeft, 0u) << "the camera's full picture was removed once the face was cut from it";
    const std::string properties = readFile(data + "/properties.txt");
    EXPECT_NE(properties.find("b\tface01\tfalse\n"), std::string::npos) << properties;
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(pictures);
}

}  // namespace
