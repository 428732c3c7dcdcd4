/*
 * Shows a movable, zoomable container node through a fixed window. Touches collect in _touches,
 * and their count picks the mode: one finger drags, two pinch, and lifting the last one starts a
 * fling. Drags, deceleration steps and zoom corrections end in setContentOffset, which clamps and
 * moves the container and tells the delegate, while animated scrolls use an action plus a
 * scheduled callback. _dragging arbitrates between finger and deceleration, since stepAxis gives
 * up while it is set. The container must be adopted before it is added, because addChild routes by
 * comparing with _container.
 */
#include "framework/ZelkScrollView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/actions/ActionTween.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RetainPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkUtil.h"
#include "framework/ZelkViewRect.h"

using glanport::Director;
using glanport::log;
using glanport::LogPriority;
using glanport::Node;
using glanport::PixelBox;
using glanport::Rect;
using glanport::Size;
using glanport::Vec2;

namespace {

constexpr const char* kLogTag = "ZelkScrollView";
// Links the tween started in setZoomScaleInDuration to updateTweenAction, which ignores other
// keys.
constexpr const char* kZoomScaleKey = "zoomScale";
constexpr float kDefaultViewSide = 200.0f;
// How many recent drag moves startFling averages, so a slow start of the drag does not dilute the
// release speed.
constexpr size_t kMoveHistoryLength = 3;

// If the limits cross, the lower one wins, because the max is applied last.
float clampBetween(float value, float lower, float upper) {
    return std::max(std::min(value, upper), lower);
}

// Returns a reference so stepAxis can write one axis through it. It binds only to named points,
// which is why callers copy offsets into locals first.
float& component(Vec2& point, bool horizontal) {
    return horizontal ? point.x : point.y;
}

// The ease-out curve every deceleration follows: it leaves 0 with slope 3 and flattens out at 1.
float easeOut(float u) {
    // Equal to 1 - (1 - u)^3, so its slope is 3(1 - u)^2. It also holds for negative u, which
    // stepAxis needs for velocities above 3 * kCurveScale = 2000.
    return 3.0f * u - 3.0f * u * u + u * u * u;
}

// The velocity that makes the curve travel exactly `distance` before it comes to rest.
float velocityCovering(float distance) {
    // Inverts the distance left on the curve, kCurveScale * (1 - t)^3. For a distance of 83.3, an
    // eighth of kCurveScale, the power gives 1/4 and the velocity is 500; stepAxis then starts at
    // t = 0.5 and has 666.7 * 0.125 = 83.3 left to travel.
    return 3.0f * ZelkScrollView::kCurveScale * std::pow(distance / ZelkScrollView::kCurveScale, 2.0f / 3.0f);
}

}  // namespace

// --- creation ----------------------------------------------------------------------------------------------

ZelkScrollView* ZelkScrollView::create() {
    return glanport::createInitialized<ZelkScrollView>();
}

ZelkScrollView* ZelkScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ZelkScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        // The new object holds one reference, so a failed init must drop it here. On success
        // autorelease hands that reference to the pool, and a caller that wants to keep the view
        // has to retain it or add it to a parent.
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

ZelkScrollView* ZelkScrollView::create(const Size& viewSize, float minScale, float maxScale,
                                       Node* container) {
    auto* view = new ZelkScrollView();
    if (!view->initWithViewSize(viewSize, minScale, maxScale, container)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ZelkScrollView::init() {
    return initWithViewSize(Size(kDefaultViewSide, kDefaultViewSide), nullptr);
}

bool ZelkScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) {
        return false;
    }
    if (!container) {
        container = glanport::Layer::create();
        if (!container) {
            return false;
        }
    }
    // Has to come before addChild, which recognises the container by this pointer.
    adoptContainer(container);
    setViewSize(viewSize);
    setTouchEnabled(true);
    _clippingToBounds = true;
    _delegate = nullptr;
    _container->setPosition(Vec2::zero());
    _touchLength = 0.0f;
    addChild(_container);
    return true;
}

bool ZelkScrollView::initWithViewSize(const Size& viewSize, float minScale, float maxScale, Node* container) {
    if (!initWithViewSize(viewSize, container)) {
        return false;
    }
    // Zoom stays off after the plain init, so pinches and setZoomScale have no effect there; the
    // limits matter only from here on.
    _zoomEnabled = true;
    _minScale = minScale;
    _maxScale = maxScale;
    if (container) {
        setZoomScale(container->getScale());
    }
    return true;
}

