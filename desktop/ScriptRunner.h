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

    // frameTime: seconds of frame time at the frame about to be drawn. False once a step has failed.
    bool beforeFrame(double frameTime);
    bool afterFrame();

    bool finished() const {
        return _next >= _steps.size() && _framesToPass == 0 && !_waitingForTime && _pendingScreenshot.empty();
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
    std::string _error;
};
