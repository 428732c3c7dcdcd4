/*
 * Implements the scene graph element: placement, ownership of children, lifecycle, drawing order,
 * and tint passed from parent to child. Setters mostly store a value and mark derived state as
 * stale; transforms and child order are then rebuilt when next asked for, while displayed colour
 * and opacity are pushed down the tree at once. Lifecycle calls travel through forEachChild, which
 * works on a copy because handlers may change the tree. The running flag ties the parts together:
 * it decides whether new children enter immediately and whether new actions and callbacks start
 * paused.
 */
#include "engine/scene/Node.h"

#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "engine/actions/ActionManager.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"
#include "engine/scene/NodeVisibleListener.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "Node";
constexpr const char* kTagPrefix = "@@TAG:";
constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// The value every string tag maps to; its identity carries no meaning, so one object serves all nodes.
class TagMarker : public Ref {};

Ref* tagMarker() {
    static Ref* marker = new TagMarker();
    return marker;
}

// Tag "enemy" is stored under "@@TAG:enemy", which keeps it apart from a user object named
// "enemy".
std::string tagKey(const std::string& tag) {
    return kTagPrefix + tag;
}

bool isTagKey(const std::string& name) {
    return name.compare(0, std::strlen(kTagPrefix), kTagPrefix) == 0;
}

// Equal-z children keep their arrival order even across sorts, which std::sort alone would not promise.
unsigned long nextOrderOfArrival() {
    static unsigned long counter = 0;
    return ++counter;
}

// Treats 255 as one: 200 under 255 stays 200, while 128 under 128 gives 16384 / 255, cut down to
// 64. The product needs more than eight bits, so it is narrowed only after the division.
uint8_t multiplyChannel(uint8_t own, uint8_t inherited) {
    return static_cast<uint8_t>(static_cast<unsigned>(own) * inherited / 255u);
}

Color3B multiplyColor(const Color3B& own, const Color3B& inherited) {
    return Color3B(multiplyChannel(own.r, inherited.r), multiplyChannel(own.g, inherited.g),
                   multiplyChannel(own.b, inherited.b));
}

AffineTransform translation(const Vec2& offset) {
    return AffineTransform::identity().translated(offset.x, offset.y);
}

// The minus sign sits on b because y grows upwards: at 90 degrees the point (1, 0) goes to (0,
// -1), a clockwise turn.
AffineTransform clockwiseRotation(float degrees) {
    float radians = degrees * kRadiansPerDegree;
    AffineTransform r;
    r.a = std::cos(radians);
    r.b = -std::sin(radians);
    r.c = std::sin(radians);
    r.d = std::cos(radians);
    return r;
}

// Writes only the two off-diagonal terms and relies on a new AffineTransform being the identity
// for the rest.
AffineTransform skew(float skewXDegrees, float skewYDegrees) {
    AffineTransform k;
    k.b = std::tan(skewYDegrees * kRadiansPerDegree);
    k.c = std::tan(skewXDegrees * kRadiansPerDegree);
    return k;
}

}  // namespace

Node* Node::create() {
    return createInitialized<Node>();
}

// The node keeps its own references to both managers, so the destructor can still deregister from
// the same objects it registered with.
Node::Node() {
    Director* director = Director::getInstance();
    _scheduler.reset(director->getScheduler());
    _actionManager.reset(director->getActionManager());
}

Node::~Node() {
    // Neither the scheduler nor the action manager retains its targets, so they must forget this node now.
    _scheduler->unscheduleAllForTarget(this);
    _actionManager->removeAllActionsFromTarget(this);
    // A child that is retained elsewhere outlives this node, so its plain parent pointer must be
    // cleared before the list drops its reference.
    for (Node* child : _children) {
        child->_parent = nullptr;
    }
    _children.clear();
    // Released in this order, before the members go, as a node always has.
    _namedUserObjects.clear();
    _userObject = nullptr;
    _visibleListener = nullptr;
    _actionManager = nullptr;
    _scheduler = nullptr;
}

bool Node::init() {
    return true;
}

// The centre anchor makes scale and rotation pivot around the middle, while ignoring it for
// positioning keeps position (0, 0) at the window's lower-left corner. The size is read once, so a
// later change of window size is not followed.
void Node::coverWindow() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
}

// --- geometry -------------------------------------------------------------------------------------------

void Node::markTransformDirty() {
    _transformDirty = true;
    _inverseDirty = true;
}

void Node::setPosition(const Vec2& position) {
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    updateAnchorPointInPoints();
}