void ZelkScrollView::adoptContainer(Node* container) {
    container->ignoreAnchorPointForPosition(false);
    // With the anchor at the lower-left corner, the container's position is the scroll offset
    // itself. The offset range below is computed on that assumption.
    container->setAnchorPoint(Vec2::zero());
    _container = container;
}

// --- view and container ------------------------------------------------------------------------------------

void ZelkScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // The qualified call sets the view's own size. The override in this class would resize the
    // container instead.
    Node::setContentSize(size);
}

const Size& ZelkScrollView::getContentSize() const {
    // Static because a reference is returned and must outlive the call when there is no container.
    static const Size kNoContent;
    return _container ? _container->getContentSize() : kNoContent;
}

void ZelkScrollView::setContentSize(const Size& size) {
    if (_container) {
        _container->setContentSize(size);
    }
}

void ZelkScrollView::setContainer(Node* container) {
    if (!container) {
        log(LogPriority::Warn, kLogTag, "setContainer: null container ignored");
        return;
    }
    // The node may be the current container, which removing all children would otherwise free.
    {
        const glanport::RetainPtr<Node> keep(container);
        removeAllChildrenWithCleanup(true);
        // The pointer must change before addChild runs; otherwise the new node would not match
        // _container and would be put inside the old container.
        adoptContainer(container);
        addChild(container);
    }
    setViewSize(_viewSize);
}

void ZelkScrollView::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log(LogPriority::Error, kLogTag, "addChild: null child ignored");
        return;
    }
    // Overwrites the child's own anchor settings, so positions inside the container refer to each
    // child's lower-left corner.
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(Vec2::zero());
    if (child == _container || !_container) {
        Layer::addChild(child, zOrder, tag);
    } else {
        _container->addChild(child, zOrder, tag);
    }
}

Rect ZelkScrollView::getViewRect() const {
    return ZelkViewRect::of(this, _viewSize);
}

// --- offsets -----------------------------------------------------------------------------------------------

Vec2 ZelkScrollView::getContentOffset() const {
    return _container ? _container->getPosition() : Vec2::zero();
}

// The offset at which the right and top ends of the content meet the view's edges. A view 200 wide
// over content 500 wide gives x = -300, and narrower content gives 0, which pins it left. The
// height is not capped at 0: content 100 high in a 200 high view gives y = 100, and
// maxContainerOffset gives 100 too, so short content sits at the top.
Vec2 ZelkScrollView::minContainerOffset() const {
    const Size& content = getContentSize();
    float scaleX = _container ? _container->getScaleX() : 1.0f;
    float scaleY = _container ? _container->getScaleY() : 1.0f;
    return Vec2(std::min(_viewSize.width - content.width * scaleX, 0.0f),
                _viewSize.height - content.height * scaleY);
}

Vec2 ZelkScrollView::maxContainerOffset() const {
    const Size& content = getContentSize();
    float scaleY = _container ? _container->getScaleY() : 1.0f;
    return Vec2(0.0f, std::max(_viewSize.height - content.height * scaleY, 0.0f));
}

void ZelkScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollSeconds);
        return;
    }
    float scaleX = _container ? _container->getScaleX() : 1.0f;
    float scaleY = _container ? _container->getScaleY() : 1.0f;
    // At the lower limits the right and top ends show, so the right (tail) width and the top
    // (head) height widen them; the upper limits take the opposite pair. The margins grow with the
    // container's scale, as the content does.
    Vec2 lower = minContainerOffset() - Vec2(scaleX * _tailBounceWidth, scaleY * _headBounceHeight);
    Vec2 upper = maxContainerOffset() + Vec2(scaleX * _headBounceWidth, scaleY * _tailBounceHeight);
    Vec2 clamped(clampBetween(offset.x, lower.x, upper.x), clampBetween(offset.y, lower.y, upper.y));
    if (_container) {
        _container->setPosition(clamped);
    }
    // Sent on each immediate call, even if the clamp left the container where it was.
    notifyDidScroll();
}

void ZelkScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    if (!_container) {
        return;
    }
    auto* scroll = glanport::Sequence::create(
        glanport::MoveTo::create(seconds, offset),
        glanport::CallFunc::create(this, callfunc_selector(ZelkScrollView::stoppedAnimatedScroll)), nullptr);
    if (!scroll) {
        return;
    }
    _container->runAction(scroll);
    // MoveTo changes the container's position without passing through setContentOffset, so this
    // callback reports the movement to the delegate frame by frame. The CallFunc at the end of the
    // sequence unschedules it.
    schedule(schedule_selector(ZelkScrollView::performedAnimatedScroll));
}

void ZelkScrollView::performedAnimatedScroll(float /*dt*/) {
    // A drag reports its own moves through setContentOffset, so the callback retires.
    if (_dragging) {
        unschedule(schedule_selector(ZelkScrollView::performedAnimatedScroll));
        return;
    }
    notifyDidScroll();
}

void ZelkScrollView::stoppedAnimatedScroll() {
    unschedule(schedule_selector(ZelkScrollView::performedAnimatedScroll));
    // One last notification after the callback is gone, so the delegate sees the final position.
    notifyDidScroll();
}

void ZelkScrollView::relocateContainer(bool animated) {
    Vec2 old = getContentOffset();
    Vec2 lower = minContainerOffset();
    Vec2 upper = maxContainerOffset();
    Vec2 clamped = old;
    // Testing for the opposite direction lets kBoth pass both checks. The bounce margins are left
    // out here, so an offset resting in a margin is pulled back to the end of the content.
    if (_direction != kHorizontal) {
        clamped.y = clampBetween(old.y, lower.y, upper.y);
    }
    if (_direction != kVertical) {
        clamped.x = clampBetween(old.x, lower.x, upper.x);
    }
    if (clamped != old) {
        setContentOffset(clamped, animated);
    }
}

void ZelkScrollView::notifyDidScroll() {
    if (_delegate) {
        _delegate->scrollViewDidScroll(this);
    }
}

// --- deceleration ------------------------------------------------------------------------------------------

void ZelkScrollView::stopScrollAnimation() {
    unschedule(schedule_selector(ZelkScrollView::computeScrollX));
    unschedule(schedule_selector(ZelkScrollView::computeScrollY));
    unschedule(schedule_selector(ZelkScrollView::performedAnimatedScroll));
    if (_container) {
        // Also ends actions that other code started on the container.
        _container->stopAllActions();
    }
}

void ZelkScrollView::computeScrollX(float dt) {
    // Each axis has its own callback, so one can come to rest while the other keeps moving.
    if (!stepAxis(Axis::X, _motionX, dt)) {
        unschedule(schedule_selector(ZelkScrollView::computeScrollX));
    }
}

void ZelkScrollView::computeScrollY(float dt) {
    if (!stepAxis(Axis::Y, _motionY, dt)) {
        unschedule(schedule_selector(ZelkScrollView::computeScrollY));
    }
}

