#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "engine/actions/ActionTweenDelegate.h"
#include "engine/base/Rect.h"
#include "engine/base/RefVector.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/input/Touch.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/scene/Layer.h"
#include "framework/ZelkScrollViewDelegate.h"

namespace glanport {
class Renderer;
}  // namespace glanport

// A clipped window onto a larger container node, moved by dragging, flinging and (when enabled)
// pinching. Offsets are container positions in the view's space, with the container's lower-left corner
// as its anchor; "head" is the left and top end of the content, "tail" the right and bottom end.
//
// A drag only starts once the finger has travelled a physical distance, so a tap on a button inside the
// view never scrolls it. After the finger lifts, each axis decelerates on its own along a cubic ease-out
// curve; content left outside its range springs back and lands exactly on the end. Overscroll is only
// possible within the four bounce margins, which are 0 until the owner sets them.
class ZelkScrollView : public glanport::Layer, public glanport::ActionTweenDelegate {
public:
    enum Direction { kHorizontal = 0, kVertical = 1, kBoth = 2 };

    static ZelkScrollView* create();
    static ZelkScrollView* create(const glanport::Size& viewSize, glanport::Node* container);
    static ZelkScrollView* create(const glanport::Size& viewSize, float minScale, float maxScale,
                                  glanport::Node* container);

    ZelkScrollView() = default;
    ~ZelkScrollView() override = default;

    // A 200 x 200 view over an empty container.
    bool init() override;
    // A null container gets an empty layer in its place.
    virtual bool initWithViewSize(const glanport::Size& viewSize, glanport::Node* container);
    // The same with zoom enabled between the two limits.
    virtual bool initWithViewSize(const glanport::Size& viewSize, float minScale, float maxScale,
                                  glanport::Node* container);

    // --- settings (stored only) -------------------------------------------------------------------------
    virtual void setDirection(int direction) { _direction = direction; }
    int getDirection() const { return _direction; }
    virtual void setHeadBounceHeight(float height) { _headBounceHeight = height; }
    virtual void setTailBounceHeight(float height) { _tailBounceHeight = height; }
    virtual void setHeadBounceWidth(float width) { _headBounceWidth = width; }
    virtual void setTailBounceWidth(float width) { _tailBounceWidth = width; }
    float getHeadBounceHeight() const { return _headBounceHeight; }
    float getTailBounceHeight() const { return _tailBounceHeight; }
    float getHeadBounceWidth() const { return _headBounceWidth; }
    float getTailBounceWidth() const { return _tailBounceWidth; }
    virtual void setZoomEnabled(bool enabled) { _zoomEnabled = enabled; }
    bool isZoomEnabled() const { return _zoomEnabled; }

    void setDelegate(ZelkScrollViewDelegate* delegate) { _delegate = delegate; }
    ZelkScrollViewDelegate* getDelegate() const { return _delegate; }

    // --- motion -----------------------------------------------------------------------------------------
    // Ends every scroll motion at once: both decelerations, the animated scroll and the container's actions.
    virtual void stopScrollAnimation();
    // Springs back each axis whose offset lies outside its range.
    virtual void checkAndDoUnOverScroll();

    // --- view and container -----------------------------------------------------------------------------
    void setViewSize(const glanport::Size& size);
    const glanport::Size& getViewSize() const { return _viewSize; }
    // Both act on the container, which is what scrolls; the view's own size is the view size.
    using glanport::Node::setContentSize;
    const glanport::Size& getContentSize() const override;
    void setContentSize(const glanport::Size& size) override;
    // Null is ignored; otherwise every child goes and the node becomes the container.
    void setContainer(glanport::Node* container);
    glanport::Node* getContainer() const { return _container; }

    // The container itself is added to the view; every other child goes into the container.
    using glanport::Node::addChild;
    void addChild(glanport::Node* child, int zOrder, int tag) override;

    // The view's rectangle in world points.
    glanport::Rect getViewRect() const;
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    bool isClippingToBounds() const { return _clippingToBounds; }
    size_t getTouchCount() const { return _touches.size(); }
    glanport::Vec2 getVelocity() const { return glanport::Vec2(_motionX.velocity, _motionY.velocity); }

    // --- offsets ----------------------------------------------------------------------------------------
    glanport::Vec2 getContentOffset() const;
    // Clamped into the range widened by the bounce margins; animated moves take 0.15 s.
    void setContentOffset(const glanport::Vec2& offset, bool animated);
    // Not clamped.
    void setContentOffsetInDuration(const glanport::Vec2& offset, float seconds);
    glanport::Vec2 minContainerOffset() const;
    glanport::Vec2 maxContainerOffset() const;
    // Clamps the offset into its range on the axes the direction scrolls.
    void relocateContainer(bool animated);

