#pragma once

#include <random>
#include <string>
#include <vector>

#include "desktop/AppControls.h"

// Plays the app like a child who cannot read: random taps (mostly on named nodes, the buttons and pictures
// a person would go for, else anywhere), drags, Back, and trips to the background, from one seeded random
// sequence so a failing run can be played again. It also watches for leaks: every time the home screen
// comes back it lets the screen settle, has the caches drop what nothing uses, and compares the engine's
// live objects with their number the first time the home screen was reached.
class Monkey {
public:
    struct Options {
        long events = 100000;
        unsigned seed = 1;
        // The class of the screen the leak check counts at.
        std::string homeClass;
    };

    // Frames the home screen is left alone before its objects are counted.
    static constexpr int kSettleFrames = 90;
    // How many objects more than the first count a later count may have (a walker, a touch effect, a
    // bubble still on its way) before it is a leak.
    static constexpr long kLeakTolerance = 200;

    Monkey(Options options, AppControls& app)
        : _options(std::move(options)), _app(app), _random(_options.seed) {}

    // Before each frame; false once a check has failed.
    bool beforeFrame();
    bool finished() const { return _eventsDone >= _options.events && _fingerFrames == 0 && !_inBackground; }
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    long eventsDone() const { return _eventsDone; }
    // "N events, home reached H times, live objects B at first, at most M after".
    std::string summary() const;

private:
    void act();
    void goToTheBackground();
    void tapSomewhere();
    void startDrag();
    void moveFinger();
    void watchHome();
    float randomBetween(float low, float high);
    int randomInt(int low, int high);

    Options _options;
    AppControls& _app;
    std::mt19937 _random;
    long _eventsDone = 0;

    // A finger down: frames until it is lifted, and where it goes.
    int _fingerFrames = 0;
    float _fingerX = 0;
    float _fingerY = 0;
    float _stepX = 0;
    float _stepY = 0;
    bool _inBackground = false;
    int _backgroundFrames = 0;
    int _idleFrames = 0;

    bool _wasHome = false;
    int _settleFrames = 0;
    long _homeArrivals = 0;
    long _baseline = -1;
    long _highest = 0;
    std::string _error;
};
