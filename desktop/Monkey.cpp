/*
 * Plays random input against a running app through its controls and watches for engine objects
 * that pile up. Once per frame beforeFrame first checks the scene shown, then carries on whatever
 * is under way (a finger down, a stay in the background, a wait), and starts a new random event
 * only when nothing is. Each settled arrival at the home scene yields a live object count, and
 * growth past a tolerance over the first count sets the error that ends the run. The frame
 * counters are the shared state that keeps gestures and measurements from overlapping.
 */
#include "desktop/Monkey.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/inspect/EngineInspector.h"

namespace {

constexpr const char* kTag = "Monkey";

// Out of 100: what the monkey does when its hands are free.
constexpr int kTapNamedNode = 52;
constexpr int kTapAnywhere = 20;
constexpr int kDrag = 13;
// Rare, since Back in the intro ends the app, and with it the run.
constexpr int kBack = 2;
// The weights add up to 88, so the remaining 12 in 100 rolls become a pause in act().
constexpr int kBackground = 1;

}  // namespace

float Monkey::randomBetween(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(_random);
}

// Both ends are included, unlike the upper end in randomBetween.
int Monkey::randomInt(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(_random);
}

bool Monkey::beforeFrame() {
    if (failed() || !_app.isRunning()) {
        return !failed();
    }
    // Runs ahead of the early returns below, so scene changes are noticed during drags, pauses and
    // background stays too.
    watchHome();
    if (failed()) {
        return false;
    }
    if (_fingerFrames > 0) {
        moveFinger();
        return true;
    }
    if (_inBackground) {
        if (--_backgroundFrames <= 0) {
            _app.foreground();
            _inBackground = false;
        }
        return true;
    }
    // watchHome counts _settleFrames down, so only the idle count is lowered here. No input is
    // sent meanwhile, which lets the home scene come to rest before its objects are counted.
    if (_settleFrames > 0 || _idleFrames > 0) {
        _idleFrames = std::max(0, _idleFrames - 1);
        return true;
    }
    if (_eventsDone < _options.events) {
        act();
    }
    return true;
}

void Monkey::act() {
    ++_eventsDone;
    const int roll = randomInt(0, 99);
    // The weights are stacked into ranges: 0-71 taps, 72-84 drags, 85-86 Back, 87 background,
    // 88-99 pause. A roll of 80 fails the first test and passes the second (80 < 85).
    if (roll < kTapNamedNode + kTapAnywhere) {
        tapSomewhere();
    } else if (roll < kTapNamedNode + kTapAnywhere + kDrag) {
        startDrag();
    } else if (roll < kTapNamedNode + kTapAnywhere + kDrag + kBack) {
        sendBack();
    } else if (roll < kTapNamedNode + kTapAnywhere + kDrag + kBack + kBackground) {
        goToTheBackground();
    } else {
        // A pause, so timers and animations get to run their course now and then.
        _idleFrames = randomInt(1, 40);
    }
}

void Monkey::sendBack() {
    if (!_homeSeen && randomInt(1, kBackRarerBeforeHome) != 1) {
        tapSomewhere();
        return;
    }
    // Where the app does not use Back a phone leaves it; the child comes back to it, so the run goes on.
    if (!_app.backIfUsed()) {
        goToTheBackground();
    }
}

void Monkey::goToTheBackground() {
    _app.background();
    _inBackground = true;
    _backgroundFrames = randomInt(1, 30);
}

void Monkey::tapSomewhere() {
    const float width = static_cast<float>(_app.frameWidth());
    const float height = static_cast<float>(_app.frameHeight());
    float x = randomBetween(0, width - 1);
    float y = randomBetween(0, height - 1);
    // Splits taps in the same 52 to 20 proportion as the weights. The random point chosen above
    // stands when no named node has its centre inside the frame.
    if (randomInt(0, kTapNamedNode + kTapAnywhere - 1) < kTapNamedNode) {
        std::vector<glanport::FrameRect> targets = _app.namedNodeRects();
        targets.erase(std::remove_if(targets.begin(), targets.end(),
                                     [&](const glanport::FrameRect& rect) {
                                         const glanport::Vec2 centre = rect.centre();
                                         return !(centre.x >= 0 && centre.x < width && centre.y >= 0 &&
                                                  centre.y < height);
                                     }),
                      targets.end());
        if (!targets.empty()) {
            const glanport::Vec2 centre =
                targets[static_cast<size_t>(randomInt(0, static_cast<int>(targets.size()) - 1))].centre();
            x = centre.x;
            y = centre.y;
        }
    }
    _app.touchBegan(0, x, y);
    _fingerX = x;
    _fingerY = y;
    _stepX = 0;
    _stepY = 0;
    // With no step and one frame left, the next beforeFrame lifts the finger where it went down,
    // so a tap is held across a frame.
    _fingerFrames = 1;
}

