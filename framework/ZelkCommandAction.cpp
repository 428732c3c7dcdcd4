#include "framework/ZelkCommandAction.h"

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

bool ZelkCommandAction::initWithTarget(ZelkScene* scene, ZelkCommandSet* set) {
    _scene = scene;
    return CallFuncO::init(scene, callfuncO_selector(ZelkScene::onCallBackRunZelkCommand), set);
}

ZelkCommandAction* ZelkCommandAction::clone() const {
    return create(_scene, getCommandSet());
}

ZelkCommandSet* ZelkCommandAction::getCommandSet() const {
    return static_cast<ZelkCommandSet*>(getObject());
}

void ZelkCommandAction::execute() {
    if (_scene == nullptr) {
        return;
    }
    // Running the commands may remove the node this action runs on, and with it the last reference to the
    // action; the set and the scene must outlive the call.
    retain();
    _scene->onCallBackRunZelkCommand(getObject());
    release();
}
