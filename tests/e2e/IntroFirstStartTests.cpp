#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "tests/e2e/LauncherRun.h"

// The first start of the app as a parent meets it, on the desktop services with a fresh data directory:
// the cover video, the cover, the permission the host grants, the agreement ticked box by box and confirmed,
// then the home screen; and, in the partner edition, the app's own gate in front of the store page. The
// screenshots are kept in PHONICS_SCREENSHOT_DIR for a person to look at.

namespace {

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(const std::string& png, int x, int y) {
    glanport::Image image;
    if (!image.initWithImageFile(png) || x >= image.getWidth() || y >= image.getHeight()) {
        ADD_FAILURE() << "cannot read " << png;
        return {0, 0, 0};
    }
    const size_t i = (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return {image.getData()[i], image.getData()[i + 1], image.getData()[i + 2]};
}

bool near(const Pixel& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 12 && std::abs(p.g - g) <= 12 && std::abs(p.b - b) <= 12;
}

// The pack the launcher reads (build/assets beside build/<preset>/desktop/phonics): the player finds the
// intro's videos there.
std::string packDir() {
    const std::filesystem::path launcher(LauncherRun::launcherPath());
    return (launcher.parent_path().parent_path().parent_path() / "assets").string();
}

void keep(const LauncherResult& result, const std::vector<std::string>& names) {
    std::filesystem::create_directories(PHONICS_SCREENSHOT_DIR);
    for (const std::string& name : names) {
        std::error_code ignored;
        std::filesystem::copy_file(result.outDir + "/" + name + ".png",
                                   std::string(PHONICS_SCREENSHOT_DIR) + "/intro-" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

LauncherResult firstStart(const std::string& edition, const std::string& script, std::string* data) {
    *data = LauncherRun::makeTempDir();
    EXPECT_FALSE(data->empty());
    return LauncherRun::run({"--headless", "--services", "desktop", "--data-dir", *data, "--size", "1280x720",
                             "--edition", edition},
                            script, {"env", "JAVA_TOOL_OPTIONS=-Dphonics.player.resources=" + packDir()});
}

// On a 1280x720 frame the agreement's layout is scaled by 720 / 768 around the centre: its boxes are at
// x 302 and y 232, 322, 412 (frame pixels from the top), the confirm button at (640, 560).
TEST(IntroFirstStart, CoverPermissionAndTheAgreementTickedBoxByBoxLeadToTheHomeScreen) {
    const std::string script =
        "wait 60\nscreenshot video\n"
        "wait 270\nscreenshot cover\n"
        "wait 400\nscreenshot agreement\n"
        "tap 640,560\nwait 2\n"
        "tap 302,232\nwait 2\ntap 302,322\nwait 2\ntap 302,412\nwait 10\nscreenshot ticked\n"
        // The double-click guard lets the next button act a second after the first confirm.
        "wait 60\n"
        "tap 640,560\nwait 60\nscreenshot face-intro\n"
        // The first starts invite the child to take a photo; Skip (top right) goes home.
        "tap 1052,69\nwait 60\nscreenshot home\n";
    std::string data;
    const LauncherResult result = firstStart("googlemarket", script, &data);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    keep(result, {"video", "cover", "agreement", "ticked", "face-intro", "home"});

    const std::string player = readFile(data + "/player.jsonl");
    EXPECT_NE(player.find("\"url\":\"intro_cover/intro_16_9.mp4\""), std::string::npos) << player;
    EXPECT_NE(readFile(data + "/messages.jsonl").find("\"key\":\"check_permission\""), std::string::npos);

    // The cover's sky at the top left; the agreement's sky-blue sheet; a ticked box turns teal and the
    // confirm button orange; the home screen replaces the sheet.
    const Pixel sky = pixelAt(result.outDir + "/cover.png", 40, 40);
    EXPECT_GT(sky.b, sky.r + 40) << "the cover shows its sky";
    EXPECT_TRUE(near(pixelAt(result.outDir + "/agreement.png", 20, 20), 146, 219, 251));
    EXPECT_TRUE(near(pixelAt(result.outDir + "/agreement.png", 302, 232), 255, 255, 255)) << "an empty box";
    EXPECT_TRUE(near(pixelAt(result.outDir + "/ticked.png", 302, 222), 46, 196, 182)) << "a ticked box";
    const Pixel confirm = pixelAt(result.outDir + "/ticked.png", 600, 545);
    EXPECT_TRUE(near(confirm, 255, 159, 28)) << confirm.r << " " << confirm.g << " " << confirm.b;
    EXPECT_FALSE(near(pixelAt(result.outDir + "/face-intro.png", 20, 20), 146, 219, 251))
        << "the sheet is gone";
    EXPECT_TRUE(near(pixelAt(result.outDir + "/face-intro.png", 909, 501), 255, 111, 168))
        << "the camera button";
    EXPECT_FALSE(near(pixelAt(result.outDir + "/home.png", 909, 501), 255, 111, 168)) << "skipped";

    // Confirming stored the agreement (a tap before every box was ticked did not) and counted the run.
    const std::string properties = readFile(data + "/properties.txt");
    EXPECT_NE(properties.find("b\tvorn_service_agree\ttrue\n"), std::string::npos) << properties;
    EXPECT_NE(properties.find("i\tphotointrocnt\t1\n"), std::string::npos) << properties;
    EXPECT_NE(properties.find("b\tphotointroskip\ttrue\n"), std::string::npos) << properties;
}

// The partner edition has no agreement: past the face-camera invitation (skipped) comes the home screen,
// where the settings' store button is behind the app's own gate, whose cream panel comes up over the dimmed
// home screen.
TEST(IntroFirstStart, ThePartnerEditionSkipsThePhotoToTheHomeWhereTheGateGuardsTheStorePage) {
    const std::string script =
        "wait 800\ntap 1052,69\nwait 60\nscreenshot partner-home\n"
        "tap 1213,62\nwait 40\nscreenshot settings\n"
        "tap 640,322\nwait 40\nscreenshot gate\n";
    std::string data;
    const LauncherResult result = firstStart("brennik", script, &data);
    ASSERT_EQ(result.exitCode, 0) << result.log;
    keep(result, {"partner-home", "settings", "gate"});
    EXPECT_EQ(readFile(data + "/properties.txt").find("vorn_service_agree"), std::string::npos);
    EXPECT_TRUE(near(pixelAt(result.outDir + "/gate.png", 348, 360), 255, 248, 231)) << "the gate's panel";
}

}  // namespace
