#pragma once

#include <functional>
#include <vector>

#include "engine/base/RefVector.h"
#include "engine/base/RetainPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Scene.h"

namespace glanport {

class ActionManager;
class GLView;
class KeypadDispatcher;
class Renderer;
class Scheduler;
class TouchDispatcher;

// Runs the scenes and the frame. One instance for the process, created on first use.
//
// Scene changes asked for during a frame (run, replace, push, pop) take effect in the next mainLoop(),
// after that frame's actions and updates, so that a scene is never torn down while one of its own
// handlers is still on the stack. Several requests within one frame resolve to one change: the scene on
// top of the stack when the frame reaches the switch. A scene that leaves the stack is exited, cleaned
// up (its actions and schedules stopped) and released; a scene that is pushed over stays in the stack,
// exited but not cleaned up, and enters again when it is popped back.
//
// One frame (mainLoop):
//   1. drain the host queue (callbacks the host posted to the engine thread);
//   2. step the actions, then the scheduler, both by the same time-scaled dt, so that an update() sees
//      the state this frame's actions left;
//   3. apply the pending scene change;
//   4. draw through the draw hook;
//   5. drain the autorelease pool.
// While the animation is stopped (the app is in the background) only steps 1 and 5 run, plus a
// requested end: host callbacks still arrive and their temporaries are freed, but no time passes and
// nothing is drawn. getTotalFrames() counts the frames that ran in full.
class Director {
public:
    static constexpr double kDefaultAnimationInterval = 1.0 / 60.0;

    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    TouchDispatcher* getTouchDispatcher() const { return _touchDispatcher; }
    KeypadDispatcher* getKeypadDispatcher() const { return _keypadDispatcher; }

    // Retained.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _openGLView; }
    // Retained; what sprites and labels load their textures through. Null until a GL context exists.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return _renderer; }

    // The design size; zero without a GL view.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Seconds between frames, read by the loop that calls mainLoop(); 1/60 unless changed.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }

    // Texture pixels per design point.
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return _contentScaleFactor; }

    // The scene the director shows now; a requested change shows only from the next frame on.
    Scene* getRunningScene() const { return _runningScene; }
    size_t getSceneStackSize() const { return _scenesStack.size(); }
    bool isInSceneStack(Scene* scene) const { return scene && _scenesStack.contains(scene); }
    // Whether the latest scene change cleaned up the scene it took away; a transition asks it to treat
    // its outgoing scene the same way.
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Popping the last scene ends the director.
    void popScene();
    void popToRootScene();

    void startAnimation() { _animating = true; }
    void stopAnimation() { _animating = false; }
    bool isAnimating() const { return _animating; }

    // Called at the start of every frame, stopped or not.
    void setHostQueueDrainer(std::function<void()> drainer) { _hostQueueDrainer = std::move(drainer); }
    // Draws the running scene; nothing is drawn without one.
    void setDrawHook(std::function<void()> draw) { _drawHook = std::move(draw); }
    // Called once the director has ended, so the host can close the app.
    void setEndHook(std::function<void()> onEnd) { _endHook = std::move(onEnd); }

    void mainLoop(float dt);
    unsigned int getTotalFrames() const { return _totalFrames; }

    // Caches register how to drop what they can rebuild; purgeCachedData() calls them in that order.
    void addPurgeCachedDataCallback(std::function<void()> purge);
    void purgeCachedData();

    // Ends at the next frame: every scene exits, is cleaned up and released, and the animation stops.
    void end();
    // Ends at once and starts over: fresh scheduler, action manager and dispatchers, no GL view, default
    // settings, no hooks or purge callbacks, frame count zero. Meant for tests, between frames.
    void reset();

private:
    Director();
    void createSubsystems();
    void releaseSubsystems();

    bool acceptsNewScene(Scene* scene, const char* operation) const;
    void dropFromStack(size_t index);
    // Drops scenes from the top until `keep` remain.
    void dropScenesAbove(size_t keep);
    void applyPendingSceneChange();
    void switchTo(Scene* incoming);
    void purgeScenes();
    void drawScene();

    RetainPtr<Scheduler> _scheduler;
    RetainPtr<ActionManager> _actionManager;
    RetainPtr<TouchDispatcher> _touchDispatcher;
    RetainPtr<KeypadDispatcher> _keypadDispatcher;
    RetainPtr<GLView> _openGLView;
    RetainPtr<Renderer> _renderer;

    // The top is the scene that runs, or that runs from the next frame on.
    RefVector<Scene*> _scenesStack;
    RetainPtr<Scene> _runningScene;
    bool _sendCleanupToScene = false;
    bool _endRequested = false;

    double _animationInterval = kDefaultAnimationInterval;
    float _contentScaleFactor = 1.0f;
    bool _animating = false;
    unsigned int _totalFrames = 0;

    std::function<void()> _hostQueueDrainer;
    std::function<void()> _drawHook;
    std::function<void()> _endHook;
    std::vector<std::function<void()>> _purgeCallbacks;
};

}  // namespace glanport
