#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/inspect/EngineInspector.h"

// What a user, or a script playing one, can do to the running app. The launcher delivers each of these
// on the engine thread between two frames, as a device's GL surface view does.
class AppControls {
public:
    virtual ~AppControls() = default;

    // Positions in frame pixels, origin at the top left.
    virtual void touchBegan(int id, float x, float y) = 0;
    virtual void touchMoved(int id, float x, float y) = 0;
    virtual void touchEnded(int id, float x, float y) = 0;
    // The host leaves the app when the library does not use the key.
    virtual void back() = 0;
    // Back, without leaving the app when the library does not use it; false then.
    virtual bool backIfUsed() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // The window was closed.
    virtual void quit() = 0;
    // False once the app has ended or been left; later steps are not delivered.
    virtual bool isRunning() const = 0;

    // Script-only: saves the frame just drawn; false (with a reason) when it could not be saved.
    virtual bool saveScreenshot(const std::string& name, std::string& error) = 0;
    virtual bool answerHost(const std::string& kind, const std::vector<std::string>& values) = 0;
    // Every host call so far; nothing when the installed services do not record.
    virtual std::optional<std::vector<std::string>> hostCalls() = 0;

    // The frame in pixels, where touches are reported.
    virtual int frameWidth() const = 0;
    virtual int frameHeight() const = 0;
    // What is on screen, for the steps that act by name (the engine's inspector). The running scene's
    // class first, then the classes of the popups shown on it, the topmost last; empty before the first
    // scene.
    virtual std::vector<std::string> shownSceneClasses() = 0;
    // Whether the running scene is a transition between two screens (which is no screen of its own).
    virtual bool isChangingScene() = 0;
    // Where the visible node carrying `name` is on screen (the topmost popup looked at first); false when
    // no such node is shown.
    virtual bool findNode(const std::string& name, glanport::FrameRect& rect) = 0;
    // The sound files started since the last call, oldest first.
    virtual std::vector<std::string> takeStartedSounds() = 0;
    // The files the library could not find since the run started, each once, in the order it asked.
    virtual std::vector<std::string> missingFiles() = 0;
    // Where the named nodes a person would most likely touch are (EngineInspector::shownNamedNodes).
    virtual std::vector<glanport::FrameRect> namedNodeRects() = 0;
    // Engine objects alive now, after the caches dropped what nothing else uses.
    virtual long liveObjectsWithoutCaches() = 0;
    // Saves the running scene's tree as `name`.txt beside the screenshots.
    virtual bool saveSceneDescription(const std::string& name, std::string& error) = 0;
};