// Advances one axis by dt, then judges the result by how far the container really moved. Since
// setContentOffset clamps, hitting a limit shows up as a tiny movement, which ends the motion or
// turns it into a spring-back.
bool ZelkScrollView::stepAxis(Axis axis, AxisMotion& motion, float dt) {
    if (_dragging) {
        return false;
    }
    const bool horizontal = axis == Axis::X;
    Vec2 upperOffset = maxContainerOffset();
    Vec2 lowerOffset = minContainerOffset();
    Vec2 oldOffset = getContentOffset();
    const float upper = component(upperOffset, horizontal);
    const float lower = component(lowerOffset, horizontal);
    const float old = component(oldOffset, horizontal);

    // The curve is walked by time: the current velocity tells how far along it the axis is, so damping
    // the velocity moves the axis further along and shortens what is left.
    const float scale = motion.startVelocity >= 0.0f ? kCurveScale : -kCurveScale;
    // Solves velocity = 3 * scale * (1 - t)^2 for t, where t is in seconds and 1 means rest. A
    // velocity of 2000 gives 0, 500 gives 0.5, and the fling limit of 4000 gives about -0.41. The
    // max keeps the root defined if velocity and scale differ in sign.
    const float t0 = 1.0f - std::sqrt(std::max(motion.velocity / (3.0f * scale), 0.0f));
    // The cubic rises again beyond 1, so the cap is what brings the axis to rest.
    const float t = std::min(t0 + dt, 1.0f);
    Vec2 target = oldOffset;
    // Adds only the difference between two curve points, so the motion continues from the current
    // offset even after damping has shifted t0.
    component(target, horizontal) += scale * (easeOut(t) - easeOut(t0));
    setContentOffset(target, false);
    // Read back because the clamp may have shortened the step.
    Vec2 newOffset = getContentOffset();
    const float moved = std::fabs(component(newOffset, horizontal) - old);

    const bool out = old > upper || old < lower;
    // Less than one unit in a frame counts as stopped.
    if (moved >= 1.0f) {
        motion.velocity = scale * (3.0f * t * t - 6.0f * t + 3.0f);
        if (out && motion.bounceState == Bounce::None) {
            // Applied once per frame while the content is outside its range and not yet springing
            // back. Damping 500 to 400 moves t from 0.5 to about 0.55 and cuts the remaining
            // distance from 83 to about 60.
            motion.velocity *= kOverscrollDamping;
        }
        return true;
    }
    // The overscroll has run out of speed, so the same callback goes on with a new motion back to
    // the bound that was crossed.
    if (out && motion.bounceState == Bounce::None) {
        const Bounce state = old < lower ? Bounce::UpToMinimum : Bounce::DownToMaximum;
        startSpringBack(motion, old, state == Bounce::UpToMinimum ? lower : upper, state);
        return true;
    }
    if (motion.bounceState != Bounce::None) {
        // The curve stops short of its last point; land exactly on the end of the content.
        component(newOffset, horizontal) = motion.bounceState == Bounce::UpToMinimum ? lower : upper;
        setContentOffset(newOffset, false);
    }
    return false;
}

void ZelkScrollView::startSpringBack(AxisMotion& motion, float offset, float bound, Bounce state) {
    motion.bounceState = state;
    // The enum's number supplies the sign: 1 raises an offset below the minimum, -1 lowers one
    // above the maximum.
    motion.velocity =
        velocityCovering(std::fabs(bound - offset)) * static_cast<float>(static_cast<int32_t>(state));
    // stepAxis takes the direction of the curve from startVelocity, so it must change together
    // with velocity.
    motion.startVelocity = motion.velocity;
}

void ZelkScrollView::checkAndDoUnOverScroll() {
    struct AxisCheck {
        Axis axis;
        // A reference, so startSpringBack writes to the member that the scheduled step reads.
        AxisMotion& motion;
        glanport::SEL_SCHEDULE step;
    };
    const AxisCheck checks[] = {
        {Axis::Y, _motionY, schedule_selector(ZelkScrollView::computeScrollY)},
        {Axis::X, _motionX, schedule_selector(ZelkScrollView::computeScrollX)},
    };
    for (const AxisCheck& check : checks) {
        const bool horizontal = check.axis == Axis::X;
        Vec2 offsetPoint = getContentOffset();
        Vec2 lowerPoint = minContainerOffset();
        Vec2 upperPoint = maxContainerOffset();
        const float offset = component(offsetPoint, horizontal);
        const float lower = component(lowerPoint, horizontal);
        const float upper = component(upperPoint, horizontal);
        if (offset < lower) {
            startSpringBack(check.motion, offset, lower, Bounce::UpToMinimum);
        } else if (offset > upper) {
            startSpringBack(check.motion, offset, upper, Bounce::DownToMaximum);
        } else {
            // An axis within its range keeps whatever motion it has.
            continue;
        }
        schedule(check.step);
    }
}

// --- zoom --------------------------------------------------------------------------------------------------

float ZelkScrollView::getZoomScale() const {
    return _container ? _container->getScale() : 1.0f;
}

void ZelkScrollView::setZoomScale(float scale) {
    // Compares the requested scale before clamping; an equal one returns without telling the
    // delegate.
    if (!_zoomEnabled || !_container || scale == _container->getScale()) {
        return;
    }
    // The point under the fingers (or the view's centre) stays where it is on screen.
    const Vec2 viewCenter =
        _touchLength == 0.0f ? Vec2(_viewSize.width * 0.5f, _viewSize.height * 0.5f) : _touchPoint;
    const Vec2 center = convertToWorldSpace(viewCenter);
    // Must be taken before the scale changes. Going from scale 1 to 2 at offset 0 with the centre
    // at 100, container point 100 moves to 200, and the correction of -100 brings it back under
    // the centre.
    const Vec2 centerInContainer = _container->convertToNodeSpace(center);
    _container->setScale(clampBetween(scale, _minScale, _maxScale));
    const Vec2 movedCenter = _container->convertToWorldSpace(centerInContainer);
    if (_delegate) {
        // The delegate sees the new scale here but still the old offset; scrollViewDidScroll
        // follows from the correction below.
        _delegate->scrollViewDidZoom(this);
    }
    setContentOffset(_container->getPosition() + (center - movedCenter), false);
}

