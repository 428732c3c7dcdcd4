#pragma once

#include "engine/base/RetainPtr.h"
#include "engine/scene/Scene.h"

namespace glanport {

// A scene that shows the change from the scene that was running (outgoing) to a new one (incoming).
// The director runs it like any scene; while it runs, touches are not dispatched.
//
// Order of the two scenes' steps: on entering, the outgoing scene starts its exit and the incoming scene
// enters; finish() hands over to the incoming scene, which runs from the next frame on, and at that
// change the outgoing scene exits and the incoming scene's entrance completes. The outgoing scene is
// cleaned up with the transition when the change that started the transition dropped it (a replace),
// and kept for later when it stays in the scene stack (a push).
//
// This base cuts over after the duration. Subclasses animate the scenes in onTransitionStart() and call
// finish() when done; they draw by visiting the scenes in draw().
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* incoming);
    // Fails for a null incoming scene and for one that is already running.
    virtual bool initWithDuration(float duration, Scene* incoming);

    Scene* getInScene() const { return _inScene; }
    // Known once the director has started the transition; null when nothing ran before it.
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }

    // Shows the incoming scene as it is meant to stand and asks the director to run it. Only the first
    // call while the transition runs counts.
    void finish();
    void hideOutShowIn();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    TransitionScene() = default;
    ~TransitionScene() override;

    // Called at the end of entering, both scenes in place.
    virtual void onTransitionStart();
    // Which scene is drawn last.
    virtual bool isInSceneOnTop() const { return true; }
    // Lets the outgoing scene go before the transition ends, for transitions that have taken a picture
    // of it: it exits now and, when the director dropped it, is cleaned up and released.
    void exitOutScene();

private:
    friend class Director;
    // The director hands over the scene it is taking away, with whether it dropped it.
    void setOutScene(Scene* outgoing, bool cleanUpWhenDone);
    bool isHandedOver() const;

    RetainPtr<Scene> _inScene;
    RetainPtr<Scene> _outScene;
    float _duration = 0.0f;
    bool _cleanUpOutScene = false;
    bool _finished = false;
};

}  // namespace glanport
