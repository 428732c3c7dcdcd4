#include <gtest/gtest.h>

#include "desktop/ScriptParser.h"
#include "desktop/ScriptRunner.h"
#include "tests/ReadableParamName.h"

namespace {

// Records what reaches the app, each event prefixed with the frame it was delivered before.
class RecordingApp : public AppControls {
public:
    void touchBegan(int id, float x, float y) override { note("press", id, x, y); }
    void touchMoved(int id, float x, float y) override { note("move", id, x, y); }
    void touchEnded(int id, float x, float y) override { note("release", id, x, y); }
    void back() override { events.push_back(prefix() + "back"); }
    void background() override { events.push_back(prefix() + "background"); }
    void foreground() override { events.push_back(prefix() + "foreground"); }
    void quit() override { events.push_back(prefix() + "quit"); }
    bool isRunning() const override { return running; }
    bool saveScreenshot(const std::string& name, std::string& error) override {
        events.push_back(prefix() + "screenshot " + name);
        error = "disk full";
        return screenshotsSucceed;
    }
    bool answerHost(const std::string& kind, const std::vector<std::string>& values) override {
        events.push_back(prefix() + "answer " + kind + " " + values.at(0));
        return true;
    }
    std::optional<std::vector<std::string>> hostCalls() override { return calls; }

    std::string prefix() const { return std::to_string(frame) + ": "; }
    void note(const char* what, int id, float x, float y) {
        events.push_back(prefix() + what + " " + std::to_string(id) + " " +
                         std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    }

    int frame = 0;
    bool screenshotsSucceed = true;
    bool running = true;
    std::optional<std::vector<std::string>> calls = std::vector<std::string>{};
    std::vector<std::string> events;
};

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
        if (!runner.beforeFrame((app.frame - 1) / 60.0) || !runner.afterFrame()) {
            break;
        }
    }
    return app.frame;
}

TEST(ScriptRunner, StepsWithoutTimeReachTheSameFrameAndWaitsLetFramesPass) {
    RecordingApp app;
    ScriptRunner runner(stepsOf("back\nwait 3\nbackground\nforeground\ntap 10,20\nback"), app);
    EXPECT_EQ(play(runner, app), 5);
    EXPECT_EQ(app.events, (std::vector<std::string>{"1: back", "4: background", "4: foreground",
                                                    "4: press 0 10,20", "5: release 0 10,20", "5: back"}));
    EXPECT_TRUE(runner.finished());
}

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
    EXPECT_EQ(app.events, (std::vector<std::string>{"31: back"}));
}

TEST(ScriptRunner, AFailedScreenshotFailsTheRunWithItsLine) {
    RecordingApp app;
    app.screenshotsSucceed = false;
    ScriptRunner runner(stepsOf("wait 2\nscreenshot x\nback"), app);
    play(runner, app);
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(runner.error(), "script line 2: disk full");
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
    app.calls = std::vector<std::string>{"KivGameProperty.setInt(\"a key\", 3)", "KivGameMsgBox.reset()"};
    ScriptRunner runner(stepsOf(GetParam().script), app);
    play(runner, app);
    EXPECT_EQ(runner.failed(), !GetParam().passes) << runner.error();
}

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

}  // namespace
