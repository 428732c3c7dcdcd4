#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RetainPtr.h"

namespace glanport {

// Runs an action again and again until it is removed. A frame longer than one repetition finishes each
// repetition it spans in turn and carries the rest of the time into the next; an inner action that
// takes no time runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;
    bool init(FiniteTimeAction* action);

    RepeatForever* clone() const override;
    // Repeats the reversed action; null when it cannot be reversed.
    RepeatForever* reverse() const;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    // Ends the running repetition and starts the next; false when that stopped this action.
    bool finishRepetition(unsigned int run);

    RetainPtr<FiniteTimeAction> _inner;
    double _elapsed = 0.0;  // within the running repetition
};

}  // namespace glanport