void ZelkScrollView::setZoomScale(float scale, bool animated) {
    if (!_zoomEnabled) {
        return;
    }
    if (animated) {
        setZoomScaleInDuration(scale, kAnimatedScrollSeconds);
    } else {
        setZoomScale(scale);
    }
}

void ZelkScrollView::setZoomScaleInDuration(float scale, float seconds) {
    if (!_zoomEnabled) {
        return;
    }
    if (seconds <= 0.0f) {
        setZoomScale(scale);
        return;
    }
    const float current = getZoomScale();
    if (scale != current) {
        // The tween runs on the view, which receives updateTweenAction, so stopScrollAnimation,
        // which stops the container's actions, does not end it.
        runAction(glanport::ActionTween::create(seconds, kZoomScaleKey, current, scale));
    }
}

void ZelkScrollView::updateTweenAction(float value, const std::string& key) {
    if (key == kZoomScaleKey) {
        // Goes through the normal setter, so every step is clamped and re-centred.
        setZoomScale(value);
    }
}

void ZelkScrollView::pause(glanport::Ref* /*sender*/) {
    if (!_container) {
        return;
    }
    // Reaches the container and its direct children. Decelerations are scheduled on the view
    // itself and are not paused here.
    _container->pauseSchedulerAndActions();
    for (Node* child : _container->getChildren()) {
        child->pauseSchedulerAndActions();
    }
}

void ZelkScrollView::resume(glanport::Ref* /*sender*/) {
    if (!_container) {
        return;
    }
    for (Node* child : _container->getChildren()) {
        child->resumeSchedulerAndActions();
    }
    _container->resumeSchedulerAndActions();
}

// --- touch -------------------------------------------------------------------------------------------------

void ZelkScrollView::setTouchEnabled(bool enabled) {
    Layer::setTouchEnabled(enabled);
    if (!enabled) {
        // Forgets fingers still down, so they cannot count towards the touch limit or select a
        // pinch once touch is enabled again.
        clearTouchState();
        _touches.clear();
    }
}