// Has to run after a change to either factor: a 200x100 node with anchor (0.5, 1) gets its pivot
// at (100, 100).
void Node::updateAnchorPointInPoints() {
    _anchorPointInPoints = Vec2(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    updateAnchorPointInPoints();
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markTransformDirty();
}

// Asks the virtual getContentSize, so a subclass that reports another size gets a matching box.
Rect Node::getBoundingBox() const {
    return nodeToParentTransform().apply(Rect(Vec2::zero(), getContentSize()));
}

// --- visibility -----------------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    bool oldVisible = _visible;
    _visible = visible;
    if (!_visibleListener) {
        return;
    }
    // The listener may replace itself on this node while it is being told.
    const RetainPtr<NodeVisibleListener> listener = _visibleListener;
    listener->onVisibleChanged(this, visible, oldVisible);
}

void Node::setVisibleListener(NodeVisibleListener* listener) {
    _visibleListener.reset(listener);
}

// --- z-order and children -------------------------------------------------------------------------------

void Node::setZOrder(int zOrder) {
    // The parent has to make the change, since it also renews the arrival number and marks its
    // list for sorting. It writes the field directly, so this does not recurse.
    if (_parent) {
        _parent->reorderChild(this, zOrder);
        return;
    }
    _zOrder = zOrder;
}

// The short forms pass null on so that the full form, which subclasses override, reports it.
void Node::addChild(Node* child) {
    // Overload resolution picks the two-argument virtual form, which in turn adds the tag and
    // calls the full one.
    addChild(child, child ? child->_zOrder : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log(LogPriority::Error, kLogTag, "addChild: null child ignored");
        return;
    }
    if (child->_parent) {
        log(LogPriority::Error, kLogTag, "addChild: the child already has a parent; remove it first");
        return;
    }
    // Such a link would close a loop of parent pointers, and walks up to the root, as in
    // nodeToWorldTransform, would never end.
    if (isAncestorOrSelf(child)) {
        log(LogPriority::Error, kLogTag, "addChild: a node cannot become its own descendant");
        return;
    }
    _children.pushBack(child);
    child->_parent = this;
    child->_zOrder = zOrder;
    child->_tag = tag;
    child->_orderOfArrival = nextOrderOfArrival();
    _reorderChildDirty = true;
    // Tint is brought up to date before the child enters, so its onEnter already sees the right
    // displayed values.
    child->updateDisplayedColor(colorPassedToChildren());
    child->updateDisplayedOpacity(opacityPassedToChildren());
    // A parent that is already running has had its own enter calls, so the late child gets both of
    // them here. Under a parent that is not running, the child waits for the parent's onEnter.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

bool Node::isAncestorOrSelf(const Node* node) const {
    for (const Node* n = this; n; n = n->_parent) {
        if (n == node) {
            return true;
        }
    }
    return false;
}

Node* Node::getChildByTag(int tag) const {
    // This is the default tag, so searching for it would return some arbitrary untagged child.
    if (tag == kInvalidTag) {
        log(LogPriority::Warn, kLogTag, "getChildByTag: the invalid tag names no child");
        return nullptr;
    }
    // With duplicate tags the first in the current list order wins, and sorting can change which
    // one that is.
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) {
        return;
    }
    detachChild(child, cleanup);
}

// The child stays linked to its parent during the exit and cleanup calls, so its handlers can
// still reach the parent. Without cleanup its actions and callbacks remain registered, paused by
// onExit, and resume if it enters again.
void Node::detachChild(Node* child, bool cleanup) {
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit handlers may already have moved the child elsewhere.
    if (child->_parent != this) {
        return;
    }
    child->_parent = nullptr;
    // White and 255 are the neutral factors, so the child goes back to showing its own colour and
    // opacity without the former parent's tint.
    child->updateDisplayedColor(Color3B::white());
    child->updateDisplayedOpacity(255);
    // Comes last because dropping the list's reference may destroy the child.
    _children.eraseObject(child);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log(LogPriority::Warn, kLogTag, "removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The copy keeps every child alive and the loop valid while exit handlers change the real
    // list; the parent check skips those that have already left.
    RefVector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) {
            detachChild(child, cleanup);
        }
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) {
        // The parent may hold the last reference, so this node may be gone when the call returns
        // and its members must not be used afterwards.
        _parent->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->_parent != this) {
        log(LogPriority::Error, kLogTag, "reorderChild: not a child of this node");
        return;
    }
    child->_zOrder = zOrder;
    // A fresh number is given even when z stays the same, which moves the child behind its equals
    // in the list, so it is drawn after them. With A and B at z 0 and arrivals 1 and 2, reordering
    // A to 0 gives it 3 and the order becomes B, A.
    child->_orderOfArrival = nextOrderOfArrival();
    _reorderChildDirty = true;
}

