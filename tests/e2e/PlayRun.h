#pragma once

// A child's run of the app on the desktop, played by name: the launcher headless on the desktop services
// (real downloads from the launcher's content server, real videos) with a fresh data directory, and the
// script pieces the play-throughs share.

#include <string>
#include <vector>

#include "tests/e2e/LauncherRun.h"

class PlayRun {
public:
    // Small, so the play-throughs stay quick on two cores; the app letter-boxes its 4:3 stage into it.
    static constexpr const char* kSmallFrame = "640x360";

    // Runs `script` from the data directory `dataDir` (made fresh when empty, and then set), in the
    // membership edition unless `edition` says otherwise.
    // `javaOptions` go to the host's JVM beside the player's resources (-Dphonics.network=none ...).
    static LauncherResult run(const std::string& script, std::string& dataDir,
                              const std::string& size = kSmallFrame,
                              const std::vector<std::string>& moreArgs = {},
                              const std::string& javaOptions = "");
    // The resource pack the launcher reads (build/assets beside build/<preset>/desktop/phonics).
    static std::string packDir();
    // Copies the run's screenshots NAME.png to PHONICS_SCREENSHOT_DIR as PREFIX-NAME.png for a person to
    // look at.
    static void keepScreenshots(const LauncherResult& result, const std::string& prefix,
                                const std::vector<std::string>& names);

    // From the first start to the home screen: the intro, its agreement with the three boxes ticked and
    // confirmed, the photo invitation skipped, then the home screen.
    static std::string firstStartToHome();
    // The first three starts invite the child to photograph their face: Skip goes on to the home screen.
    static std::string skipPhotoInvitation();
    // On the home screen: once lesson `lesson`'s pack is there (its panel's download bar gone), taps its
    // video and waits for the player.
    static std::string openVideo(int lesson);
    // On the home screen: taps lesson `lesson`'s word bubble game and waits for it.
    static std::string openWordGame(int lesson);
    // In a word bubble game: its four words built by tapping a ball each, every word's bubbles risen and
    // gone, up to the completion screen; screenshots PREFIX-question (the balls out) and PREFIX-complete.
    static std::string playWordGame(const std::string& prefix);

    // On the home screen: lesson `lesson`'s panel brought into the frame along the strip (to the right of
    // where it stands), its pack downloaded, then its video played to its end (the player moves on to the
    // next lesson's) and Back home.
    static std::string playVideoToTheEnd(int lesson);
    // On the home screen: a button of lesson `lesson`'s panel ("spWord", "spGame") brought into the frame
    // and tapped.
    static std::string tapLessonButton(const std::string& button, int lesson);
    // In the balloon game: its four turns, each popping the right balloon once it has risen, up to the
    // completion screen; screenshots PREFIX-question and PREFIX-complete.
    static std::string playBalloonGame(const std::string& prefix);
    // In the arcade game: its four pictures, each answered by pressing the three word buttons left to right
    // once they have come up (the presses before the right one are wrong answers, the ones after it only
    // sparkle), up to the completion screen; screenshots PREFIX-question and PREFIX-complete.
    static std::string playArcadeGame(const std::string& prefix);
    // In the bridge game: its four questions, each answered by trying the floating boxes left to right, up to
    // the completion screen; screenshots PREFIX-question and PREFIX-complete. `atFirstQuestion` (script
    // lines, checks of the lesson's own sounds) runs once the first question's boxes are up.
    static std::string playBridgeGame(const std::string& prefix, const std::string& atFirstQuestion = "");
    // In the roller game: each of its three pictures, once it has slid in, carried past the seats of the
    // three cars, so that the car its word belongs to takes it whatever order the labels came in; then the
    // ride on the high rail up to the completion screen. Screenshots PREFIX-question (the first picture and
    // the labelled cars), PREFIX-ride (the train on the rail) and PREFIX-complete.
    static std::string playRollerGame(const std::string& prefix);
    // The kind of lesson `lesson`'s own game (GameBaseScene's kinds: 3 arcade, 4 bridge, 5 balloon, 6
    // roller).
    static int ownGameKind(int lesson);
    // The scene class of a game kind, "" for none.
    static std::string gameClassOfKind(int kind);
    // The script that plays a game of that kind to its completion screen, "" while no play-through knows it.
    static std::string playGameOfKind(int kind, const std::string& prefix);
    // On a completion screen that is a fifth, tenth ... completion: the costume popup, its first costume
    // chosen and shown, face select confirmed; then Back from the game it returns to, home.
    static std::string takeCostumeReward(const std::string& prefix);
    // On a completion screen: Back home.
    static std::string backHome();

    // A node's rectangle (frame pixels from the top left) in a describe-scene file, by a name it carries.
    struct Box {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        int centreX() const { return left + width / 2; }
        int centreY() const { return top + height / 2; }
    };
    static bool boxOf(const std::string& description, const std::string& name, Box& box);
};

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The colour of a pixel of a PNG (y from the top); black when the file or the pixel is not there.
Rgb pixelOf(const std::string& png, int x, int y);
