#pragma once

#include <random>
#include <set>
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
    // Until the home screen is first reached, only one Back in this many is sent (the others become taps):
    // Back in the first screens ends the app, and each new start replays them from the beginning.
    static constexpr int kBackRarerBeforeHome = 10;

    Monkey(Options options, AppControls& app)
        : _options(std::move(options)), _app(app), _random(_options.seed) {}

    // Before each frame; false once a check has failed.
    bool beforeFrame();
    bool finished() const { return _eventsDone >= _options.events && _fingerFrames == 0 && !_inBackground; }
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    long eventsDone() const { return _eventsDone; }
    // "N events, home screen counted H times, live objects B the first time, at most M after; screens: A B".
    std::string summary() const;
    // The app's scenes and popups shown so far (engine classes left out), by class name.
    const std::set<std::string>& screensShown() const { return _screens; }

private:
    void act();
    void sendBack();
    void goToTheBackground();
    void tapSomewhere();
    void startDrag();
    void moveFinger();
    void watchHome();
    void noteScreens(const std::vector<std::string>& classes);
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

    bool _homeSeen = false;
    bool _wasHome = false;
    int _settleFrames = 0;
    long _homeArrivals = 0;
    long _baseline = -1;
    long _highest = 0;
    std::set<std::string> _screens;
    std::vector<std::string> _lastShown;
    std::string _error;
};
