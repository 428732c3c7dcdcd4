#include "tests/e2e/PlayRun.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/image/Image.h"

std::string PlayRun::packDir() {
    const std::filesystem::path launcher(LauncherRun::launcherPath());
    return (launcher.parent_path().parent_path().parent_path() / "assets").string();
}

LauncherResult PlayRun::run(const std::string& script, std::string& dataDir, const std::string& size,
                            const std::vector<std::string>& moreArgs, const std::string& javaOptions) {
    if (dataDir.empty()) {
        dataDir = LauncherRun::makeTempDir();
    }
    std::vector<std::string> args{"--headless", "--services", "desktop", "--data-dir",
                                  dataDir,      "--size",     size};
    args.insert(args.end(), moreArgs.begin(), moreArgs.end());
    // The desktop player finds the intro's and the lessons' videos in the pack.
    return LauncherRun::run(args, script,
                            {"env", "JAVA_TOOL_OPTIONS=-Dphonics.player.resources=" + packDir() +
                                        (javaOptions.empty() ? "" : " " + javaOptions)});
}

void PlayRun::keepScreenshots(const LauncherResult& result, const std::string& prefix,
                              const std::vector<std::string>& names) {
    std::error_code ignored;
    std::filesystem::create_directories(PHONICS_SCREENSHOT_DIR, ignored);
    for (const std::string& name : names) {
        std::filesystem::copy_file(result.outDir + "/" + name + ".png",
                                   std::string(PHONICS_SCREENSHOT_DIR) + "/" + prefix + "-" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

std::string PlayRun::firstStartToHome() {
    // The agreement takes touches once it has slid in; its confirm button acts once every box is ticked.
    return "wait-scene PopupServiceAgree 30s\n"
           "wait 60\n"
           "tap-node checkbox_1\nwait 2\n"
           "tap-node checkbox_2\nwait 2\n"
           "tap-node checkbox_3\nwait 10\n"
           "tap-node btn_confirm\n" +
           skipPhotoInvitation();
}

std::string PlayRun::skipPhotoInvitation() {
    // Skip acts a second after the last button, as the double-click guard asks.
    return "wait-scene FaceCameraIntro 30s\n"
           "wait 61\n"
           "tap-node btnSkip\n"
           "wait-scene MainMenuScene 10s\n";
}

std::string PlayRun::openVideo(int lesson) {
    const std::string n = std::to_string(lesson);
    return "wait-gone slider[" + n + "] 60s\nwait 0.5s\ntap-node spMovie[" + n +
           "]\nwait-scene MoviePlayerScene 10s\n";
}

std::string PlayRun::openWordGame(int lesson) {
    return "tap-node spWord[" + std::to_string(lesson) + "]\nwait-scene GameWord 10s\n";
}

std::string PlayRun::playWordGame(const std::string& prefix) {
    std::string script;
    for (int word = 1; word <= 4; ++word) {
        // The balls come out (again) and settle before they take a finger.
        script += "wait-node spBubble 15s\nwait 1s\n";
        if (word == 1) {
            script += "screenshot " + prefix + "-question\n";
        }
        // The ball on top builds its word; its five bubbles rise and leave.
        script += "tap-node spBubble\nwait-node touchbubble 15s\nwait-gone touchbubble 20s\n";
    }
    return script + "wait-node on_complete 10s\nwait 1.5s\nscreenshot " + prefix + "-complete\n";
}

bool PlayRun::boxOf(const std::string& description, const std::string& name, Box& box) {
    for (const std::string& form : {" tag=" + name + " ", " member=" + name + " "}) {
        const size_t found = description.find(form);
        if (found == std::string::npos) {
            continue;
        }
        const size_t at = description.find(" at ", found);
        const size_t lineEnd = description.find('\n', found);
        if (at == std::string::npos || at > lineEnd) {
            return false;
        }
        return std::sscanf(description.c_str() + at, " at %d,%d size %dx%d", &box.left, &box.top, &box.width,
                           &box.height) == 4;
    }
    return false;
}

Rgb pixelOf(const std::string& png, int x, int y) {
    glanport::Image image;
    if (!image.initWithImageFile(png) || x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) {
        return {};
    }
    const size_t i = (static_cast<size_t>(y) * image.getWidth() + x) * 4;
    return {image.getData()[i], image.getData()[i + 1], image.getData()[i + 2]};
}

namespace {

// One drag along the strip, from right to left, brings the panels to the right of the middle in.
constexpr const char* kAlongTheStrip = " 0.6,0.45 0.35,0.45 max 30\n";

// Where the lessons' own games are (GameBaseScene's lesson mapping).
struct KindLessons {
    int kind;
    int lessons[6];
};
constexpr KindLessons kOwnGames[] = {{3, {1, 6, 9, 15, 21, 24}},
                                     {4, {2, 7, 12, 17, 19, 23}},
                                     {5, {3, 5, 10, 13, 18, 22}},
                                     {6, {4, 8, 11, 14, 16, 20}}};

}  // namespace

std::string PlayRun::tapLessonButton(const std::string& button, int lesson) {
    const std::string name = button + "[" + std::to_string(lesson) + "]";
    // The strip may still glide after a scroll; a second look once it rests.
    return "scroll-to " + name + kAlongTheStrip + "wait 1.2s\nscroll-to " + name + kAlongTheStrip +
           "tap-node " + name + "\n";
}

std::string PlayRun::playVideoToTheEnd(int lesson) {
    const std::string n = std::to_string(lesson);
    return "wait-gone slider[" + n + "] 120s\n" + tapLessonButton("spMovie", lesson) +
           "wait-scene MoviePlayerScene 10s\n"
           // Every lesson's song lasts 30 s; at its end the player goes on to the next lesson's.
           "wait 31s\n"
           "back\n"
           "wait-scene MainMenuScene 10s\n"
           "wait 1.2s\n";
}

std::string PlayRun::playBalloonGame(const std::string& prefix) {
    std::string script = "wait-scene GameMole 10s\n";
    for (int turn = 1; turn <= 4; ++turn) {
        // The right balloon ("o") takes a tap once it has risen (no longer "touched") and stands still.
        script += "wait-node o&!touched 15s\nwait 50\n";
        if (turn == 1) {
            script += "screenshot " + prefix + "-question\n";
        }
        script += "tap-node o&!touched\n";
    }
    return script + "wait-node on_complete 15s\nwait 1.5s\nscreenshot " + prefix + "-complete\n";
}

std::string PlayRun::playArcadeGame(const std::string& prefix) {
    std::string script =
        "wait-scene GameArcade 10s\n"
        "expect-sound sound/arcade/robot.mp3\n";
    constexpr int kPictures = 4;
    for (int picture = 1; picture <= kPictures; ++picture) {
        // The buttons take a press once they have slid up.
        script += "wait-node ccbBtn0 10s\nwait 30\n";
        if (picture == 1) {
            script += "screenshot " + prefix + "-question\n";
        }
        // Whichever button is right takes its star and puts the buttons away; a wrong one says its word.
        script +=
            "tap-node ccbBtn0\nwait 6\n"
            "tap-node ccbBtn1\nwait 6\n"
            "tap-node ccbBtn2\nwait 2\n"
            "expect-sound sound/arcade/right.mp3\n";
        // The star spins in and the buttons go away before the next picture's come up; after the last they
        // stay under the completion screen.
        if (picture < kPictures) {
            script += "wait-gone ccbBtn0 5s\n";
        }
    }
    return script +
           "wait-node on_complete 10s\n"
           "expect-sound sound/arcade/dingx4.mp3\n"
           "wait 1.5s\nscreenshot " +
           prefix + "-complete\n";
}

std::string PlayRun::playBridgeGame(const std::string& prefix, const std::string& atFirstQuestion) {
    std::string script = "wait-scene GameBridge 10s\n";
    constexpr int kQuestions = 4;
    for (int question = 1; question <= kQuestions; ++question) {
        // The boxes of a question come up a second after its whistle, and take a finger at once; the
        // ones still afloat carry "box" (the right one, landed in the bridge, keeps only its slot's name).
        script +=
            "wait-node ccbBox2&box 15s\n"
            "expect-sound sound/bridge/whistle.mp3\n";
        if (question == 1) {
            script += atFirstQuestion + "wait 0.8s\nscreenshot " + prefix + "-question\n";
        } else {
            script += "wait 0.6s\n";
        }
        // A box that does not belong shakes and the next is tried; once the right one is taken the others
        // only show the touch effect, until they sink a second later.
        script +=
            "tap-node ccbBox0&box\nwait 0.5s\n"
            "tap-node ccbBox1&box\nwait 0.5s\n"
            "tap-node ccbBox2&box\n";
        if (question < kQuestions) {
            // The right box lands, the others sink, the character jumps on: the next question begins.
            script += "wait-gone box 10s\nexpect-sound sound/bridge/box.mp3\n";
        }
    }
    return script +
           "wait-node on_complete 15s\n"
           "expect-sound sound/bridge/box.mp3\n"
           "expect-sound sound/bridge/pop1.mp3\n"
           "wait 1.5s\nscreenshot " +
           prefix + "-complete\n";
}

std::string PlayRun::playRollerGame(const std::string& prefix) {
    std::string script = "wait-scene GameRoller 10s\n";
    for (int picture = 0; picture < 3; ++picture) {
        const std::string name = "spObj" + std::to_string(picture);
        // A picture shows once the cars stand (or the last passenger has settled) and slides in for half a
        // second; the finger may take it from there on.
        script += "wait-node " + name + " 10s\nwait 40\n";
        if (picture == 0) {
            script += "screenshot " + prefix + "-question\n";
        }
        // The cars' seats ("layerObj") in the order they stand, left to right.
        script += "drag-node " + name + " layerObj[1] layerObj[2] layerObj[3] frames 60\n";
    }
    // Once the third car is full the field scrolls up to the high rail, where the train rides.
    return script + "wait-node lastroller0 15s\nwait 1s\nscreenshot " + prefix +
           "-ride\n"
           "wait-node on_complete 15s\nwait 1.5s\nscreenshot " +
           prefix + "-complete\n";
}

int PlayRun::ownGameKind(int lesson) {
    for (const KindLessons& entry : kOwnGames) {
        for (int each : entry.lessons) {
            if (each == lesson) {
                return entry.kind;
            }
        }
    }
    return 0;
}

std::string PlayRun::gameClassOfKind(int kind) {
    switch (kind) {
        case 3:
            return "GameArcade";
        case 4:
            return "GameBridge";
        case 5:
            return "GameMole";
        case 6:
            return "GameRoller";
        default:
            return "";
    }
}

std::string PlayRun::playGameOfKind(int kind, const std::string& prefix) {
    switch (kind) {
        case 3:
            return playArcadeGame(prefix);
        case 4:
            return playBridgeGame(prefix);
        case 5:
            return playBalloonGame(prefix);
        case 6:
            return playRollerGame(prefix);
        default:
            return "";
    }
}

std::string PlayRun::takeCostumeReward(const std::string& prefix) {
    return "wait-scene PopupCostume 10s\n"
           "wait 1.5s\n"
           "screenshot " +
           prefix +
           "-costume\n"
           "tap-node spBtn0\nwait 1.5s\n"
           "tap-node btnShow\n"
           "wait-scene FaceSelect 10s\nwait 1.2s\n"
           "screenshot " +
           prefix +
           "-face-select\n"
           "tap-node btnCheck\n"
           // Face select goes back to the games; Back from there goes home.
           "wait-gone btnCheck 10s\nwait 3s\n" +
           backHome();
}

std::string PlayRun::backHome() {
    return "back\nwait-scene MainMenuScene 10s\nwait 1.2s\n";
}
