/*
 * Plays parsed scripts against a RecordingApp and checks in which frame each step reaches the app,
 * and how a run fails. stepsOf turns text into steps, ScriptRunner carries them out, and the play
 * loop gives it a turn before and after each frame, with time advancing by 1/60 s. The expected
 * strings begin with the frame number, so they pin the timing as well as the order. Tests change
 * nodes, scene classes and sounds in the beforeEachFrame hook, which runs before the runner looks
 * at the frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "desktop/ScriptParser.h"
#include "desktop/ScriptRunner.h"
#include "tests/ReadableParamName.h"
#include "tests/desktop/RecordingApp.h"

namespace {

using desktoptest::RecordingApp;

// The parser is given 100x100 because RecordingApp reports that frame size; points checked while
// parsing are then valid for the app too.
std::vector<ScriptStep> stepsOf(const std::string& text) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ScriptParser(100, 100).parse(text, steps, error)) << error;
    return steps;
}

// Plays frames of 1/60 s until the script is finished or fails; returns the frames drawn.
int play(ScriptRunner& runner, RecordingApp& app, int maxFrames = 1000) {
    while (app.frame < maxFrames && !runner.finished() && !runner.failed()) {
        ++app.frame;
        if (app.beforeEachFrame) {
            app.beforeEachFrame(app);
        }
        // Frame 1 is at time 0, frame 31 at 30 / 60 = 0.5 s. When beforeFrame returns false, the
        // || skips afterFrame and the loop ends with the frame number already counted.
        if (!runner.beforeFrame((app.frame - 1) / 60.0) || !runner.afterFrame()) {
            break;
        }
    }
    return app.frame;
}

// Steps that take no time run one after another in the same frame. Back runs in frame 1 and the
// wait of 3 leads to frame 4, where background, foreground and the press all happen. The tap holds
// the finger for one frame, so its release and the last back come in frame 5.
TEST(ScriptRunner, StepsWithoutTimeReachTheSameFrameAndWaitsLetFramesPass) {
    RecordingApp app;
    ScriptRunner runner(stepsOf("back\nwait 3\nbackground\nforeground\ntap 10,20\nback"), app);
    EXPECT_EQ(play(runner, app), 5);
    EXPECT_EQ(app.events, (std::vector<std::string>{"1: back", "4: background", "4: foreground",
                                                    "4: press 0 10,20", "5: release 0 10,20", "5: back"}));
    EXPECT_TRUE(runner.finished());
}

// The picture is taken once frame 1 has been drawn, so it shows the effect of the press. The
// release has to wait for frame 2; in frame 1 it would already be undone in the picture.
TEST(ScriptRunner, ScreenshotSavesTheNextFrameAfterTheStepsBeforeIt) {
    RecordingApp app;
    ScriptRunner runner(stepsOf("press 1,1\nscreenshot pressed\nrelease 1,1"), app);
    play(runner, app);
    EXPECT_EQ(app.events,
              (std::vector<std::string>{"1: press 0 1,1", "1: screenshot pressed", "2: release 0 1,1"}));
}

TEST(ScriptRunner, StepsStopOnceTheAppHasEnded) {
    RecordingApp app;
    ScriptRunner runner(stepsOf("wait 2\nback\nbackground"), app);
    // From the start the app reports that it has ended. The frame limit of 5 would be enough for
    // the wait of 2, so the pending line staying at 1 shows that not even the wait was completed.
    app.running = false;
    play(runner, app, 5);
    EXPECT_TRUE(app.events.empty());
    EXPECT_FALSE(runner.finished());
    EXPECT_EQ(runner.pendingLine(), 1);
}

TEST(ScriptRunner, WaitInSecondsCountsFrameTime) {
    RecordingApp app;
    ScriptRunner runner(stepsOf("wait 0.5s\nback"), app);
    play(runner, app);
    // The wait starts at time 0 and is over in the first frame whose time reaches 0.5 s: 30 / 60,
    // which is frame 31.
    EXPECT_EQ(app.events, (std::vector<std::string>{"31: back"}));
}

TEST(ScriptRunner, AFailedScreenshotFailsTheRunWithItsLine) {
    RecordingApp app;
    app.screenshotsSucceed = false;
    ScriptRunner runner(stepsOf("wait 2\nscreenshot x\nback"), app);
    play(runner, app);
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(runner.error(), "script line 2: disk full");
    // The screenshot is the last event, so the back after it was not carried out. Its frame is 3
    // because the wait of 2 began in frame 1.
    EXPECT_EQ(app.events.back(), "3: screenshot x");
}

struct CallCheck {
    const char* script;
    bool passes;
};

void PrintTo(const CallCheck& check, std::ostream* out) {
    *out << check.script;
}

class ScriptRunnerCallCheck : public ::testing::TestWithParam<CallCheck> {};

TEST_P(ScriptRunnerCallCheck, MatchesTheLogExactlyOrByMethod) {
    RecordingApp app;
    // The form of the host's log: class and method, then the arguments in parentheses, separated
    // by a comma and a space, with strings in quotes.
    app.calls = std::vector<std::string>{"KivGameProperty.setInt(\"a key\", 3)", "KivGameMsgBox.reset()"};
    ScriptRunner runner(stepsOf(GetParam().script), app);
    play(runner, app);
    EXPECT_EQ(runner.failed(), !GetParam().passes) << runner.error();
}

// With arguments the whole call has to match, so 4 instead of 3 fails. Without them the full
// method name is enough, but "set" does not match setInt. After forget-calls the earlier entries
// no longer count, which makes expect-no-call pass and expect-call fail.
INSTANTIATE_TEST_SUITE_P(
    Checks, ScriptRunnerCallCheck,
    ::testing::Values(CallCheck{"expect-call KivGameProperty.setInt \"a key\" 3", true},
                      CallCheck{"expect-call KivGameProperty.setInt", true},
                      CallCheck{"expect-call KivGameProperty.setInt \"a key\" 4", false},
                      CallCheck{"expect-call KivGameProperty.set", false},
                      CallCheck{"expect-no-call KivGameMsgBox.reset", false},
                      CallCheck{"expect-no-call KivGameMsgBox.addBtn", true},
                      CallCheck{"forget-calls\nexpect-no-call KivGameMsgBox.reset", true},
                      CallCheck{"forget-calls\nexpect-call KivGameProperty.setInt", false}),
    testsupport::ReadableParamName());

TEST(ScriptRunner, ACallCheckWithoutARecordingHostFails) {
    RecordingApp app;
    // No log at all, as opposed to an empty one. With an empty log expect-no-call would pass; here
    // it must fail, because nothing could have been observed.
    app.calls = std::nullopt;
    ScriptRunner runner(stepsOf("wait 1\nexpect-no-call A.b"), app);
    play(runner, app);
    EXPECT_EQ(runner.error(),
              "script line 2: host-call checks need the recording services (--services recording)");
}

TEST(ScriptRunner, AFailedExpectationListsTheCallsSeen) {
    RecordingApp app;
    app.calls = std::vector<std::string>{"KivGameMsgBox.reset()"};
    ScriptRunner runner(stepsOf("expect-call KivGameMsgBox.addBtn \"OK\""), app);
    play(runner, app);
    EXPECT_EQ(runner.error(),
              "script line 1: expected a host call KivGameMsgBox.addBtn(\"OK\"); the calls were:\n  "
              "KivGameMsgBox.reset()");
}

// --- steps by name ------------------------------------------------------------------------------------

TEST(ScriptRunner, TapNodeTapsTheNodesCentreWhereItIsWhenTheStepIsReached) {
    RecordingApp app;
    app.nodes["btnOk"] = glanport::FrameRect{10, 10, 20, 20};
    app.beforeEachFrame = [](RecordingApp& screen) {
        if (screen.frame == 3) {
            screen.nodes["btnOk"] = glanport::FrameRect{50, 60, 10, 30};
        }
    };
    ScriptRunner runner(stepsOf("tap-node btnOk\nwait 1\ntap-node btnOk 1\nback"), app);
    play(runner, app);
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(app.events, (std::vector<std::string>{"1: press 0 20,20", "2: release 0 20,20",
                                                    "3: press 1 55,75", "4: release 1 55,75", "4: back"}));
}

// The centres are 10,10 and 90,10, so two frames make moves of 40 pixels, to 50 and then 90. The
// second drag starts in frame 3, right after the release, and again from 10,10, because
// RecordingApp does not move its nodes in response to touches.
TEST(ScriptRunner, DragNodeMovesFromTheNodeToAPointOrToAnotherNode) {
    RecordingApp app;
    app.nodes["ball"] = glanport::FrameRect{0, 0, 20, 20};
    app.nodes["slot"] = glanport::FrameRect{80, 0, 20, 20};
    ScriptRunner runner(stepsOf("drag-node ball slot frames 2\ndrag-node ball 10,90 frames 1"), app);
    play(runner, app);
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(app.events, (std::vector<std::string>{"1: press 0 10,10", "2: move 0 50,10", "3: move 0 90,10",
                                                    "3: release 0 90,10", "3: press 0 10,10",
                                                    "4: move 0 10,90", "4: release 0 10,90"}));
}

// The path 10,10 to 50,10 to 50,50 is 40 + 40 pixels long. The 2 frames cover the whole of it, not
// each leg, so each move lands on a centre.
TEST(ScriptRunner, DragNodeThroughSeveralNodesPassesEachCentreInTurn) {
    RecordingApp app;
    app.nodes["ball"] = glanport::FrameRect{0, 0, 20, 20};
    app.nodes["cup1"] = glanport::FrameRect{40, 0, 20, 20};
    app.nodes["cup2"] = glanport::FrameRect{40, 40, 20, 20};
    ScriptRunner runner(stepsOf("drag-node ball cup1 cup2 frames 2"), app);
    play(runner, app);
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(app.events, (std::vector<std::string>{"1: press 0 10,10", "2: move 0 50,10", "3: move 0 50,50",
                                                    "3: release 0 50,50"}));
}

// A script and the complete error expected for it. The nodes are the same for all rows and are set
// up in the test body.
struct NodeFailure {
    const char* script;
    const char* error;
};

void PrintTo(const NodeFailure& failure, std::ostream* out) {
    *out << failure.script;
}

class ScriptRunnerNodeFailure : public ::testing::TestWithParam<NodeFailure> {};

TEST_P(ScriptRunnerNodeFailure, NamesTheNodeAndWhatIsOnScreen) {
    RecordingApp app;
    app.classes = {"MainMenuScene", "PopupSettings"};
    // The centre is at 90 + 40 / 2 = 110 and 95 + 10 / 2 = 100. Part of the node lies inside the
    // 100x100 frame, but it is the centre that would be touched.
    app.nodes["offFrame"] = glanport::FrameRect{90, 95, 40, 10};
    app.nodes["ball"] = glanport::FrameRect{0, 0, 10, 10};
    ScriptRunner runner(stepsOf(GetParam().script), app);
    play(runner, app);
    EXPECT_EQ(runner.error(), GetParam().error);
    // Also holds for the drags that start from the visible ball: all targets have to be found
    // before the press, or a failed drag would leave a finger down.
    EXPECT_TRUE(app.events.empty()) << "no finger went down";
}

// In the last row both targets are unusable, and the error names offFrame, the first of them in
// script order.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptRunnerNodeFailure,
    ::testing::Values(
        NodeFailure{"tap-node btnOk",
                    "script line 1: no visible node carries the name \"btnOk\"; "
                    "the scene is MainMenuScene with PopupSettings on it"},
        NodeFailure{"tap-node offFrame",
                    "script line 1: the node \"offFrame\" is off the frame (its centre is at 110,100)"},
        NodeFailure{"drag-node ball slot",
                    "script line 1: no visible node carries the name \"slot\"; "
                    "the scene is MainMenuScene with PopupSettings on it"},
        NodeFailure{"drag-node ball offFrame slot",
                    "script line 1: the node \"offFrame\" is off the frame (its centre is at 110,100)"}),
    testsupport::ReadableParamName());

// The scene changes in frames 20, 40 and 50. The transition does not satisfy the wait, and each
// back comes in the same frame in which the awaited class appears. "zoo::PopupSettings" is found
// as PopupSettings, so the namespace may be left out of a script.
TEST(ScriptRunner, WaitSceneGoesOnInTheFrameTheSceneOrPopupShows) {
    RecordingApp app;
    app.classes = {"Intro"};
    app.beforeEachFrame = [](RecordingApp& screen) {
        if (screen.frame == 20) {
            screen.classes = {"glanport::TransitionSlideIn"};
        }
        if (screen.frame == 40) {
            screen.classes = {"MainMenuScene"};
        }
        if (screen.frame == 50) {
            screen.classes = {"MainMenuScene", "zoo::PopupSettings"};
        }
    };
    ScriptRunner runner(stepsOf("wait-scene MainMenuScene\nback\nwait-scene PopupSettings\nback"), app);
    play(runner, app);
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(app.events, (std::vector<std::string>{"40: back", "50: back"}));
}

TEST(ScriptRunner, WaitNodeGivesUpAfterItsTimeoutOfFrameTime) {
    RecordingApp app;
    ScriptRunner runner(stepsOf("wait-node btnOk 0.5s\nback"), app);
    // The node never shows. The wait begins at time 0 and gives up when the frame time reaches 0.5
    // s, in frame 31.
    EXPECT_EQ(play(runner, app), 31);
    EXPECT_EQ(runner.error(),
              "script line 1: no node \"btnOk\" showed within 0.5 s; the scene is MainMenuScene");
    EXPECT_TRUE(app.events.empty());
}

// Covers three cases: a panel that comes into view after two drags, one that lies on the other
// side of the frame, and one that does not move at all.
TEST(ScriptRunner, ScrollToDragsUntilTheNodeIsWhollyInTheFrame) {
    RecordingApp app;
    // Each drag moves the strip 40 pixels to the left: two bring the panel (at 120 at first) inside.
    app.nodes["panel[5]"] = glanport::FrameRect{120, 10, 30, 30};
    int drags = 0;
    app.beforeEachFrame = [&drags](RecordingApp& screen) {
        // Counts the releases recorded so far. The loop below then shifts the panel once for each
        // drag not yet accounted for, so it moves after a drag has ended and not while it is going
        // on.
        const size_t released = static_cast<size_t>(
            std::count_if(screen.events.begin(), screen.events.end(),
                          [](const std::string& e) { return e.find("release") != std::string::npos; }));
        for (; drags < static_cast<int>(released); ++drags) {
            screen.nodes["panel[5]"].left -= 40;
        }
    };
    ScriptRunner runner(stepsOf("scroll-to panel[5] 80,50 20,50\nback"), app);
    play(runner, app);
    EXPECT_FALSE(runner.failed()) << runner.error();
    // The panel is 30 wide: after one drag it spans 80 to 110, still partly outside the frame of
    // 100, and after two it spans 40 to 70.
    EXPECT_EQ(drags, 2);
    EXPECT_EQ(app.events.back().substr(app.events.back().find(": ") + 2), "back");

    RecordingApp behind;
    // Spans -20 to 10, so it sticks out on the left and the content has to move right. The drag
    // then runs from the script's second point to its first.
    behind.nodes["panel[1]"] = glanport::FrameRect{-20, 10, 30, 30};
    ScriptRunner back(stepsOf("scroll-to panel[1] 80,50 20,50 max 1"), behind);
    play(back, behind);
    EXPECT_EQ(behind.events.front(), "1: press 0 20,50")
        << "a node left of the frame is dragged in the other way";

    RecordingApp stuck;
    stuck.nodes["panel[5]"] = glanport::FrameRect{120, 10, 30, 30};
    ScriptRunner giving(stepsOf("scroll-to panel[5] 80,50 20,50 max 3"), stuck);
    play(giving, stuck);
    EXPECT_EQ(giving.error(),
              "script line 1: the node \"panel[5]\" did not come wholly into the frame; the scene is "
              "MainMenuScene");
    // One press per drag: the limit of 3 is used up in full and not exceeded.
    EXPECT_EQ(std::count_if(stuck.events.begin(), stuck.events.end(),
                            [](const std::string& e) { return e.find("press") != std::string::npos; }),
              3);
}

// The node vanishes in frame 12, which ends the first wait. The second wait finds it already gone
// and takes no time, so both backs fall in frame 12.
TEST(ScriptRunner, WaitGoneGoesOnOnceTheNodeIsNoLongerShown) {
    RecordingApp app;
    app.nodes["slider[1]"] = glanport::FrameRect{0, 0, 10, 10};
    app.beforeEachFrame = [](RecordingApp& screen) {
        if (screen.frame == 12) {
            screen.nodes.clear();
        }
    };
    ScriptRunner runner(stepsOf("wait-gone slider[1]\nback\nwait-gone slider[1] 1s\nback"), app);
    play(runner, app);
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(app.events, (std::vector<std::string>{"12: back", "12: back"}));

    RecordingApp stuck;
    stuck.nodes["slider"] = glanport::FrameRect{0, 0, 10, 10};
    ScriptRunner waiting(stepsOf("wait-gone slider 0.25s"), stuck);
    play(waiting, stuck);
    EXPECT_EQ(waiting.error(),
              "script line 1: the node \"slider\" was still shown after 0.25 s; the scene is MainMenuScene");
}

TEST(ScriptRunner, WaitSceneDoesNotTakeAClassWhoseNameOnlyEndsTheSame) {
    RecordingApp app;
    // One class merely ends with the awaited name, the other merely begins with it. Neither may
    // count, so the wait has to run into its timeout.
    app.classes = {"BigMainMenuScene", "MainMenuScene2"};
    ScriptRunner runner(stepsOf("wait-scene MainMenuScene 0.1s"), app);
    play(runner, app);
    EXPECT_TRUE(runner.failed());
}

struct SoundCheck {
    const char* script;
    bool passes;
};

void PrintTo(const SoundCheck& check, std::ostream* out) {
    *out << check.script;
}

class ScriptRunnerSoundCheck : public ::testing::TestWithParam<SoundCheck> {};

TEST_P(ScriptRunnerSoundCheck, FindsTheSoundsStartedInOrderByTheNameTheAppGives) {
    RecordingApp app;
    // The sounds start in frames 2 and 3, while the checks run in frame 4, after the wait. The
    // assignment in frame 3 replaces the list, so the runner has to collect the sounds frame by
    // frame or those of frame 2 would be lost.
    app.beforeEachFrame = [](RecordingApp& screen) {
        if (screen.frame == 2) {
            screen.sounds = {"/pack/sound/common/btn.ogg", "/pack/words/cat.ogg"};
        }
        if (screen.frame == 3) {
            screen.sounds = {"/pack/words/hat.ogg"};
        }
    };
    ScriptRunner runner(stepsOf(std::string("wait 3\n") + GetParam().script), app);
    play(runner, app);
    EXPECT_EQ(runner.failed(), !GetParam().passes) << runner.error();
}

// A name matches the end of a path from a slash on, with .mp3 also matching .ogg: "words/cat.mp3"
// finds /pack/words/cat.ogg, but "at.mp3" does not find cat. A successful check uses up the sound
// it found and those before it. So btn after cat fails, and so does asking for cat twice when it
// started once.
INSTANTIATE_TEST_SUITE_P(
    Checks, ScriptRunnerSoundCheck,
    ::testing::Values(SoundCheck{"expect-sound sound/common/btn.mp3\nexpect-sound words/cat.mp3", true},
                      SoundCheck{"expect-sound words/hat.mp3", true},
                      SoundCheck{"expect-sound cat.ogg", true},
                      SoundCheck{"expect-sound /pack/words/cat.ogg", true},
                      SoundCheck{"expect-sound at.mp3", false},
                      SoundCheck{"expect-sound words/dog.mp3", false},
                      SoundCheck{"expect-sound words/cat.mp3\nexpect-sound sound/common/btn.mp3", false},
                      SoundCheck{"expect-sound words/cat.mp3\nexpect-sound words/cat.mp3", false}),
    testsupport::ReadableParamName());

// The first check uses up a.ogg, so the error of the second lists b.ogg alone.
TEST(ScriptRunner, AFailedSoundCheckListsTheSoundsNotYetUsedUp) {
    RecordingApp app;
    app.sounds = {"/p/a.ogg", "/p/b.ogg"};
    ScriptRunner runner(stepsOf("expect-sound a.mp3\nexpect-sound c.mp3"), app);
    play(runner, app);
    EXPECT_EQ(runner.error(),
              "script line 2: expected the sound c.mp3 to have started since the last check; started were:\n"
              "  /p/b.ogg");
}

TEST(ScriptRunner, ExpectNoMissingFilesFailsNamingTheFilesNotFound) {
    RecordingApp app;
    ScriptRunner passing(stepsOf("wait 1\nexpect-no-missing-files"), app);
    play(passing, app);
    EXPECT_FALSE(passing.failed()) << passing.error();

    app.missing = {"main/ui.ccbi", "sound/x.mp3"};
    // Runs on the same app, so the frame number goes on from the first run and this runner's first
    // frame is not at time 0.
    ScriptRunner failing(stepsOf("expect-no-missing-files"), app);
    play(failing, app);
    EXPECT_EQ(failing.error(), "script line 1: 2 files were not found:\n  main/ui.ccbi\n  sound/x.mp3");
}

TEST(ScriptRunner, DescribeSceneTakesNoFrame) {
    RecordingApp app;
    ScriptRunner runner(stepsOf("describe-scene home\nback"), app);
    play(runner, app);
    // Both events fall in frame 1. A screenshot in the same place would have held the back until
    // frame 2.
    EXPECT_EQ(app.events, (std::vector<std::string>{"1: describe home", "1: back"}));
}

}  // namespace
