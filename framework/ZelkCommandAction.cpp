#include "framework/ZelkCommandAction.h"
#include "engine/base/RetainPtr.h"

#include "base/Log.h"
#include "framework/ZelkCommandSet.h"
#include "framework/ZelkScene.h"

ZelkCommandAction* ZelkCommandAction::create(ZelkScene* scene, const std::string& text,
                                             glanport::Node* node) {
    ZelkCommandSet* set = nullptr;
    if (scene != nullptr) {
        set = ZelkCommandSet::createFromZelkCommandText(
            text, [scene](const std::string& part) { scene->showLog(part); }, node);
    }
    return create(scene, set);
}

ZelkCommandAction* ZelkCommandAction::create(ZelkScene* scene, ZelkCommandSet* set) {
    auto* action = new ZelkCommandAction();
    if (!action->initWithTarget(scene, set)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

ZelkCommandAction* ZelkCommandAction::createForKeyframe(ZelkScene* scene, const std::string& text,
                                                        glanport::Node* node) {
    ZelkCommandAction* action = create(scene, text, node);
    if (action != nullptr) {
        action->holdSceneWeakly();
    }
    return action;
}

bool ZelkCommandAction::initWithTarget(ZelkScene* scene, ZelkCommandSet* set) {
    _scene = scene;
    return CallFuncO::init(scene, callfuncO_selector(ZelkScene::onCallBackRunZelkCommand), set);
}

void ZelkCommandAction::holdSceneWeakly() {
    if (_holdsSceneWeakly || _scene == nullptr) {
        return;
    }
    _sceneLife = _scene->getLifeToken();
    _holdsSceneWeakly = true;
    setSelectorTarget(nullptr);
}

ZelkScene* ZelkCommandAction::getScene() const {
    return _holdsSceneWeakly && _sceneLife.expired() ? nullptr : _scene;
}

ZelkCommandAction* ZelkCommandAction::clone() const {
    ZelkScene* scene = getScene();
    if (scene == nullptr && _holdsSceneWeakly) {
        // Timelines copy their callback actions each time they play; the copy of one whose scene is gone
        // must still be an action, one that does nothing.
        auto* orphan = new ZelkCommandAction();
        orphan->_holdsSceneWeakly = true;
        orphan->autorelease();
        return orphan;
    }
    ZelkCommandAction* copy = create(scene, getCommandSet());
    if (copy != nullptr && _holdsSceneWeakly) {
        copy->holdSceneWeakly();
    }
    return copy;
}

ZelkCommandSet* ZelkCommandAction::getCommandSet() const {
    return static_cast<ZelkCommandSet*>(getObject());
}

void ZelkCommandAction::execute() {
    ZelkScene* scene = getScene();
    if (scene == nullptr) {
        if (_holdsSceneWeakly) {
            glanport::log(glanport::LogPriority::Warn, "ZelkCommandAction",
                          "callback keyframe skipped: the scene it was read for is gone");
        }
        return;
    }
    // Running the commands may remove the node this action runs on, and with it the last reference to the
    // action, or take a popup off its host and with it the last reference to the scene; both must outlive
    // the call.
    const glanport::RetainPtr<ZelkCommandAction> keepAction(this);
    const glanport::RetainPtr<ZelkScene> keepScene(scene);
    scene->onCallBackRunZelkCommand(getObject());
}
