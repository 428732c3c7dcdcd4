#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefVector.h"

namespace glanport {

// Runs actions one after another. Each starts when its predecessor ends. When one frame passes the start
// of several actions, every one of them is started, run to its end (update(1)) and stopped in order
// within that frame, so instant actions never get skipped or run twice, and the last step of the sequence
// leaves every action at its end value.
//
// Time only runs forward through a sequence: an ease that swings back does not restart finished actions.
class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c, nullptr); the trailing nullptr is optional. A null that is not last is
    // logged and skipped (usually an action whose create() failed).
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // Null (logged) when no action is given.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The reversed actions in reverse order; null when one of them cannot be reversed.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    const RefVector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    RefVector<FiniteTimeAction*> _actions;
    std::vector<double> _starts;
    size_t _next = 0;  // the first action not finished yet
    bool _nextStarted = false;
};

}  // namespace glanport
