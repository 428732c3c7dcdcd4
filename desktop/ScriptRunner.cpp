#include "desktop/ScriptRunner.h"

#include <algorithm>

namespace {

// Frame times are sums of floats; a wait that ends within this of its deadline has reached it.
constexpr double kTimeTolerance = 1e-6;

std::string describeCall(const ScriptStep& step) {
    std::string call = step.name + "(";
    for (size_t i = 0; i < step.args.size(); ++i) {
        call += (i ? ", " : "") + step.args[i];
    }
    return call + (step.args.empty() ? "...)" : ")");
}

// Without arguments a check matches any call of the method; with them, exactly that call as logged.
bool matches(const ScriptStep& step, const std::string& call) {
    if (step.args.empty()) {
        return call.compare(0, step.name.size() + 1, step.name + "(") == 0;
    }
    return call == describeCall(step);
}

}  // namespace

bool ScriptRunner::beforeFrame(double frameTime) {
    if (failed()) {
        return false;
    }
    if (_framesToPass > 0) {
        --_framesToPass;
        return true;
    }
    if (_waitingForTime) {
        if (frameTime + kTimeTolerance < _waitUntil) {
            return true;
        }
        _waitingForTime = false;
    }
    while (_next < _steps.size() && !failed() && _app.isRunning()) {
        const ScriptStep& step = _steps[_next++];
        if (!deliver(step, frameTime)) {
            break;
        }
    }
    return !failed();
}

bool ScriptRunner::deliver(const ScriptStep& step, double frameTime) {
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
        case Kind::NextFrames:
            if (step.count == 0) {
                return true;
            }
            // This frame is the first of them.
            _framesToPass = step.count - 1;
            return false;
        case Kind::WaitSeconds:
            _waitingForTime = step.seconds > 0;
            _waitUntil = frameTime + step.seconds;
            return !_waitingForTime;
        case Kind::Press:
            _app.touchBegan(step.touchId, step.x, step.y);
            return true;
        case Kind::Move:
            _app.touchMoved(step.touchId, step.x, step.y);
            return true;
        case Kind::Release:
            _app.touchEnded(step.touchId, step.x, step.y);
            return true;
        case Kind::Back:
            _app.back();
            return true;
        case Kind::Background:
            _app.background();
            return true;
        case Kind::Foreground:
            _app.foreground();
            return true;
        case Kind::Screenshot:
            _pendingScreenshot = step.name;
            _pendingScreenshotLine = step.line;
            return false;
        case Kind::Answer:
            return _app.answerHost(step.name, step.args) ||
                   fail(step.line, "the host did not take the answer " + step.name);
        case Kind::ExpectCall:
        case Kind::ExpectNoCall:
            return checkCalls(step);
        case Kind::ForgetCalls: {
            const auto calls = _app.hostCalls();
            _firstCall = calls ? calls->size() : 0;
            return true;
        }
    }
    return true;
}

bool ScriptRunner::checkCalls(const ScriptStep& step) {
    const auto calls = _app.hostCalls();
    if (!calls) {
        return fail(step.line, "host-call checks need the recording services (--services recording)");
    }
    const auto begin = calls->begin() + static_cast<std::ptrdiff_t>(std::min(_firstCall, calls->size()));
    const auto found =
        std::find_if(begin, calls->end(), [&](const std::string& call) { return matches(step, call); });
    const bool expected = step.kind == ScriptStep::Kind::ExpectCall;
    if ((found != calls->end()) == expected) {
        return true;
    }
    std::string why = expected
                          ? "expected a host call " + describeCall(step) + "; the calls were:"
                          : "expected no host call " + describeCall(step) + "; found " + *found + " among:";
    for (auto call = begin; call != calls->end(); ++call) {
        why += "\n  " + *call;
    }
    if (begin == calls->end()) {
        why += " none";
    }
    return fail(step.line, why);
}

bool ScriptRunner::afterFrame() {
    if (_pendingScreenshot.empty() || failed()) {
        return !failed();
    }
    std::string why;
    const std::string name = std::move(_pendingScreenshot);
    _pendingScreenshot.clear();
    if (!_app.saveScreenshot(name, why)) {
        return fail(_pendingScreenshotLine, why);
    }
    return true;
}

int ScriptRunner::pendingLine() const {
    if (!_pendingScreenshot.empty()) {
        return _pendingScreenshotLine;
    }
    return _next < _steps.size() ? _steps[_next].line : 0;
}

bool ScriptRunner::fail(int line, const std::string& why) {
    _error = "script line " + std::to_string(line) + ": " + why;
    return false;
}
