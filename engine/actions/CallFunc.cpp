#include "engine/actions/CallFunc.h"

#include "base/Log.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

namespace {

// Spelled out as a plain function: GCC's undefined-behaviour sanitizer checks a stray temporary when the
// member-function call is written inline on members, and reports a false type mismatch.
template <class Selector, class... Args>
void invokeSelector(Ref* target, Selector selector, Args... args) {
    (target->*selector)(args...);
}

}  // namespace

CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector) {
    return createInitialized<CallFunc>(selectorTarget, selector);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return createInitialized<CallFunc>(std::move(function));
}

CallFunc::~CallFunc() {
    setSelectorTarget(nullptr);
}

bool CallFunc::initSelector(Ref* selectorTarget, bool hasSelector, const char* kind) {
    if (!selectorTarget || !hasSelector) {
        log(LogPriority::Error, "Action", "%s needs a selector target and a selector", kind);
        return false;
    }
    setSelectorTarget(selectorTarget);
    return true;
}

bool CallFunc::init(Ref* selectorTarget, SEL_CallFunc selector) {
    _selector = selector;
    return initSelector(selectorTarget, selector != nullptr, "CallFunc");
}

bool CallFunc::init(std::function<void()> function) {
    if (!function) {
        log(LogPriority::Error, "Action", "CallFunc needs a function");
        return false;
    }
    _function = std::move(function);
    return true;
}

void CallFunc::setSelectorTarget(Ref* selectorTarget) {
    _selectorTarget.reset(selectorTarget);
}

CallFunc* CallFunc::clone() const {
    return _function ? create(_function) : create(_selectorTarget, _selector);
}

void CallFunc::update(float) {
    execute();
}

void CallFunc::execute() {
    // The call may remove the action from its node, which may drop the last reference to it.
    const RetainPtr<Ref> keepAlive(this);
    if (_function) {
        _function();
    } else if (_selectorTarget && _selector) {
        invokeSelector(_selectorTarget, _selector);
    }
}

CallFuncN* CallFuncN::create(Ref* selectorTarget, SEL_CallFuncN selector) {
    return createInitialized<CallFuncN>(selectorTarget, selector);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createInitialized<CallFuncN>(std::move(function));
}

bool CallFuncN::init(Ref* selectorTarget, SEL_CallFuncN selector) {
    _selector = selector;
    return initSelector(selectorTarget, selector != nullptr, "CallFuncN");
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    if (!function) {
        log(LogPriority::Error, "Action", "CallFuncN needs a function");
        return false;
    }
    _function = std::move(function);
    return true;
}

CallFuncN* CallFuncN::clone() const {
    return _function ? create(_function) : create(_selectorTarget, _selector);
}

void CallFuncN::execute() {
    // The call may remove the action from its node, which may drop the last reference to it.
    const RetainPtr<Ref> keepAlive(this);
    if (_function) {
        _function(_target);
    } else if (_selectorTarget && _selector) {
        invokeSelector(_selectorTarget, _selector, _target);
    }
}

CallFuncO* CallFuncO::create(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object) {
    return createInitialized<CallFuncO>(selectorTarget, selector, object);
}

CallFuncO::~CallFuncO() {}

bool CallFuncO::init(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object) {
    _selector = selector;
    if (object) {
        _object.reset(object);
    }
    return initSelector(selectorTarget, selector != nullptr, "CallFuncO");
}

CallFuncO* CallFuncO::clone() const {
    return create(_selectorTarget, _selector, _object);
}

void CallFuncO::execute() {
    // The call may remove the action from its node, which may drop the last reference to it.
    const RetainPtr<Ref> keepAlive(this);
    if (_selectorTarget && _selector) {
        invokeSelector(_selectorTarget, _selector, _object);
    }
}

}  // namespace glanport
