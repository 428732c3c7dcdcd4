/*
 * Wraps a function in an instant action: the action system calls update, which hands over to
 * execute, which calls the function. Creation refuses an empty function, so execute can call it
 * without a check.
 */
#include "framework/ZelkLambdaAction.h"

#include "base/Log.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RetainPtr.h"

ZelkLambdaAction* ZelkLambdaAction::create(Callable callable) {
    auto* action = new ZelkLambdaAction();
    if (!action->initWithLambda(std::move(callable))) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

glanport::FiniteTimeAction* ZelkLambdaAction::createWithDelay(float seconds, Callable callable) {
    // The action is made first, so an empty function ends here before any delay or sequence is
    // built.
    ZelkLambdaAction* action = create(std::move(callable));
    if (action == nullptr) {
        return nullptr;
    }
    return glanport::Sequence::createWithTwoActions(glanport::DelayTime::create(seconds), action);
}

bool ZelkLambdaAction::initWithLambda(Callable callable) {
    if (!callable) {
        glanport::log(glanport::LogPriority::Error, "ZelkLambdaAction", "a lambda action needs a function");
        return false;
    }
    _callable = std::move(callable);
    return true;
}

void ZelkLambdaAction::execute() {
    // The call may stop this action and drop the last reference to it, together with the callable.
    const glanport::RetainPtr<ZelkLambdaAction> keep(this);
    _callable();
}

ZelkLambdaAction* ZelkLambdaAction::clone() const {
    // The copy gets its own copy of the function object; values captured by copy are separate,
    // while captured pointers and references still lead to the same objects.
    return create(_callable);
}

void ZelkLambdaAction::update(float) {
    execute();
}
