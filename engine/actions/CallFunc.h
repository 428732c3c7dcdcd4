#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"
#include "engine/base/RetainPtr.h"

namespace glanport {

// Calls back when it runs: a member function of a selector target, or a lambda. The selector target is
// retained while the action lives, so the call never reaches a destroyed object.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* selectorTarget, SEL_CallFunc selector);
    static CallFunc* create(std::function<void()> function);
    ~CallFunc() override;
    bool init(Ref* selectorTarget, SEL_CallFunc selector);
    bool init(std::function<void()> function);

    CallFunc* clone() const override;
    void update(float time) override;
    // Makes the call now; also used by code that keeps a call-back action to run it by hand.
    virtual void execute();

    Ref* getSelectorTarget() const { return _selectorTarget; }

protected:
    // Retains the new target and releases the old one.
    void setSelectorTarget(Ref* selectorTarget);
    // Shared by the forms that take a selector: false (logged) without a target or a selector.
    bool initSelector(Ref* selectorTarget, bool hasSelector, const char* kind);

    RetainPtr<Ref> _selectorTarget;

private:
    SEL_CallFunc _selector = nullptr;
    std::function<void()> _function;
};

// The same, handing the node the action runs on to the call.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* selectorTarget, SEL_CallFuncN selector);
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(Ref* selectorTarget, SEL_CallFuncN selector);
    bool init(std::function<void(Node*)> function);

    CallFuncN* clone() const override;
    void execute() override;

private:
    SEL_CallFuncN _selector = nullptr;
    std::function<void(Node*)> _function;
};

// The same, handing a fixed object to the call; the object is retained while the action lives.
class CallFuncO : public CallFunc {
public:
    static CallFuncO* create(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object);
    ~CallFuncO() override;
    bool init(Ref* selectorTarget, SEL_CallFuncO selector, Ref* object);

    CallFuncO* clone() const override;
    void execute() override;

    Ref* getObject() const { return _object; }

private:
    SEL_CallFuncO _selector = nullptr;
    RetainPtr<Ref> _object;
};

}  // namespace glanport