void Node::sortAllChildren() {
    // Each visit asks for sorting twice, so an unchanged list must cost no more than this test.
    if (!_reorderChildDirty) {
        return;
    }
    _children.stableSort([](const Node* a, const Node* b) {
        if (a->_zOrder != b->_zOrder) {
            return a->_zOrder < b->_zOrder;
        }
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// --- user objects and string tags -----------------------------------------------------------------------

void Node::setUserObject(Ref* object) {
    _userObject.reset(object);
}

void Node::setUserObject(const std::string& name, Ref* object) {
    auto it = _namedUserObjects.find(name);
    // Null erases the entry instead of being stored, so a non-null lookup means the name is
    // present, which hasTagStr depends on.
    if (!object) {
        if (it != _namedUserObjects.end()) {
            // Out of the dictionary before it is released, which may run code that looks at it.
            const RetainPtr<Ref> old = std::move(it->second);
            _namedUserObjects.erase(it);
        }
        return;
    }
    _namedUserObjects[name].reset(object);
}

Ref* Node::getUserObject(const std::string& name) const {
    auto it = _namedUserObjects.find(name);
    return it == _namedUserObjects.end() ? nullptr : it->second;
}

void Node::addTagStr(const std::string& tag) {
    setUserObject(tagKey(tag), tagMarker());
}

void Node::addTagStr(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        addTagStr(tag);
    }
}

bool Node::hasTagStr(const std::string& tag) const {
    return getUserObject(tagKey(tag)) != nullptr;
}

void Node::removeTagStr(const std::string& tag) {
    setUserObject(tagKey(tag), nullptr);
}

void Node::clearTagStrs() {
    // Loops over the returned list of names, not the dictionary itself, because removeTagStr
    // erases entries as it goes.
    for (const std::string& tag : getTagStrs()) {
        removeTagStr(tag);
    }
}

std::vector<std::string> Node::getTagStrs() const {
    std::vector<std::string> tags;
    for (const auto& entry : _namedUserObjects) {
        if (isTagKey(entry.first)) {
            tags.push_back(entry.first.substr(std::strlen(kTagPrefix)));
        }
    }
    return tags;
}

// --- clipping query -------------------------------------------------------------------------------------

bool Node::checkClipped(const Vec2& localPoint) const {
    if (hasClippingArea() && !Rect(Vec2::zero(), getContentSize()).containsPoint(localPoint)) {
        return true;
    }
    if (!_parent) {
        return false;
    }
    // The point is carried into the parent's space at each step, so every clipping area is tested
    // in its own coordinates. For an unscaled, unrotated child with anchor (0, 0) at position (50,
    // 0), point (10, 5) is tested as (60, 5) in the parent.
    return _parent->checkClipped(nodeToParentTransform().apply(localPoint));
}

// --- transforms -----------------------------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    if (_transformDirty) {
        Vec2 origin = _position;
        // Adding the pivot here cancels its removal at the end of the chain. With pivot (50, 50)
        // and position (200, 100), an unscaled node's lower-left corner lands at (150, 50), or at
        // (200, 100) when the anchor is ignored.
        if (_ignoreAnchorPointForPosition) {
            origin += _anchorPointInPoints;
        }
        // Read right to left: move the anchor to the origin, skew, scale, rotate, then place.
        _transform = translation(origin)
                         .after(clockwiseRotation(_rotation))
                         .scaled(_scaleX, _scaleY)
                         .after(skew(_skewX, _skewY))
                         .translated(-_anchorPointInPoints.x, -_anchorPointInPoints.y);
        _transformDirty = false;
    }
    return _transform;
}

// Has its own flag, so the inversion is paid for only when someone asks. A subclass that overrides
// nodeToParentTransform must call markTransformDirty when its result changes, or this keeps
// returning the old inverse.
AffineTransform Node::parentToNodeTransform() const {
    if (_inverseDirty) {
        _inverse = nodeToParentTransform().inverted();
        _inverseDirty = false;
    }
    return _inverse;
}

// Walks to the root on every call, applying each ancestor after what lies below it. Nothing is
// cached, so a moved ancestor is picked up without any notification.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform transform = nodeToParentTransform();
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
        transform = ancestor->nodeToParentTransform().after(transform);
    }
    return transform;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // With the pivot at (50, 50), node point (60, 70) is returned as (10, 20).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    if (!touch) {
        log(LogPriority::Error, kLogTag, "convertTouchToNodeSpace: null touch");
        return Vec2::zero();
    }
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    return convertTouchToNodeSpace(touch) - _anchorPointInPoints;
}

// --- lifecycle ------------------------------------------------------------------------------------------

void Node::forEachChild(const std::function<void(Node*)>& call) {
    // A handler may add or remove children; the copy keeps each one alive for its call, and a child that
    // has left this node meanwhile is skipped.
    RefVector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) {
            call(child);
        }
    }
}

