#include "framework/ZelkScene.h"

#include <cmath>

#include "Classes/strutil.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkCommand.h"
#include "framework/ZelkCommandAction.h"
#include "framework/ZelkCommandSet.h"
#include "framework/ZelkUtil.h"

using glanport::Director;
using glanport::Node;
using glanport::Size;
using glanport::Touch;
using glanport::Vec2;

namespace {

// Layouts are designed for a stage 768 points high; the long side is 1366 (16:9) or 1024 (4:3).
constexpr float kStageShortSide = 768.0f;
constexpr float kStageLongSideWide = 1366.0f;
constexpr float kStageLongSideNarrow = 1024.0f;

constexpr int kLayoutLandscapeWide = 1;
constexpr int kLayoutLandscapeNarrow = 2;
constexpr int kLayoutPortraitWide = 3;
constexpr int kLayoutPortraitNarrow = 4;

constexpr float kPointsPerInch = 72.0f;

const char* const kPlayWithoutParams = "error: play has no params. ex) play(tag,[timeline name]) ";
const char* const kNullCommandSet = "!!! runZelkCommandSet : pCmdSet is null!!";
const char* const kUnknownCommand = "Unknown command : ";

Size designSize() {
    glanport::GLView* view = Director::getInstance()->getOpenGLView();
    return view != nullptr ? view->getDesignResolutionSize() : Director::getInstance()->getWinSize();
}

float distance(const Vec2& a, const Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

ZelkScene* ZelkScene::create() {
    return glanport::createInitialized<ZelkScene>();
}

ZelkScene::~ZelkScene() {
    forgetAllTouches();
}

bool ZelkScene::init() {
    return Scene::init();
}

// --- layouts ----------------------------------------------------------------------------------------------

Size ZelkScene::getLayoutReadingSize() const {
    switch (_layoutKind) {
        case kLayoutLandscapeWide:
            return Size(kStageLongSideWide, kStageShortSide);
        case kLayoutLandscapeNarrow:
            return Size(kStageLongSideNarrow, kStageShortSide);
        case kLayoutPortraitWide:
            return Size(kStageShortSide, kStageLongSideWide);
        case kLayoutPortraitNarrow:
            return Size(kStageShortSide, kStageLongSideNarrow);
        default:
            return getContentSize();
    }
}

void ZelkScene::placeLayoutRoot(Node* root) const {
    if (root == nullptr) {
        return;
    }
    root->setAnchorPoint(Vec2::zero());
    const Size design = designSize();
    const Size& rootSize = root->getContentSize();
    switch (_layoutKind) {
        case kLayoutLandscapeWide:
            root->setPosition((design.width - rootSize.width) * 0.5f, root->getPosition().y);
            break;
        case kLayoutLandscapeNarrow: {
            const float scale = design.width / kStageLongSideNarrow;
            root->setScale(scale);
            root->setPosition(root->getPosition().x, (kStageShortSide - kStageShortSide * scale) * 0.5f);
            break;
        }
        case kLayoutPortraitWide:
            root->setPosition(root->getPosition().x, (design.height - rootSize.height) * 0.5f);
            break;
        case kLayoutPortraitNarrow: {
            const float scale = design.height / kStageLongSideNarrow;
            root->setScale(scale);
            root->setPosition((kStageShortSide - kStageShortSide * scale) * 0.5f, root->getPosition().y);
            break;
        }
        default:
            break;
    }
}

// --- reader callbacks -------------------------------------------------------------------------------------

bool ZelkScene::onAssignMember(glanport::Ref*, const std::string& memberName, Node* node) {
    ZelkCommandSet* set = ZelkCommandSet::createFromZelkCommandText(
        memberName, [this](const std::string& part) { showLog(part); }, node);
    if (set == nullptr) {
        return false;
    }
    runZelkCommandSet(set);
    return true;
}

glanport::Action* ZelkScene::onResolveCallbackKeyframe(glanport::Ref* target,
                                                       const std::string& callbackName) {
    return ZelkCommandAction::create(this, callbackName, dynamic_cast<Node*>(target));
}

glanport::SEL_MenuHandler ZelkScene::onResolveMenuItemSelector(glanport::Ref*, const std::string&) {
    return nullptr;
}

glanport::SEL_MenuHandler ZelkScene::onResolveControlSelector(glanport::Ref*, const std::string&) {
    return nullptr;
}

// --- commands ---------------------------------------------------------------------------------------------

void ZelkScene::runZelkCommandSet(ZelkCommandSet* set) {
    if (set == nullptr) {
        showLog(kNullCommandSet);
        return;
    }
    // A command may drop the last other reference to the set (a removeself of the node whose action holds
    // it); the copy of the list keeps every command alive for the loop.
    const glanport::RefVector<ZelkCommand*> commands = set->getCommands();
    for (ZelkCommand* command : commands) {
        runZelkCommand(command);
    }
}

void ZelkScene::runZelkCommand(ZelkCommand* command) {
    if (command == nullptr) {
        return;
    }
    using Verb = void (ZelkScene::*)(ZelkCommand*);
    static const std::pair<const char*, Verb> kVerbs[] = {
        {"onClick", &ZelkScene::_zelkcmd_onclick},         {"onFling", &ZelkScene::_zelkcmd_onfling},
        {"onTouchDown", &ZelkScene::_zelkcmd_ontouchdown}, {"tag", &ZelkScene::_zelkcmd_tag},
        {"motion", &ZelkScene::_zelkcmd_motion},           {"play", &ZelkScene::_zelkcmd_play},
        {"removeself", &ZelkScene::_zelkcmd_removeself},
    };
    for (const auto& [name, verb] : kVerbs) {
        if (strutil::equalsIgnoreCase(command->getName(), name)) {
            (this->*verb)(command);
            return;
        }
    }
    showLog(kUnknownCommand + command->getName());
}

void ZelkScene::onCallBackRunZelkCommand(glanport::Ref* object) {
    runZelkCommandSet(dynamic_cast<ZelkCommandSet*>(object));
}

void ZelkScene::registerTouchableNode(Node* node) {
    if (node != nullptr) {
        node->addTagStr(kTagTouchable);
    }
}

void ZelkScene::registerClickEvent(Node* node, const std::string& name) {
    registerEvent(node, "onClick", name);
}

void ZelkScene::registerTouchDownEvent(Node* node, const std::string& name) {
    registerEvent(node, "onTouchDown", name);
}

void ZelkScene::registerFlingEvent(Node* node, const std::string& name) {
    registerEvent(node, "onFling", name);
}

void ZelkScene::registerEvent(Node* node, const char* verb, const std::string& name) {
    const std::string text = std::string("@") + verb + "(" + name + ")";
    runZelkCommandSet(ZelkCommandSet::createFromZelkCommandText(
        text, [this](const std::string& part) { showLog(part); }, node));
}

void ZelkScene::showLog(const std::string&) {}

void ZelkScene::_zelkcmd_tag(ZelkCommand* command) {
    Node* node = command->getNode();
    if (node == nullptr || node == this) {
        return;
    }
    for (const std::string& tag : command->getParams()) {
        node->addTagStr(tag);
    }
}

void ZelkScene::_zelkcmd_onclick(ZelkCommand* command) {
    attachEventCommand(command, kUserObjectOnClick);
}

void ZelkScene::_zelkcmd_onfling(ZelkCommand* command) {
    attachEventCommand(command, kUserObjectOnFling);
}

void ZelkScene::_zelkcmd_ontouchdown(ZelkCommand* command) {
    attachEventCommand(command, kUserObjectOnTouchDown);
}

void ZelkScene::attachEventCommand(ZelkCommand* command, const char* userObjectName) {
    Node* node = command->getNode();
    if (node == nullptr) {
        return;
    }
    registerTouchableNode(node);
    node->setUserObject(userObjectName, command);
}

void ZelkScene::_zelkcmd_play(ZelkCommand* command) {
    if (command->getParams().empty()) {
        showLog(kPlayWithoutParams);
        return;
    }
    showLog("play(" + command->getParam(0) + "): timelines need the layout reader, which is not built in");
}

void ZelkScene::_zelkcmd_motion(ZelkCommand* command) {
    showLog("motion(" + command->getParam(0) +
            "): motion layouts need the layout reader, which is not built in");
}

void ZelkScene::_zelkcmd_removeself(ZelkCommand* command) {
    Node* node = command->getNode();
    if (node == nullptr) {
        return;
    }
    node->removeFromParentAndCleanup(true);
}

ZelkCommand* ZelkScene::commandOf(Node* node, const char* userObjectName) {
    return node != nullptr ? dynamic_cast<ZelkCommand*>(node->getUserObject(userObjectName)) : nullptr;
}

// --- input switches ---------------------------------------------------------------------------------------

void ZelkScene::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    if (!enabled) {
        _trackedTouchId = -1;
    }
    if (!_entered) {
        return;
    }
    if (enabled) {
        registerTouch();
    } else {
        unregisterTouch();
    }
}

void ZelkScene::setKeypadEnabled(bool enabled) {
    _keypadEnabled = enabled;
    if (!_entered) {
        return;
    }
    if (enabled) {
        registerKeypad();
    } else {
        unregisterKeypad();
    }
}

void ZelkScene::keyBackClicked() {
    if (_keypadEnabled) {
        Director::getInstance()->popScene();
    }
}

void ZelkScene::registerTouch() {
    glanport::TouchDispatcher* dispatcher = Director::getInstance()->getTouchDispatcher();
    if (!dispatcher->isDelegateRegistered(this)) {
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

void ZelkScene::unregisterTouch() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    // An unregistered delegate hears nothing more of the fingers it holds.
    forgetAllTouches();
}

void ZelkScene::registerKeypad() {
    glanport::KeypadDispatcher* dispatcher = Director::getInstance()->getKeypadDispatcher();
    if (!dispatcher->isDelegateRegistered(this)) {
        dispatcher->addDelegate(this);
    }
}

void ZelkScene::unregisterKeypad() {
    Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
}

// --- lifecycle --------------------------------------------------------------------------------------------

void ZelkScene::onEnter() {
    Scene::onEnter();
}

void ZelkScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    _entered = true;
    if (_touchEnabled) {
        registerTouch();
    }
    if (_keypadEnabled) {
        registerKeypad();
    }
}

void ZelkScene::onExitTransitionDidStart() {
    _entered = false;
    unregisterTouch();
    unregisterKeypad();
    Scene::onExitTransitionDidStart();
}

void ZelkScene::onExit() {
    Scene::onExit();
}

// --- touches ----------------------------------------------------------------------------------------------

Node* ZelkScene::findTouchableTopObject(Node* node, const Vec2& localPoint, Node* candidate) {
    if (node == nullptr || !node->isVisible()) {
        return nullptr;
    }
    if (node->hasTagStr(kTagTouchable)) {
        candidate = node;
    }
    // The drawing order decides what lies on top, so the children must be in it.
    node->sortAllChildren();
    const glanport::RefVector<Node*> children = node->getChildren();
    for (auto it = children.raw().rbegin(); it != children.raw().rend(); ++it) {
        Node* child = *it;
        if (Node* found =
                findTouchableTopObject(child, child->parentToNodeTransform().apply(localPoint), candidate)) {
            return found;
        }
    }
    if (candidate != nullptr && ZelkUtil::isPositionInsideNode(node, localPoint)) {
        return node->checkClipped(localPoint) ? nullptr : candidate;
    }
    return nullptr;
}

float ZelkScene::getClickSlopInPixels() {
    return static_cast<float>(glanport::Device::getDPI()) / kPointsPerInch * kClickSlopPoints;
}

bool ZelkScene::isIgnoredFinger(const Touch* touch) const {
    return !_multiTouchEnabled && touch->getID() != _trackedTouchId;
}

Node* ZelkScene::nodeForTouch(Touch* touch) const {
    auto it = _touchMap.find(touch);
    return it != _touchMap.end() ? it->second : nullptr;
}

void ZelkScene::rememberTouch(Touch* touch, Node* node) {
    node->retain();
    auto [it, inserted] = _touchMap.emplace(touch, node);
    if (!inserted) {
        it->second->release();
        it->second = node;
    }
}

void ZelkScene::forgetTouch(Touch* touch) {
    auto it = _touchMap.find(touch);
    if (it == _touchMap.end()) {
        return;
    }
    Node* node = it->second;
    _touchMap.erase(it);
    node->release();
}

void ZelkScene::forgetAllTouches() {
    std::map<Touch*, Node*> taken;
    taken.swap(_touchMap);
    for (auto& entry : taken) {
        entry.second->release();
    }
    _trackedTouchId = -1;
}

bool ZelkScene::ccTouchBegan(Touch* touch, glanport::Event*) {
    if (!_touchEnabled || (!_multiTouchEnabled && _trackedTouchId != -1)) {
        return false;
    }
    Node* node = findTouchableTopObject(this, convertTouchToNodeSpace(touch), nullptr);
    if (node == nullptr) {
        return false;
    }
    rememberTouch(touch, node);
    // A hook that opens a popup switches this scene off, which forgets the touch and its node.
    node->retain();
    onTouchEvent(node, touch, kTouchBegan);
    if (ZelkCommand* command = commandOf(node, kUserObjectOnTouchDown)) {
        onTouchDownEvent(node, command, touch);
    }
    node->release();
    if (_touchEnabled) {
        _trackedTouchId = touch->getID();
    }
    return true;
}

void ZelkScene::ccTouchMoved(Touch* touch, glanport::Event*) {
    if (!_touchEnabled || isIgnoredFinger(touch)) {
        return;
    }
    if (Node* node = nodeForTouch(touch)) {
        onTouchEvent(node, touch, kTouchMoved);
    }
}

void ZelkScene::ccTouchEnded(Touch* touch, glanport::Event* event) {
    if (isIgnoredFinger(touch)) {
        return;
    }
    Node* node = nodeForTouch(touch);
    if (node == nullptr) {
        _trackedTouchId = -1;
        return;
    }
    if (!_touchEnabled) {
        ccTouchCancelled(touch, event);
        return;
    }
    // The hooks may take the node out of the tree or forget the touch; it must stay valid until the end.
    node->retain();
    onTouchEvent(node, touch, kTouchEnded);
    const bool stillOnNode = findTouchableTopObject(node, node->convertTouchToNodeSpace(touch), node) == node;
    const bool withinSlop =
        distance(touch->getStartLocationInView(), touch->getLocationInView()) < getClickSlopInPixels();
    ZelkCommand* click = commandOf(node, kUserObjectOnClick);
    if (stillOnNode && withinSlop && click != nullptr) {
        onClickEvent(node, click, touch);
    }
    if (ZelkCommand* fling = commandOf(node, kUserObjectOnFling)) {
        onFlingEvent(node, fling, touch);
    }
    forgetTouch(touch);
    _trackedTouchId = -1;
    node->release();
}

void ZelkScene::ccTouchCancelled(Touch* touch, glanport::Event*) {
    if (isIgnoredFinger(touch)) {
        return;
    }
    if (Node* node = nodeForTouch(touch)) {
        node->retain();
        onTouchEvent(node, touch, kTouchCancelled);
        forgetTouch(touch);
        node->release();
    }
    _trackedTouchId = -1;
}

void ZelkScene::onTouchEvent(Node*, Touch*, int) {}

void ZelkScene::onTouchDownEvent(Node*, ZelkCommand*, Touch*) {}

void ZelkScene::onClickEvent(Node*, ZelkCommand*, Touch*) {}

void ZelkScene::onFlingEvent(Node*, ZelkCommand*, Touch*) {}
