/*
 * Runs a scene whose layout files carry their own behaviour: while a layout is read, its member
 * names become command sets, and runZelkCommand sends each command to the method for its verb.
 * Event verbs only store the command on the node and tag the node touchable. Later a finger going
 * down is matched to the topmost such node, which stays retained in a touch map until the finger
 * ends, and the stored command goes to the hooks. The stored layout kind decides both reading size
 * and placement, so it must be set before a layout is loaded. Dispatcher registration follows the
 * scene's enter and exit transitions.
 */
#include "framework/ZelkScene.h"

#include <cmath>
#include <vector>

#include "base/strutil.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/SubLayoutNode.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkCommand.h"
#include "framework/ZelkCommandAction.h"
#include "framework/ZelkCommandSet.h"
#include "framework/ZelkString.h"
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

constexpr float kPointsPerInch = 72.0f;

const char* const kPlayWithoutParams = "error: play has no params. ex) play(tag,[timeline name]) ";
const char* const kNullCommandSet = "!!! runZelkCommandSet : pCmdSet is null!!";
const char* const kUnknownCommand = "Unknown command : ";
const char* const kMotionFileMissing = " : not exist";
const char* const kMotionMapFailed = " motion map failed";
// Separates the motion layout's file name from the timeline to play in the motion verb's first parameter.
constexpr char kMotionTimelineSeparator = '#';

// `inner` is `outer` or lies somewhere below it.
bool isInside(const Node* inner, const Node* outer) {
    // A null `inner` takes no step and answers false, so a scene that has no main root can ask
    // without a check of its own.
    for (const Node* node = inner; node != nullptr; node = node->getParent()) {
        if (node == outer) {
            return true;
        }
    }
    return false;
}

// Before there is a GL view, the director's window size stands in for the design size.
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

