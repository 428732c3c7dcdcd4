#pragma once

#include <memory>
#include <string>

#include "engine/actions/CallFunc.h"

namespace glanport {
class Node;
}

class ZelkCommandSet;
class ZelkScene;

// Carries a command set into the engine's action system: when the action runs, the scene runs the set's
// commands. Layout timelines use it for callback keyframes named with a command text.
//
// Like every call action it retains its scene. A callback keyframe's action cannot: it lives in a timeline
// of a layout the scene holds (scene -> layout root -> animation manager -> timeline -> action), and holding
// the scene from there would keep both alive for ever. Those actions hold the scene weakly instead and do
// nothing once it is gone.
class ZelkCommandAction : public glanport::CallFuncO {
public:
    // Parses `text` with `node` as the commands' target; every part that is not a command goes to the
    // scene's log. A text that is no command text yields an action without a set, which logs when it runs.
    static ZelkCommandAction* create(ZelkScene* scene, const std::string& text, glanport::Node* node);
    static ZelkCommandAction* create(ZelkScene* scene, ZelkCommandSet* set);
    // The same for a callback keyframe of a layout read for `scene`: the scene is not retained.
    static ZelkCommandAction* createForKeyframe(ZelkScene* scene, const std::string& text,
                                                glanport::Node* node);

    virtual bool initWithTarget(ZelkScene* scene, ZelkCommandSet* set);

    ZelkCommandAction* clone() const override;
    void execute() override;

    // Null once a weakly held scene is gone.
    ZelkScene* getScene() const;
    ZelkCommandSet* getCommandSet() const;
    bool holdsSceneWeakly() const { return _holdsSceneWeakly; }

private:
    // Drops the reference the call action took on the scene and watches the scene's life instead.
    void holdSceneWeakly();

    // Retained as the selector target, unless held weakly.
    ZelkScene* _scene = nullptr;
    bool _holdsSceneWeakly = false;
    std::weak_ptr<const void> _sceneLife;
};
