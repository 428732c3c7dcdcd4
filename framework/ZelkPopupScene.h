#pragma once

#include <functional>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/base/RetainPtr.h"
#include "framework/ZelkScene.h"
#include "framework/ZelkSwitchedOff.h"

namespace glanport {
class CallFunc;
}

// A modal popup: a command scene added as a child of a node of the running scene (not pushed on the
// director's stack). While it is on screen it switches off touch and key-pad handling of everything else
// under that node, and switches back on exactly what it switched off when it leaves.
class ZelkPopupScene : public ZelkScene {
public:
    using Completion = std::function<void()>;

    static ZelkPopupScene* create();
    static ZelkPopupScene* create(bool disableTouches, bool disableKeypad);
    ~ZelkPopupScene() override;

    bool init() override;
    virtual bool initWithConfig(bool disableTouches, bool disableKeypad);

    // A null host means the running scene. The app shows its popups at z-order 500.
    virtual void showPopup(glanport::Node* host, int zOrder);
    // The action (retained, may be null) runs when the popup closes, before the callable.
    virtual void showPopupWithCallback(glanport::CallFunc* action, glanport::Node* host, int zOrder);
    virtual void showPopupWithCallbackLambda(Completion callable, glanport::Node* host, int zOrder);
    // Runs the completion action, then the callable, and takes the popup off its parent at the next
    // action step.
    virtual void closePopup();

    // Back closes the popup instead of leaving the scene.
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;

    glanport::Node* getHostNode() const { return _hostNode; }
    const ZelkSwitchedOffList<glanport::TouchEnable>& getDisabledTouchables() const {
        return _disabledTouchables;
    }
    const ZelkSwitchedOffList<glanport::KeypadEnable>& getDisabledKeypadables() const {
        return _disabledKeypadables;
    }

    // Switches back on and releases everything the popup switched off.
    void releaseBackupTouchableAndKeypadable();

private:
    void setCompletionAction(glanport::CallFunc* action);
    // The open popup in `node`'s tree, other than this one, that lists this one as switched off.
    ZelkPopupScene* popupThatSwitchedOff(glanport::Node* node) const;
    bool hasSwitchedOff(const ZelkPopupScene* popup) const;
    // Moves what `leaving` switched off into this popup's lists, to be switched on when this one leaves.
    void takeOverSwitchedOff(ZelkPopupScene& leaving);
    static glanport::Node* rootOf(glanport::Node* node);

    glanport::Node* _hostNode = nullptr;
    bool _disableTouches = true;
    bool _disableKeypad = true;
    ZelkSwitchedOffList<glanport::TouchEnable> _disabledTouchables;
    ZelkSwitchedOffList<glanport::KeypadEnable> _disabledKeypadables;
    glanport::RetainPtr<glanport::CallFunc> _completionAction;
    Completion _completionCallable;
};
