#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/RetainPtr.h"

namespace glanport {

// Runs an action a number of times in a row. A frame that spans several repetitions finishes each of
// them in turn, so instant actions inside run exactly once per repetition.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    bool init(FiniteTimeAction* action, unsigned int times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned int getTimes() const { return _times; }

private:
    RetainPtr<FiniteTimeAction> _inner;
    unsigned int _times = 0;
    unsigned int _completed = 0;
    bool _innerStarted = false;
};

}  // namespace glanport
