#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefVector.h"

namespace glanport {

// Runs actions side by side, all starting together; it lasts as long as the longest. Each action is run
// to its end and stopped at its own end, the shorter ones while the longer go on.
class Spawn : public ActionInterval {
public:
    // Spawn::create(a, b, nullptr); the trailing nullptr is optional, other nulls are logged and skipped.
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    // Null (logged) when no action is given.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    // Null when one of the actions cannot be reversed.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

    const RefVector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    RefVector<FiniteTimeAction*> _actions;
    std::vector<bool> _finished;
};

}  // namespace glanport