// The new scene starts with one reference. A failed load gives it back and destroys the scene; a
// successful one hands it to the autorelease pool, so the caller must retain the scene or run it
// to keep it.
ZelkScene* ZelkScene::create(const std::string& file, int kind) {
    auto* scene = new ZelkScene();
    if (!scene->initWithLayoutFile(file, kind)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// Nodes still held for fingers are released here, while the scene's members exist, and not during
// the destruction of the map itself.
ZelkScene::~ZelkScene() {
    forgetAllTouches();
}

bool ZelkScene::init() {
    return Scene::init();
}

bool ZelkScene::initWithLayoutFile(const std::string& file, int kind) {
    return init() && setMainLayoutFile(file, kind);
}

// --- layouts ----------------------------------------------------------------------------------------------

Size ZelkScene::getLayoutReadingSize() const {
    // The four fixed kinds ignore the real screen: the layout is read as if its parent had the
    // designed stage size, and placeLayoutRoot afterwards fits the result to the design area.
    switch (_layoutKind) {
        case LayoutKind::LandscapeWide:
            return Size(kStageLongSideWide, kStageShortSide);
        case LayoutKind::LandscapeNarrow:
            return Size(kStageLongSideNarrow, kStageShortSide);
        case LayoutKind::PortraitWide:
            return Size(kStageShortSide, kStageLongSideWide);
        case LayoutKind::PortraitNarrow:
            return Size(kStageShortSide, kStageLongSideNarrow);
        default:
            return getContentSize();
    }
}

void ZelkScene::placeLayoutRoot(Node* root) const {
    if (root == nullptr) {
        return;
    }
    // The position formulas below give the lower-left corner, and a scaled root must grow right
    // and up from that corner. Both hold only with a zero anchor.
    root->setAnchorPoint(Vec2::zero());
    const Size design = designSize();
    const Size& rootSize = root->getContentSize();
    switch (_layoutKind) {
        case LayoutKind::LandscapeWide:
            // A root wider than the design area gets a negative x and loses the same amount on
            // both sides: with a design width of 1280 and a root of 1366, x is (1280 - 1366) * 0.5
            // = -43.
            root->setPosition((design.width - rootSize.width) * 0.5f, root->getPosition().y);
            break;
        case LayoutKind::LandscapeNarrow: {
            const float scale = design.width / kStageLongSideNarrow;
            root->setScale(scale);
            // Scaling by width changes the height too, and the difference is split above and below
            // a stage 768 high. A design width of 1280 gives scale 1.25, a height of 960 and y =
            // (768 - 960) * 0.5 = -96.
            root->setPosition(root->getPosition().x, (kStageShortSide - kStageShortSide * scale) * 0.5f);
            break;
        }
        case LayoutKind::PortraitWide:
            root->setPosition(root->getPosition().x, (design.height - rootSize.height) * 0.5f);
            break;
        case LayoutKind::PortraitNarrow: {
            const float scale = design.height / kStageLongSideNarrow;
            root->setScale(scale);
            // The same sum as for the narrow landscape kind with the axes exchanged: a design
            // height of 1152 gives scale 1.125, a width of 864 and x = -48.
            root->setPosition((kStageShortSide - kStageShortSide * scale) * 0.5f, root->getPosition().y);
            break;
        }
        default:
            break;
    }
}

glanport::AnimationManager* ZelkScene::getRootAnimationManager() const {
    return ZelkUtil::getAnimationManager(_mainRootLayoutNode);
}

bool ZelkScene::setMainLayoutFile(const std::string& file, int kind) {
    // Stored before anything is loaded, because addLayoutFile and loadLayoutFile work from the
    // stored kind and not from an argument.
    _layoutKind = kind;
    if (_mainRootLayoutNode != nullptr) {
        Node* oldRoot = _mainRootLayoutNode;
        // Cleared before the removal, so code that runs while the old tree is taken down finds no
        // main root instead of one that is going away.
        _mainRootLayoutNode = nullptr;
        oldRoot->removeFromParentAndCleanup(true);
        // The old root sat inside a clipping layer, which is still a child of the scene and goes
        // with this call.
        removeAllChildrenWithCleanup(true);
    }
    Node* root = addLayoutFile(file, kind);
    if (root == nullptr) {
        return false;
    }
    // The layout's own member-name commands ran during the reading, so they met neither this tag
    // nor the new main root.
    root->addTagStr(kTagRoot);
    _mainRootLayoutNode = root;
    return true;
}

Node* ZelkScene::addLayoutFile(const std::string& file, int) {
    Node* root = loadLayoutFile(file);
    if (root == nullptr) {
        return nullptr;
    }
    placeLayoutRoot(root);
    // Without a background colour the layer draws nothing itself; it only keeps a layout larger than the
    // scene from drawing, or being touched, outside it.
    ZelkClipLayer* clipLayer = ZelkClipLayer::create();
    clipLayer->setContentSize(getContentSize());
    clipLayer->addChild(root);
    addChild(clipLayer);
    return root;
}

Node* ZelkScene::loadLayoutFile(const std::string& file) {
    return ZelkUtil::loadLayout(file, this, getLayoutReadingSize());
}

// --- reader callbacks -------------------------------------------------------------------------------------

bool ZelkScene::onAssignMember(glanport::Ref*, const std::string& memberName, Node* node) {
    // A name that yields no set is reported as not handled. Text the parser passes to the callback
    // ends in showLog, where a subclass can make it visible.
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
    // A target that is not a Node is passed as null. The tag, event and removeself verbs do
    // nothing for a command without a node.
    return ZelkCommandAction::createForKeyframe(this, callbackName, dynamic_cast<Node*>(target));
}

glanport::SEL_MenuHandler ZelkScene::onResolveMenuItemSelector(glanport::Ref*, const std::string&) {
    return nullptr;
}

glanport::SEL_MenuHandler ZelkScene::onResolveControlSelector(glanport::Ref*, const std::string&) {
    return nullptr;
}

// --- commands ---------------------------------------------------------------------------------------------

void ZelkScene::runZelkCommandSet(ZelkCommandSet* set) {
    // Both registerEvent and onCallBackRunZelkCommand pass their result on unchecked, so text
    // without commands and objects of another type end here as a log line.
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
    // A new verb needs one line here and its method. Names match without regard to case, so
    // "onclick" works like "onClick", and the calls through these pointers are virtual, so a
    // subclass's override of a verb is the one that runs.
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
    // An unknown name costs only this command; the loop in runZelkCommandSet goes on with the next
    // one.
    showLog(kUnknownCommand + command->getName());
}

void ZelkScene::onCallBackRunZelkCommand(glanport::Ref* object) {
    runZelkCommandSet(dynamic_cast<ZelkCommandSet*>(object));
}

void ZelkScene::onMenuItemSector2ZelkCommandAction(glanport::Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    if (node == nullptr) {
        return;
    }
    auto* text = dynamic_cast<ZelkString*>(node->getUserObject(kUserObjectSelectorCommand));
    if (text == nullptr) {
        return;
    }
    // The action runs on the scene while the sender is only the commands' node, so the sender's
    // removal does not stop the action along with the sender's own.
    if (ZelkCommandAction* action = ZelkCommandAction::create(this, text->getString(), node)) {
        runAction(action);
    }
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

// Goes through the parser so that code and layouts share one path: verb "onClick" and name "buy"
// become "@onClick(buy)", which reaches _zelkcmd_onclick and ends as a command stored under
// "#onClick". The name is therefore read as parameter text.
void ZelkScene::registerEvent(Node* node, const char* verb, const std::string& name) {
    const std::string text = std::string("@") + verb + "(" + name + ")";
    runZelkCommandSet(ZelkCommandSet::createFromZelkCommandText(
        text, [this](const std::string& part) { showLog(part); }, node));
}

void ZelkScene::showLog(const std::string&) {}

void ZelkScene::_zelkcmd_tag(ZelkCommand* command) {
    Node* node = command->getNode();
    // Commands whose node is the scene itself add no tags.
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

// Nothing fires here; the command waits on the node until commandOf fetches it during a touch. The
// tag is needed as well: findTouchableTopObject answers only tagged nodes, so without it the
// stored command would not be reached.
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
    // An empty second parameter names no timeline, as a missing one does.
    const std::string& timelineName = command->getParam(1, "");
    std::vector<Node*> tagged;
    ZelkUtil::findAllChildsByTag(command->getNode(), command->getParam(0), tagged);
    for (Node* node : tagged) {
        glanport::AnimationManager* manager = ZelkUtil::getAnimationManager(node);
        if (manager == nullptr) {
            continue;
        }
        // Ids are looked up in each node's own manager, since the same timeline name may have
        // another id in another layout. "@play(door)" asks for timeline 0 on all nodes tagged
        // "door", "@play(door,open)" for the one called "open"; a node that lacks the timeline is
        // skipped.
        const int id = timelineName.empty() ? 0 : manager->getSequenceId(timelineName);
        if (manager->getTimeline(id) != nullptr) {
            manager->runAnimationsForSequenceId(id);
        }
    }
}

void ZelkScene::_zelkcmd_motion(ZelkCommand* command) {
    const std::string& fileParam = command->getParam(0, "");
    const size_t separator = fileParam.find(kMotionTimelineSeparator);
    // "shake.ccbi#hit" has its separator at 10, which gives the file "shake.ccbi" and the timeline
    // "hit". Without a separator the position is npos, so substr takes the whole text as the file
    // and the timeline name stays empty.
    const std::string file = fileParam.substr(0, separator);
    const std::string timelineName = separator == std::string::npos ? "" : fileParam.substr(separator + 1);
    std::vector<Node*> tagged;
    ZelkUtil::findAllChildsByTag(command->getNode(), command->getParam(1, ""), tagged);
    for (Node* node : tagged) {
        // The file is read anew for each tagged node, because the loaded animation manager is
        // pointed at a single target. A false answer ends the loop, so a bad file is logged once
        // and not once per node.
        if (!playMotion(node, file, timelineName, fileParam)) {
            return;
        }
    }
}

bool ZelkScene::playMotion(Node* node, const std::string& file, const std::string& timelineName,
                           const std::string& fileParam) {
    // A missing file stays missing for every further node; an unusable one may still serve none of them.
    if (!glanport::FileUtils::getInstance()->resolvePath(file).found()) {
        showLog(fileParam + kMotionFileMissing);
        return false;
    }
    Node* motion = loadLayoutFile(file);
    glanport::AnimationManager* manager = ZelkUtil::getAnimationManager(motion);
    if (manager == nullptr) {
        showLog(file + kMotionMapFailed);
        return false;
    }
    // Only the motion's keyframes are wanted: its own nodes neither play nor stay.
    manager->stopAnimations();
    motion->removeAllChildrenWithCleanup(true);
    const int result = manager->setSpecialTarget(node, timelineName);
    // A missing timeline gets its own message only if one was asked for by name; other negative
    // results share the general one.
    if (result == glanport::Timeline::kNoTimeline && !timelineName.empty()) {
        showLog(file + " has no \"" + timelineName + "\" timeline");
    } else if (result < 0) {
        showLog(file + kMotionMapFailed);
    }
    // Still true after a failed binding: that result belongs to this node, and the next tagged
    // node gets its own attempt.
    return true;
}

void ZelkScene::_zelkcmd_removeself(ZelkCommand* command) {
    Node* node = command->getNode();
    if (node == nullptr) {
        return;
    }
    Node* parent = node->getParent();
    // The root of a layout embedded in another one hangs under a SubLayoutNode. Taking that
    // wrapper out removes the embedded layout whole and leaves no empty wrapper behind.
    Node* removed = dynamic_cast<glanport::SubLayoutNode*>(parent) != nullptr ? parent : node;
    // The main root is not retained; it must not be remembered past its removal.
    if (isInside(_mainRootLayoutNode, removed)) {
        _mainRootLayoutNode = nullptr;
    }
    // Kept as the last step, since the removal may free the node and, with it, the command being
    // run.
    removed->removeFromParentAndCleanup(true);
}

ZelkCommand* ZelkScene::commandOf(Node* node, const char* userObjectName) {
    // The cast turns a missing object, or one of another type under the same name, into null, so
    // callers need a single check.
    return node != nullptr ? dynamic_cast<ZelkCommand*>(node->getUserObject(userObjectName)) : nullptr;
}

// --- input switches ---------------------------------------------------------------------------------------

void ZelkScene::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    if (!enabled) {
        _trackedTouchId = -1;
    }
    // Outside the entered period only the flag changes; onEnterTransitionDidFinish reads it and
    // registers then.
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
    // Switching on an input that is already on gets here again, and the check keeps the scene from
    // being registered twice.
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
    // Registration waits for the end of the transition, so the scene takes no touches or keys
    // while it is still moving in. The switches set before this point take effect here.
    _entered = true;
    if (_touchEnabled) {
        registerTouch();
    }
    if (_keypadEnabled) {
        registerKeypad();
    }
}

void ZelkScene::onExitTransitionDidStart() {
    // Lowered first, so a switch thrown during the exit only stores its flag and cannot register
    // the scene again. The flags survive the exit, and the next entry restores the same input.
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
    // An invisible node hides its whole subtree from touches, including visible children.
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
        // Each step converts the point into the child's own space, so position and scale at every
        // level are accounted for. The first child with an answer wins, and siblings drawn behind
        // it are not asked.
        if (Node* found =
                findTouchableTopObject(child, child->parentToNodeTransform().apply(localPoint), candidate)) {
            return found;
        }
    }
    if (candidate != nullptr && ZelkUtil::isPositionInsideNode(node, localPoint)) {
        // A clipped point gives null and not an end to the search: the caller goes on with the
        // siblings behind this node and then with the parent.
        return node->checkClipped(localPoint) ? nullptr : candidate;
    }
    return nullptr;
}

// At 160 dpi a point is 160 / 72 = 2.22 pixels, so the slop of 12 points is about 26.7 pixels; at
// 320 dpi it is about 53.3. The physical distance stays the same.
float ZelkScene::getClickSlopInPixels() {
    return static_cast<float>(glanport::Device::getDPI()) / kPointsPerInch * kClickSlopPoints;
}

// With multi-touch off, just the tracked finger counts. Once touches are switched off the tracked
// id is -1, so a late end of the former finger is dropped here as well.
bool ZelkScene::isIgnoredFinger(const Touch* touch) const {
    return !_multiTouchEnabled && touch->getID() != _trackedTouchId;
}

Node* ZelkScene::nodeForTouch(Touch* touch) const {
    auto it = _touchMap.find(touch);
    return it != _touchMap.end() ? it->second : nullptr;
}

void ZelkScene::rememberTouch(Touch* touch, Node* node) {
    // The map's reference keeps the node alive while the finger is down, even if a command removes
    // it from the tree meanwhile.
    _touchMap[touch].reset(node);
}

void ZelkScene::forgetTouch(Touch* touch) {
    auto it = _touchMap.find(touch);
    if (it == _touchMap.end()) {
        return;
    }
    // Taken out of the map before it is released: releasing may run code that looks at the map.
    const glanport::RetainPtr<Node> node = std::move(it->second);
    _touchMap.erase(it);
}

void ZelkScene::forgetAllTouches() {
    // Emptied before the nodes are released, as in forgetTouch.
    std::map<Touch*, glanport::RetainPtr<Node>> taken;
    taken.swap(_touchMap);
    taken.clear();
    _trackedTouchId = -1;
}

bool ZelkScene::touchBegan(Touch* touch, glanport::Event*) {
    // With multi-touch off, a second finger is refused until the first has ended or been cancelled
    // and the tracked id is back at -1.
    if (!_touchEnabled || (!_multiTouchEnabled && _trackedTouchId != -1)) {
        return false;
    }
    Node* node = findTouchableTopObject(this, convertTouchToNodeSpace(touch), nullptr);
    if (node == nullptr) {
        return false;
    }
    rememberTouch(touch, node);
    // A hook that opens a popup switches this scene off, which forgets the touch and its node.
    const glanport::RetainPtr<Node> keep(node);
    onTouchEvent(node, touch, TouchPhase::Began);
    if (ZelkCommand* command = commandOf(node, kUserObjectOnTouchDown)) {
        onTouchDownEvent(node, command, touch);
    }
    // If a hook switched touches off, the id was reset to -1 and must stay so. Setting it now
    // would leave a finger tracked whose end is no longer heard, and later fingers would be
    // refused.
    if (_touchEnabled) {
        _trackedTouchId = touch->getID();
    }
    return true;
}

void ZelkScene::touchMoved(Touch* touch, glanport::Event*) {
    if (!_touchEnabled || isIgnoredFinger(touch)) {
        return;
    }
    // Moves go to the node the finger went down on, wherever the finger is now.
    if (Node* node = nodeForTouch(touch)) {
        onTouchEvent(node, touch, TouchPhase::Moved);
    }
}

void ZelkScene::touchEnded(Touch* touch, glanport::Event* event) {
    if (isIgnoredFinger(touch)) {
        return;
    }
    Node* node = nodeForTouch(touch);
    if (node == nullptr) {
        _trackedTouchId = -1;
        return;
    }
    // A finger lifted after touches were switched off counts as cancelled: the hook hears
    // Cancelled, and neither click nor fling follows.
    if (!_touchEnabled) {
        touchCancelled(touch, event);
        return;
    }
    // The hooks may take the node out of the tree or forget the touch; it must stay valid until the end.
    const glanport::RetainPtr<Node> keep(node);
    onTouchEvent(node, touch, TouchPhase::Ended);
    // Searches just the node's own subtree, with the node as candidate. The result differs from
    // the node if the finger left it or is over a touchable descendant. This runs after the Ended
    // hook, so a node hidden by that hook no longer clicks.
    const bool stillOnNode = findTouchableTopObject(node, node->convertTouchToNodeSpace(touch), node) == node;
    // Compares the straight line from down to up, not the path between. At 160 dpi a finger 20
    // pixels across and 15 down is 25 away and within 26.7; 24 and 18 make 30 and are too far.
    const bool withinSlop =
        distance(touch->getStartLocationInView(), touch->getLocationInView()) < getClickSlopInPixels();
    ZelkCommand* click = commandOf(node, kUserObjectOnClick);
    if (stillOnNode && withinSlop && click != nullptr) {
        onClickEvent(node, click, touch);
    }
    // No distance or direction is tested for a fling, so a plain tap on a node with both commands
    // reports a click and then a fling. An override must judge the movement itself.
    if (ZelkCommand* fling = commandOf(node, kUserObjectOnFling)) {
        onFlingEvent(node, fling, touch);
    }
    forgetTouch(touch);
    _trackedTouchId = -1;
}

void ZelkScene::touchCancelled(Touch* touch, glanport::Event*) {
    if (isIgnoredFinger(touch)) {
        return;
    }
    if (Node* node = nodeForTouch(touch)) {
        // The hook may drop the map's reference by switching touches off; this one keeps the node
        // valid until the hook returns.
        const glanport::RetainPtr<Node> keep(node);
        onTouchEvent(node, touch, TouchPhase::Cancelled);
        forgetTouch(touch);
    }
    _trackedTouchId = -1;
}

// The base hooks do nothing. For one finger they are called in this order: Began, touch-down, any
// number of Moved, then either Ended followed by click and fling where they apply, or Cancelled
// alone.
void ZelkScene::onTouchEvent(Node*, Touch*, int) {}

void ZelkScene::onTouchDownEvent(Node*, ZelkCommand*, Touch*) {}

void ZelkScene::onClickEvent(Node*, ZelkCommand*, Touch*) {}

void ZelkScene::onFlingEvent(Node*, ZelkCommand*, Touch*) {}
