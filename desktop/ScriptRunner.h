#pragma once

#include <string>
#include <vector>

#include "desktop/AppControls.h"
#include "desktop/ScriptStep.h"

// Plays parsed script steps against the app, frame by frame. Before each frame the launcher calls
// beforeFrame(), which delivers every step due until one lets frames pass; after the frame is drawn (and
// before it is presented) afterFrame() saves a screenshot that was asked for.
class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptStep> steps, AppControls& app) : _steps(std::move(steps)), _app(app) {}

    // How many started sounds an expect-sound can look back on.
    static constexpr size_t kSoundsKept = 2000;
    // How many missing files a failed expect-no-missing-files names.
    static constexpr size_t kMissingFilesNamed = 20;

    // frameTime: seconds of frame time at the frame about to be drawn. False once a step has failed.
    bool beforeFrame(double frameTime);
    bool afterFrame();

    bool finished() const {
        return _next >= _steps.size() && _framesToPass == 0 && !_waitingForTime && !_waitingForShow &&
               _pendingScreenshot.empty();
    }
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    // The line of the first step not yet delivered, 0 when all were.
    int pendingLine() const;

private:
    // Returns false when the step lets this frame pass (the following steps wait for a later frame).
    bool deliver(const ScriptStep& step, double frameTime);
    bool checkCalls(const ScriptStep& step);
    bool fail(int line, const std::string& why);
    // Inserts the steps a step by name resolved to, to be delivered next.
    void expandInto(std::vector<ScriptStep> steps);
    bool tapNode(const ScriptStep& step);
    bool scrollTo(const ScriptStep& step);
    bool dragNode(const ScriptStep& step);
    // Finds the node by name for a touch; fails the step (with what is on screen) when it is not shown or
    // its centre is outside the frame.
    bool touchPointOf(const ScriptStep& step, const std::string& name, float& x, float& y);
    // Whether what a wait-scene, wait-node or wait-gone waits for has come.
    bool isShown(const ScriptStep& step);
    std::string whyNotShown(const ScriptStep& step);
    // Waits from now on (false: this frame passes) unless what the step waits for is already shown.
    bool startWaitingToShow(const ScriptStep& step, double frameTime);
    bool checkSound(const ScriptStep& step);
    bool checkNoMissingFiles(const ScriptStep& step);
    void collectStartedSounds();
    std::string whatIsShown();

    std::vector<ScriptStep> _steps;
    AppControls& _app;
    size_t _next = 0;
    int _framesToPass = 0;
    bool _waitingForTime = false;
    double _waitUntil = 0;
    std::string _pendingScreenshot;
    int _pendingScreenshotLine = 0;
    // Host calls before this index were forgotten by the script.
    size_t _firstCall = 0;
    // A wait-scene or wait-node not yet met: the step and when it gives up.
    bool _waitingForShow = false;
    ScriptStep _showStep;
    double _showDeadline = 0;
    // Sounds started and not yet used up by an expect-sound, oldest first.
    std::vector<std::string> _startedSounds;
    std::string _error;
};
