#pragma once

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
// Like every call action it retains its scene, so a scene that keeps such an action itself (a timeline of
// one of its own layouts) must let go of the action before it can be freed.
class ZelkCommandAction : public glanport::CallFuncO {
public:
    // Parses `text` with `node` as the commands' target; every part that is not a command goes to the
    // scene's log. A text that is no command text yields an action without a set, which logs when it runs.
    static ZelkCommandAction* create(ZelkScene* scene, const std::string& text, glanport::Node* node);
    static ZelkCommandAction* create(ZelkScene* scene, ZelkCommandSet* set);

    virtual bool initWithTarget(ZelkScene* scene, ZelkCommandSet* set);

    ZelkCommandAction* clone() const override;
    void execute() override;

    ZelkScene* getScene() const { return _scene; }
    ZelkCommandSet* getCommandSet() const;

private:
    ZelkScene* _scene = nullptr;  // the same object as the retained selector target
};
