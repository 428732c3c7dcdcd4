/*
 * A test double for AppControls that needs no engine. Input and lifecycle calls are written to
 * `events` as text, while questions about the screen, sounds, files and host calls are answered
 * from public fields that a test sets beforehand or changes during the run. The class does not
 * advance `frame` or call beforeEachFrame itself: the test's play loop has to do both before it
 * hands the frame to the code under test.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "desktop/AppControls.h"

namespace desktoptest {

// Records what reaches the app, each event prefixed with the frame it was delivered before.
class RecordingApp : public AppControls {
public:
    void touchBegan(int id, float x, float y) override { note("press", id, x, y); }
    void touchMoved(int id, float x, float y) override { note("move", id, x, y); }
    void touchEnded(int id, float x, float y) override { note("release", id, x, y); }
    void back() override { events.push_back(prefix() + "back"); }
    // Records the same text as back(), so `events` does not tell which of the two was called.
    bool backIfUsed() override {
        events.push_back(prefix() + "back");
        return backUsed;
    }
    void background() override { events.push_back(prefix() + "background"); }
    void foreground() override { events.push_back(prefix() + "foreground"); }
    void quit() override { events.push_back(prefix() + "quit"); }
    bool isRunning() const override { return running; }
    bool saveScreenshot(const std::string& name, std::string& error) override {
        events.push_back(prefix() + "screenshot " + name);
        // Filled in whatever the result, so it means something only when false is returned.
        error = "disk full";
        return screenshotsSucceed;
    }
    bool answerHost(const std::string& kind, const std::vector<std::string>& values) override {
        // Only the first value is recorded, and at() throws if the list is empty.
        events.push_back(prefix() + "answer " + kind + " " + values.at(0));
        return true;
    }
    // An empty optional stands for a host that records no calls, which differs from an empty list.
    std::optional<std::vector<std::string>> hostCalls() override { return calls; }
    int frameWidth() const override { return 100; }
    int frameHeight() const override { return 100; }
    std::vector<std::string> shownSceneClasses() override { return classes; }
    bool isChangingScene() override { return changingScene; }
    // Takes exact names only and leaves `rect` untouched when the name is not found.
    bool findNode(const std::string& name, glanport::FrameRect& rect) override {
        const auto found = nodes.find(name);
        if (found == nodes.end()) {
            return false;
        }
        rect = found->second;
        return true;
    }
    std::vector<std::string> takeStartedSounds() override {
        std::vector<std::string> started;
        // The swap empties `sounds`, so a started sound is handed out once.
        started.swap(sounds);
        return started;
    }
    std::vector<std::string> missingFiles() override { return missing; }
    bool saveSceneDescription(const std::string& name, std::string&) override {
        events.push_back(prefix() + "describe " + name);
        return true;
    }
    std::vector<glanport::FrameRect> namedNodeRects() override {
        std::vector<glanport::FrameRect> rects;
        // std::map iterates in name order, so the rectangles come in the same order on each run.
        for (const auto& [name, rect] : nodes) {
            rects.push_back(rect);
        }
        return rects;
    }
    long liveObjectsWithoutCaches() override { return liveObjects; }

    std::string prefix() const { return std::to_string(frame) + ": "; }
    // Coordinates are cut to whole pixels, 33.7 becoming 33. In frame 5, releasing finger 0 at
    // 10,20 gives "5: release 0 10,20".
    void note(const char* what, int id, float x, float y) {
        events.push_back(prefix() + what + " " + std::to_string(id) + " " +
                         std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
    }

    int frame = 0;
    bool screenshotsSucceed = true;
    bool running = true;
    // Starts as an empty list, not an empty optional: by default the host does record, and has
    // seen no calls.
    std::optional<std::vector<std::string>> calls = std::vector<std::string>{};
    std::vector<std::string> events;
    // What the screen shows: scene classes (running scene first), nodes by name, sounds started since the
    // runner last asked, files not found.
    std::vector<std::string> classes{"MainMenuScene"};
    bool changingScene = false;
    std::map<std::string, glanport::FrameRect> nodes;
    std::vector<std::string> sounds;
    std::vector<std::string> missing;
    long liveObjects = 0;
    bool backUsed = true;
    // Changes the screen before the runner looks at a frame.
    std::function<void(RecordingApp&)> beforeEachFrame;
};

}  // namespace desktoptest