void ZelkScrollView::registerWithTouchDispatcher() {
    // Never swallowing: the buttons inside the view must see the same fingers.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

void ZelkScrollView::clearTouchState() {
    _dragging = false;
    _touchMoved = false;
}

bool ZelkScrollView::touchInsideViewRect(glanport::Touch* touch) const {
    return getViewRect().containsPoint(touch->getLocation());
}

bool ZelkScrollView::touchBegan(glanport::Touch* touch, glanport::Event* /*event*/) {
    if (!isVisible() || !touch) {
        return false;
    }
    // Once a drag has passed its threshold no further finger is accepted, so a scroll cannot turn
    // into a pinch. A third finger that arrives earlier is tracked, but touchMoved does nothing
    // while three are down.
    if (_touches.size() >= 3 || _touchMoved || !touchInsideViewRect(touch)) {
        return false;
    }
    if (!_touches.contains(touch)) {
        _touches.pushBack(touch);
    }
    if (_touches.size() == 1) {
        beginDrag(touch);
    } else if (_touches.size() == 2) {
        beginPinch();
    }
    return true;
}

void ZelkScrollView::beginDrag(glanport::Touch* touch) {
    _touchPoint = convertTouchToNodeSpace(touch);
    // Also halts a running deceleration at its next step.
    _dragging = true;
    _touchMoved = false;
    _scrollDistance = Vec2::zero();
    _touchLength = 0.0f;
    // The first measured interval counts from the moment the finger came down.
    _lastMoveTime = static_cast<int64_t>(ZelkUtil::getMillisecondNow());
    _moveHistory.clear();
    _motionX.velocity = 0.0f;
    _motionY.velocity = 0.0f;
    _lastMoveInterval = 0;
}

void ZelkScrollView::beginPinch() {
    _touchPoint = touchMidpointInView();
    _touchLength = fingerDistanceInContainer();
    // Switches touchMoved over to pinching. When one of the two fingers lifts, the other does not
    // resume dragging, because only beginDrag sets the flag again.
    _dragging = false;
}

Vec2 ZelkScrollView::touchMidpointInView() const {
    return (convertTouchToNodeSpace(_touches.at(0)) + convertTouchToNodeSpace(_touches.at(1))) * 0.5f;
}

float ZelkScrollView::fingerDistanceInContainer() const {
    // Measuring in the container's space divides out its current scale, which movePinch relies on.
    return _container->convertTouchToNodeSpace(_touches.at(0))
        .distance(_container->convertTouchToNodeSpace(_touches.at(1)));
}

void ZelkScrollView::touchMoved(glanport::Touch* touch, glanport::Event* /*event*/) {
    if (!isVisible() || !_touches.contains(touch)) {
        return;
    }
    if (_touches.size() == 1 && _dragging) {
        moveDrag(touch);
    } else if (_touches.size() == 2 && !_dragging) {
        movePinch();
    }
}

float ZelkScrollView::pointsPerPixelMean() const {
    const glanport::GLView* glView = Director::getInstance()->getOpenGLView();
    return glView ? (glView->getScaleX() + glView->getScaleY()) * 0.5f : 1.0f;
}

void ZelkScrollView::moveDrag(glanport::Touch* touch) {
    const Vec2 newPoint = convertTouchToNodeSpace(touch);
    Vec2 delta = newPoint - _touchPoint;
    // Movement across the scroll direction is dropped before the threshold test, so it cannot
    // start a drag.
    if (_direction == kHorizontal) {
        delta.y = 0.0f;
    } else if (_direction == kVertical) {
        delta.x = 0.0f;
    }
    if (!_touchMoved) {
        // The view's scale turns points into pixels, and the DPI turns those into inches. At scale
        // 1 and 160 DPI the threshold of 7/160 inch is 7 points.
        const float inches =
            delta.length() * pointsPerPixelMean() / static_cast<float>(glanport::Device::getDPI());
        if (inches < kMoveThresholdInches) {
            // _touchPoint stays at the touch-down position, so small moves add up until they reach
            // the threshold.
            return;
        }
        // The content starts following the finger from here, without catching up on the threshold.
        delta = Vec2::zero();
    }
    _touchPoint = newPoint;
    _touchMoved = true;
    // _touchPoint is already updated, so a finger that leaves the view and returns does not make
    // the content jump by the distance covered outside.
    if (!getViewRect().containsPoint(convertToWorldSpace(newPoint))) {
        return;
    }
    _moveHistory.push_back({delta, _lastMoveInterval});
    if (_moveHistory.size() > kMoveHistoryLength) {
        _moveHistory.pop_front();
    }
    _scrollDistance = delta;
    setContentOffset(getContentOffset() + delta, false);
    const int64_t now = static_cast<int64_t>(ZelkUtil::getMillisecondNow());
    _lastMoveInterval = static_cast<int32_t>(now - _lastMoveTime);
    _lastMoveTime = now;
}

void ZelkScrollView::movePinch() {
    if (_touchLength <= 0.0f) {
        // Both fingers came down on the same spot: there is no distance to compare with.
        return;
    }
    // The current scale cancels out, so the result depends on the start of the pinch and not on
    // earlier events. Fingers 100 apart at scale 1 that spread to 150 give 1.5; the container
    // distance is then 100 again, and the next event still gives 1.5.
    setZoomScale(getZoomScale() * fingerDistanceInContainer() / _touchLength);
}

void ZelkScrollView::touchEnded(glanport::Touch* touch, glanport::Event* /*event*/) {
    if (!isVisible() || !_touches.contains(touch)) {
        return;
    }
    endTouch(touch, true);
}

void ZelkScrollView::touchCancelled(glanport::Touch* touch, glanport::Event* /*event*/) {
    if (!isVisible() || !_touches.contains(touch)) {
        return;
    }
    endTouch(touch, false);
}

void ZelkScrollView::endTouch(glanport::Touch* touch, bool fling) {
    // Checked before the touch is erased, so a size of 1 means this is the last finger.
    if (fling && _touches.size() == 1) {
        startFling();
    }
    _touches.eraseObject(touch);
    if (_touches.empty()) {
        clearTouchState();
    }
}

void ZelkScrollView::startFling() {
    Vec2 distance;
    int64_t intervalMs = 0;
    for (const Move& move : _moveHistory) {
        distance += move.delta;
        intervalMs += move.intervalMs;
    }
    _moveHistory.clear();
    // Avoids a division by zero after a tap or a pinch, where no moves were recorded and the
    // distance is zero as well.
    if (intervalMs <= 1) {
        intervalMs = 1;
    }
    const float seconds = static_cast<float>(intervalMs) / 1000.0f;
    // Moves of 10, 12 and 8 points with 48 ms in total give 30 / 0.048 = 625 points per second.
    // The limit of 4000 keeps a fling to about 1886 points and 1.4 seconds.
    const float velocityX = clampBetween(distance.x / seconds, -kMaxFlingVelocity, kMaxFlingVelocity);
    const float velocityY = clampBetween(distance.y / seconds, -kMaxFlingVelocity, kMaxFlingVelocity);
    _motionX = AxisMotion{velocityX, velocityX, Bounce::None};
    _motionY = AxisMotion{velocityY, velocityY, Bounce::None};
    // Both axes are scheduled even at zero velocity, because a step without movement is what
    // detects content released outside its range and starts the spring-back.
    schedule(schedule_selector(ZelkScrollView::computeScrollX));
    schedule(schedule_selector(ZelkScrollView::computeScrollY));
}

// --- clipping and drawing ----------------------------------------------------------------------------------

bool ZelkScrollView::checkClipped(const Vec2& localPoint) const {
    if (_clippingToBounds && !Rect(Vec2::zero(), _viewSize).containsPoint(localPoint)) {
        return true;
    }
    const Node* parent = getParent();
    // Asks each ancestor in turn with the point in that ancestor's space, so a point visible here
    // is still clipped if an outer scroll view hides it.
    return parent && parent->checkClipped(nodeToParentTransform().apply(localPoint));
}

PixelBox ZelkScrollView::scissorBoxFor(const PixelBox& viewBox, const glanport::ScissorState& enclosing) {
    if (!enclosing.enabled) {
        return viewBox;
    }
    const PixelBox& outer = enclosing.box;
    const GLint left = std::max(viewBox.x, outer.x);
    const GLint bottom = std::max(viewBox.y, outer.y);
    const GLint right = std::min(viewBox.x + viewBox.width, outer.x + outer.width);
    const GLint top = std::min(viewBox.y + viewBox.height, outer.y + outer.height);
    PixelBox box;
    box.x = left;
    box.y = bottom;
    // Without this test, boxes that do not overlap would give a negative width or height, which
    // glScissor rejects. For overlap, a view at x = 50 with width 100 inside a box from 0 to 120
    // gets width 70.
    if (right > left && top > bottom) {
        box.width = right - left;
        box.height = top - bottom;
    }
    return box;
}

void ZelkScrollView::visit(glanport::Renderer& renderer, const glanport::AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    if (_clippingToBounds) {
        // Must be paired with endClipping around the child drawing, or siblings drawn later would
        // be cut to this view's box.
        beginClipping(renderer);
    }
    Layer::visit(renderer, parentTransform);
    if (_clippingToBounds) {
        endClipping(renderer.getStateCache());
    }
}

void ZelkScrollView::beginClipping(glanport::Renderer& renderer) {
    glanport::GLStateCache& state = renderer.getStateCache();
    // Saved before the state is changed, since endClipping puts it back. Nested views each keep
    // their own copy, so the scissors unwind in order.
    _parentScissorRect = state.saveScissorState();
    _scissorRestored = _parentScissorRect.enabled;
    const PixelBox box = scissorBoxFor(renderer.designRectToPixels(getViewRect()), _parentScissorRect);
    state.setScissorTestEnabled(true);
    state.setScissorBox(box);
}

void ZelkScrollView::endClipping(glanport::GLStateCache& state) {
    if (_scissorRestored) {
        state.restoreScissorState(_parentScissorRect);
    } else {
        // No enclosing scissor was active, so turning the test off is enough and the box can keep
        // its last value.
        state.setScissorTestEnabled(false);
    }
}