    // --- zoom -------------------------------------------------------------------------------------------
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float seconds);
    float getZoomScale() const;
    void updateTweenAction(float value, const std::string& key) override;

    // Pauses or resumes the container's and its children's callbacks and actions.
    void pause(glanport::Ref* sender);
    void resume(glanport::Ref* sender);

    // --- touch ------------------------------------------------------------------------------------------
    void setTouchEnabled(bool enabled) override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(glanport::Touch* touch, glanport::Event* event) override;
    void touchMoved(glanport::Touch* touch, glanport::Event* event) override;
    void touchEnded(glanport::Touch* touch, glanport::Event* event) override;
    void touchCancelled(glanport::Touch* touch, glanport::Event* event) override;

    // --- clipping ---------------------------------------------------------------------------------------
    bool hasClippingArea() const override { return _clippingToBounds; }
    // Points outside the viewport are hidden, whatever the container's size.
    bool checkClipped(const glanport::Vec2& localPoint) const override;
    // The part of the view's box (frame pixels) that an enclosing scissor leaves visible. A view wholly
    // outside the enclosing box gets an empty box so that none of its content leaks into the enclosing
    // clipper's area.
    static glanport::PixelBox scissorBoxFor(const glanport::PixelBox& viewBox,
                                            const glanport::ScissorState& enclosing);

    // Draws the children clipped to the view rectangle, inside any scissor already in force.
    void visit(glanport::Renderer& renderer, const glanport::AffineTransform& parentTransform) override;

    // Fling physics, public for the tests that pin its numbers.
    static constexpr float kMoveThresholdInches = 7.0f / 160.0f;
    static constexpr float kMaxFlingVelocity = 4000.0f;
    static constexpr float kCurveScale = 2000.0f / 3.0f;
    static constexpr float kOverscrollDamping = 0.8f;
    static constexpr float kAnimatedScrollSeconds = 0.15f;

protected:
    void notifyDidScroll();

private:
    struct Move {
        glanport::Vec2 delta;
        int32_t intervalMs;
    };
    // Whether an axis springs back, and which way; its number is the sign of the spring-back velocity.
    enum class Bounce : int32_t { None = 0, UpToMinimum = 1, DownToMaximum = -1 };
    // One axis of the deceleration; x and y each own one.
    struct AxisMotion {
        float velocity = 0.0f;
        float startVelocity = 0.0f;
        Bounce bounceState = Bounce::None;
    };
    enum class Axis { X, Y };

    bool touchInsideViewRect(glanport::Touch* touch) const;
    float pointsPerPixelMean() const;
    void beginDrag(glanport::Touch* touch);
    void beginPinch();
    void moveDrag(glanport::Touch* touch);
    void movePinch();
    void startFling();
    void endTouch(glanport::Touch* touch, bool fling);
    void clearTouchState();
    float fingerDistanceInContainer() const;
    glanport::Vec2 touchMidpointInView() const;

    void computeScrollX(float dt);
    void computeScrollY(float dt);
    // Returns whether the axis needs another frame.
    bool stepAxis(Axis axis, AxisMotion& motion, float dt);
    void startSpringBack(AxisMotion& motion, float offset, float bound, Bounce state);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();
    void adoptContainer(glanport::Node* container);
    void beginClipping(glanport::Renderer& renderer);
    void endClipping(glanport::GLStateCache& state);

    ZelkScrollViewDelegate* _delegate = nullptr;
    bool _dragging = false;
    glanport::Node* _container = nullptr;
    bool _touchMoved = false;
    bool _clippingToBounds = false;
    glanport::Vec2 _scrollDistance;
    glanport::Vec2 _touchPoint;
    float _touchLength = 0.0f;
    glanport::RefVector<glanport::Touch*> _touches;
    float _minScale = 0.0f;
    float _maxScale = 0.0f;
    glanport::Size _viewSize;
    glanport::ScissorState _parentScissorRect;
    bool _scissorRestored = false;
    float _headBounceWidth = 0.0f;
    float _tailBounceWidth = 0.0f;
    float _headBounceHeight = 0.0f;
    float _tailBounceHeight = 0.0f;
    int64_t _lastMoveTime = 0;
    int32_t _lastMoveInterval = 0;
    AxisMotion _motionY;
    AxisMotion _motionX;
    bool _zoomEnabled = false;
    std::deque<Move> _moveHistory;
    int _direction = kVertical;
};