// The flag is set first so that actions and callbacks started by the children's handlers, or
// children added there, find a running parent. A child added during the loop is entered by
// addChild and is missing from the loop's copy, so it does not enter twice.
void Node::onEnter() {
    _running = true;
    resumeSchedulerAndActions();
    forEachChild([](Node* child) { child->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild([](Node* child) { child->onExitTransitionDidStart(); });
}

// Mirrors onEnter in reverse: the children leave first, then this node's timers pause, and the
// flag drops last.
void Node::onExit() {
    forEachChild([](Node* child) { child->onExit(); });
    pauseSchedulerAndActions();
    _running = false;
}

// Leaves the running flag and the parent links alone; it only drops actions and callbacks, so the
// nodes can be used again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild([](Node* child) { child->cleanup(); });
}

// --- drawing hooks --------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Returning here skips the whole subtree, whatever the children's own visible flags say.
    if (!_visible) {
        return;
    }
    // Worked out once and handed down, so drawing does not repeat the walk to the root for every
    // node.
    const AffineTransform transform = worldTransformUnder(parentTransform);
    visitChildrenBehind(renderer, transform);
    draw(renderer, transform);
    visitChildrenInFront(renderer, transform);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::visitChildrenBehind(Renderer& renderer, const AffineTransform& transform) {
    sortAllChildren();
    // The list is sorted, so the loop may stop at the first z that is not negative: with z-orders
    // -2, -1, 0 and 3 it visits two children. The size is read again on each pass, as a visit may
    // change the list.
    for (size_t index = 0; index < _children.size() && _children.at(index)->_zOrder < 0; ++index) {
        _children.at(index)->visit(renderer, transform);
    }
}

void Node::visitChildrenInFront(Renderer& renderer, const AffineTransform& transform) {
    sortAllChildren();
    // Tests every child's z instead of resuming at a remembered index, since draw() runs in
    // between and may have changed the list.
    for (size_t index = 0; index < _children.size(); ++index) {
        Node* child = _children.at(index);
        if (child->_zOrder >= 0) {
            child->visit(renderer, transform);
        }
    }
}

// --- actions --------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log(LogPriority::Error, kLogTag, "runAction: null action ignored");
        return nullptr;
    }
    // The last argument asks for a paused start when the node is not running; onEnter resumes it
    // later.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) {
        _actionManager->removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    _actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) {
    return _actionManager->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    // The manager takes a non-const target, although this is only a query.
    return _actionManager->getNumberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- scheduling -----------------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback captures a plain pointer, which is valid because the destructor unschedules
    // everything for this node. It calls the virtual update, so a subclass's override runs.
    _scheduler->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    _scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // A repeat count of 0 means no further calls after the first, which comes after the delay.
    schedule(selector, 0.0f, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    _scheduler->unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return _scheduler->isScheduled(selector, const_cast<Node*>(this));
}

// The key identifies the callback for unschedule and isScheduled, because two std::function
// objects cannot be compared with each other.
void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned int repeat, float delay) {
    _scheduler->schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0.0f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    _scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return _scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllSelectors() {
    _scheduler->unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
}

// --- colour and opacity ---------------------------------------------------------------------------------

Color3B Node::colorPassedToChildren() const {
    // White leaves a child's colour unchanged when multiplied, so a node that does not cascade has
    // no effect on its children.
    return _cascadeColorEnabled ? _displayedColor : Color3B::white();
}

uint8_t Node::opacityPassedToChildren() const {
    return _cascadeOpacityEnabled ? _displayedOpacity : 255;
}

// The node's own colour is kept apart from the displayed one, so every update starts from the
// original and rounding losses do not build up.
void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateDisplayedColor(_parent ? _parent->colorPassedToChildren() : Color3B::white());
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    updateDisplayedOpacity(_parent ? _parent->opacityPassedToChildren() : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColorEnabled = enabled;
    // Pushed in both directions: switching on applies this node's tint, and switching off sends
    // white so the children lose it. updateDisplayedColor could not do the latter, as it skips the
    // children once the flag is off.
    Color3B passed = colorPassedToChildren();
    forEachChild([&passed](Node* child) { child->updateDisplayedColor(passed); });
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacityEnabled = enabled;
    uint8_t passed = opacityPassedToChildren();
    forEachChild([passed](Node* child) { child->updateDisplayedOpacity(passed); });
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = multiplyColor(_realColor, parentColor);
    onDisplayedColorChanged();
    // The update goes no deeper below a node that does not cascade, because its children's
    // displayed colours do not depend on it.
    if (_cascadeColorEnabled) {
        forEachChild([this](Node* child) { child->updateDisplayedColor(_displayedColor); });
    }
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Factors build up level by level: if three nested nodes each have opacity 128 and the upper
    // two cascade, they display 128, 64 and 32.
    _displayedOpacity = multiplyChannel(_realOpacity, parentOpacity);
    onDisplayedColorChanged();
    if (_cascadeOpacityEnabled) {
        forEachChild([this](Node* child) { child->updateDisplayedOpacity(_displayedOpacity); });
    }
}

}  // namespace glanport
