/*
 * Runs the random event player, Monkey, against a RecordingApp and judges it by the events it
 * leaves there. The play helper advances the frame number, lets the test change the screen and
 * then gives the monkey its turn, until it finishes, fails or reaches the frame limit. Tests steer
 * the run through the app's fields and its beforeEachFrame hook, then read the event strings, the
 * summary or the error. Several of them depend on the screen class "MainMenuScene", which the
 * monkey is told to treat as home.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "desktop/Monkey.h"
#include "tests/desktop/RecordingApp.h"

namespace {

using desktoptest::RecordingApp;

// Plays frames until the monkey is done or fails, at most maxFrames.
int play(Monkey& monkey, RecordingApp& app, int maxFrames = 100000) {
    // The limit is compared with the app's own frame number, which is not reset here, so a second
    // call with the same app would go on counting from the first.
    while (app.frame < maxFrames && !monkey.finished() && !monkey.failed()) {
        // Counted up before the hook and the monkey run, so the first frame is 1 and both see the
        // number that the recorded events carry.
        ++app.frame;
        if (app.beforeEachFrame) {
            app.beforeEachFrame(app);
        }
        if (!monkey.beforeFrame()) {
            break;
        }
    }
    return app.frame;
}

// Builds a new app and monkey for each call, so two runs differ in nothing but the seed and the
// event count passed in.
std::vector<std::string> eventsOf(unsigned seed, long events) {
    RecordingApp app;
    app.nodes["btnOk"] = glanport::FrameRect{10, 10, 20, 20};
    Monkey monkey(Monkey::Options{events, seed, "MainMenuScene"}, app);
    play(monkey, app);
    return app.events;
}

TEST(Monkey, TheSameSeedPlaysTheSameEventsAndAnotherSeedOthers) {
    const std::vector<std::string> first = eventsOf(7, 300);
    // The strings contain frame numbers, so the timing has to repeat as well as the kind and place
    // of the events.
    EXPECT_EQ(first, eventsOf(7, 300));
    EXPECT_NE(first, eventsOf(8, 300));
}

// Shows the home screen for the first frame only, then `screen`: the run has been home once.
void showHomeOnceThen(RecordingApp& app, const std::string& screen) {
    // `screen` is captured by value because the hook runs long after this function has returned.
    app.beforeEachFrame = [screen](RecordingApp& shown) {
        shown.classes = {shown.frame == 1 ? "MainMenuScene" : screen};
    };
}

// Cuts the frame prefix off before comparing: in "12: back" the ": " is at 2, so the text from 4
// on is "back".
long backsIn(const std::vector<std::string>& events) {
    return std::count_if(events.begin(), events.end(),
                         [](const std::string& e) { return e.substr(e.find(": ") + 2) == "back"; });
}

TEST(Monkey, PlaysItsEventsWithEveryFingerLiftedAndTheAppBackOnScreen) {
    RecordingApp app;
    showHomeOnceThen(app, "GameWord");
    app.nodes["btnOk"] = glanport::FrameRect{10, 10, 20, 20};
    Monkey monkey(Monkey::Options{2000, 3, "MainMenuScene"}, app);
    play(monkey, app);
    // Without this, a run cut short by play's frame limit would be judged as if it were complete.
    ASSERT_TRUE(monkey.finished());
    EXPECT_EQ(monkey.eventsDone(), 2000);
    int down = 0;
    int backgrounds = 0;
    int backs = 0;
    int onButton = 0;
    for (const std::string& event : app.events) {
        const std::string what = event.substr(event.find(": ") + 2);
        // rfind(..., 0) == 0 tests for a prefix. A press adds 1, a release takes 1 away and a move
        // counts 0, so `down` is the number of fingers on the screen after each event.
        down += what.rfind("press", 0) == 0 ? 1 : what.rfind("release", 0) == 0 ? -1 : 0;
        EXPECT_GE(down, 0) << event;
        EXPECT_LE(down, 1) << "one finger at a time: " << event;
        // Goes up on background and down on foreground; the sum must be 0 at the end, or the app
        // would be left in the background.
        backgrounds += what == "background" ? 1 : what == "foreground" ? -1 : 0;
        backs += what == "back" ? 1 : 0;
        // The node's rectangle starts at 10,10 and is 20 by 20, so its centre is 10 + 20 / 2 = 20
        // on both axes.
        onButton += what == "press 0 20,20" ? 1 : 0;
    }
    EXPECT_EQ(down, 0);
    EXPECT_EQ(backgrounds, 0);
    // At about 2 in 100, 2000 events hold some 40 Backs, so the bound leaves room for chance.
    EXPECT_GT(backs, 15);
    EXPECT_GT(onButton, 500) << "about half the events tap a named node's centre";
}

TEST(Monkey, ABackTheAppDoesNotUseSendsItToTheBackgroundInsteadOfEndingTheRun) {
    RecordingApp app;
    showHomeOnceThen(app, "Intro");
    // Makes RecordingApp::backIfUsed answer false, as an app does that has no use for Back.
    app.backUsed = false;
    Monkey monkey(Monkey::Options{400, 5, "MainMenuScene"}, app);
    play(monkey, app);
    ASSERT_TRUE(monkey.finished());
    bool checked = false;
    // Stops one short of the end because the body reads the following event. Written as i + 1 <
    // size, it also holds for an empty list, where size - 1 would wrap around.
    for (size_t i = 0; i + 1 < app.events.size(); ++i) {
        if (app.events[i].substr(app.events[i].find(": ") + 2) == "back") {
            EXPECT_NE(app.events[i + 1].find("background"), std::string::npos) << app.events[i + 1];
            checked = true;
        }
    }
    // Guards against a run without any Back, in which the loop would have compared nothing.
    EXPECT_TRUE(checked) << "no Back in 400 events";
    EXPECT_TRUE(std::none_of(app.events.begin(), app.events.end(),
                             [](const std::string& e) { return e.find("quit") != std::string::npos; }));
}

// Plays the same seed and event count twice. The first app never shows the home screen, the second
// shows it in frame 1, and the numbers of Backs are then compared.
TEST(Monkey, SendsBackRarelyUntilTheHomeScreenHasBeenReached) {
    constexpr long kEvents = 10000;
    RecordingApp before;
    before.classes = {"Intro"};
    Monkey first(Monkey::Options{kEvents, 11, "MainMenuScene"}, before);
    play(first, before, 1000000);
    RecordingApp after;
    showHomeOnceThen(after, "Intro");
    Monkey second(Monkey::Options{kEvents, 11, "MainMenuScene"}, after);
    play(second, after, 1000000);
    ASSERT_TRUE(first.finished());
    ASSERT_TRUE(second.finished());
    const long rare = backsIn(before.events);
    const long usual = backsIn(after.events);
    // About 2 in 100 events once home was reached, a tenth of that before.
    EXPECT_GT(usual, kEvents / 100);
    EXPECT_GT(rare, 0) << "Back is still played before the home screen";
    // Together the two bounds keep rare times the factor between half and double of usual. With a
    // factor of 10, 200 usual Backs and 20 rare ones give 200 < 400 and 400 > 200.
    EXPECT_LT(rare * Monkey::kBackRarerBeforeHome, usual * 2) << rare << " against " << usual;
    EXPECT_GT(rare * Monkey::kBackRarerBeforeHome * 2, usual) << rare << " against " << usual;
}

TEST(Monkey, NamesTheAppScreensItHasSeenInItsSummary) {
    RecordingApp app;
    app.beforeEachFrame = [](RecordingApp& shown) {
        // Frames 50 to 99 are a scene change. The transition class shown then must not appear
        // among the screens expected below.
        shown.changingScene = shown.frame >= 50 && shown.frame < 100;
        if (shown.frame < 50) {
            shown.classes = {"Intro", "PopupServiceAgree"};
        } else if (shown.changingScene) {
            shown.classes = {"ZelkTransition_CrossFade"};
        } else {
            shown.classes = {"MainMenuScene", "PopupSettings"};
        }
    };
    Monkey monkey(Monkey::Options{100, 2, "MainMenuScene"}, app);
    play(monkey, app);
    ASSERT_TRUE(monkey.finished());
    EXPECT_EQ(monkey.screensShown(),
              (std::set<std::string>{"Intro", "MainMenuScene", "PopupServiceAgree", "PopupSettings"}));
    const std::string summary = monkey.summary();
    EXPECT_NE(summary.find("; screens: Intro MainMenuScene PopupServiceAgree PopupSettings"),
              std::string::npos)
        << summary;
    EXPECT_EQ(summary.rfind("100 events, ", 0), 0u) << summary;
}

TEST(Monkey, CountsLiveObjectsEachTimeTheHomeScreenComesBackAndFailsWhenTheyGrow) {
    // The second value is one above what is tolerated. The expected text has 5201 objects against
    // 5000, a growth of 201, so the tolerance is 200.
    for (const long growth : {0L, Monkey::kLeakTolerance + 1}) {
        RecordingApp app;
        app.liveObjects = 5000;
        // Home, then another screen every 600 frames, each return leaving `growth` objects more.
        app.beforeEachFrame = [growth](RecordingApp& screen) {
            // Integer division makes blocks of 600 frames: home up to 599, away from 600, home
            // again from 1200 and from 2400. That gives three home visits within the 3000 frames
            // played.
            const bool home = (screen.frame / 600) % 2 == 0;
            // `classes` still holds the previous frame's screen here, so the growth is added once
            // per return. Setting `classes` before this check would lose it.
            if (home && screen.classes[0] != "MainMenuScene") {
                screen.liveObjects += growth;
            }
            screen.classes = {home ? "MainMenuScene" : "GameWord"};
        };
        Monkey monkey(Monkey::Options{100000, 1, "MainMenuScene"}, app);
        play(monkey, app, 3000);
        if (growth == 0) {
            EXPECT_FALSE(monkey.failed()) << monkey.error();
            EXPECT_NE(monkey.summary().find("home screen counted 3 times, live objects 5000 the first time"),
                      std::string::npos)
                << monkey.summary();
        } else {
            ASSERT_TRUE(monkey.failed());
            EXPECT_EQ(
                monkey.error().rfind("live engine objects: 5201 on reaching the home screen for the 2. time, "
                                     "5000 the first time",
                                     0),
                0u)
                << monkey.error();
        }
    }
}

TEST(Monkey, LeavesTheHomeScreenAloneWhileItSettles) {
    RecordingApp app;
    Monkey monkey(Monkey::Options{100, 1, "MainMenuScene"}, app);
    for (int i = 0; i < Monkey::kSettleFrames; ++i) {
        ++app.frame;
        ASSERT_TRUE(monkey.beforeFrame());
    }
    // The streamed front() is evaluated only if the check fails, so it is not called on an empty
    // list.
    EXPECT_TRUE(app.events.empty()) << app.events.front();
    // Two more frames are played before an event is required.
    ++app.frame;
    monkey.beforeFrame();
    ++app.frame;
    monkey.beforeFrame();
    EXPECT_FALSE(app.events.empty()) << "it plays once the count is taken";
}

}  // namespace