void Monkey::startDrag() {
    const float width = static_cast<float>(_app.frameWidth());
    const float height = static_cast<float>(_app.frameHeight());
    _fingerX = randomBetween(0, width - 1);
    _fingerY = randomBetween(0, height - 1);
    const float toX = randomBetween(0, width - 1);
    const float toY = randomBetween(0, height - 1);
    _fingerFrames = randomInt(3, 15);
    // Equal steps bring the finger to the target on its last frame: from 100 to 400 in 10 frames
    // is 30 a frame.
    _stepX = (toX - _fingerX) / static_cast<float>(_fingerFrames);
    _stepY = (toY - _fingerY) / static_cast<float>(_fingerFrames);
    _app.touchBegan(0, _fingerX, _fingerY);
}

void Monkey::moveFinger() {
    if (_stepX != 0 || _stepY != 0) {
        _fingerX += _stepX;
        _fingerY += _stepY;
        _app.touchMoved(0, _fingerX, _fingerY);
    }
    if (--_fingerFrames == 0) {
        _app.touchEnded(0, _fingerX, _fingerY);
    }
}

void Monkey::watchHome() {
    const std::vector<std::string> classes = _app.shownSceneClasses();
    noteScreens(classes);
    const bool home =
        !classes.empty() && glanport::EngineInspector::isClassNamed(classes[0], _options.homeClass);
    _homeSeen = _homeSeen || home;
    // An arrival with a finger down or in the background is not taken yet; _wasHome stays false,
    // so later frames try again.
    if (home && !_wasHome && _fingerFrames == 0 && !_inBackground) {
        _settleFrames = kSettleFrames;
        _wasHome = true;
        return;
    }
    if (!home) {
        // Left before it was counted: the next arrival counts instead.
        _wasHome = false;
        _settleFrames = 0;
        return;
    }
    // Zero means this visit is already counted, so staying at home adds nothing. Otherwise the
    // count is taken on the frame where the wait reaches zero.
    if (_settleFrames == 0 || --_settleFrames > 0) {
        return;
    }
    ++_homeArrivals;
    const long live = _app.liveObjectsWithoutCaches();
    // A negative baseline means nothing has been measured. Later counts are compared with the
    // first one, not the previous one, so slow growth adds up until it shows.
    if (_baseline < 0) {
        _baseline = live;
        _highest = live;
        return;
    }
    _highest = std::max(_highest, live);
    if (live > _baseline + kLeakTolerance) {
        _error = "live engine objects: " + std::to_string(live) + " on reaching the home screen for the " +
                 std::to_string(_homeArrivals) + ". time, " + std::to_string(_baseline) +
                 " the first time (" + std::to_string(_eventsDone) + " events in)";
    }
}

void Monkey::noteScreens(const std::vector<std::string>& classes) {
    if (classes == _lastShown) {
        return;
    }
    // Where the monkey was when a run fails: each change of what is shown, with the events played so far.
    _lastShown = classes;
    std::string shown;
    for (const std::string& name : classes) {
        shown += (shown.empty() ? "" : " + ") + name;
    }
    glanport::log(glanport::LogPriority::Info, kTag, "after %ld events: %s", _eventsDone,
                  shown.empty() ? "no scene" : shown.c_str());
    // A transition between two screens is no screen of the app.
    if (!_app.isChangingScene()) {
        _screens.insert(classes.begin(), classes.end());
    }
}

std::string Monkey::summary() const {
    std::string text = std::to_string(_eventsDone) + " events, home screen counted " +
                       std::to_string(_homeArrivals) + " times";
    if (_baseline >= 0) {
        text += ", live objects " + std::to_string(_baseline) + " the first time, at most " +
                std::to_string(_highest) + " after";
    }
    text += "; screens:";
    for (const std::string& screen : _screens) {
        text += " " + screen;
    }
    return text;
}
