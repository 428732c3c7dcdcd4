#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RetainPtr.h"

namespace glanport {

// Runs an action on another node than the one it was run on, so that a sequence on one node can drive
// others in step with it. Both the other node and the action are retained while this action lives.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;
    bool init(Node* target, FiniteTimeAction* action);

    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    Node* getForcedTarget() const { return _forcedTarget; }
    FiniteTimeAction* getAction() const { return _action; }

private:
    RetainPtr<Node> _forcedTarget;
    RetainPtr<FiniteTimeAction> _action;
};

}  // namespace glanport
