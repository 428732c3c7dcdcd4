#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/base/RetainPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace glanport {

class Action;
class ActionManager;
class NodeVisibleListener;
class Renderer;
class Touch;

// The element of the scene graph. A node owns its children (one reference each) and holds a plain pointer
// to its parent. Its transform places it in its parent's space: the anchor point (a fraction of the
// content size) is the pivot for scale, rotation and skew and is what the position places, unless the
// anchor is ignored for positioning, in which case the position places the lower-left corner.
//
// A node that is not running (not in a running scene) keeps its actions and scheduled callbacks paused;
// they resume when it enters.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- geometry -------------------------------------------------------------------------------------
    // A subclass that overrides a virtual setter which has a convenience overload (setPosition) adds
    // `using Node::setPosition;` so that the overload stays visible.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }

    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The horizontal scale; only meaningful when both scales are equal.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Clockwise, in degrees.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // In degrees: skew X leans vertical edges, skew Y leans horizontal edges.
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- visibility -----------------------------------------------------------------------------------
    // Stores the value first, then tells the listener (old and new value), every time it is called.
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    // Retained; the listener it replaces is released.
    void setVisibleListener(NodeVisibleListener* listener);
    NodeVisibleListener* getVisibleListener() const { return _visibleListener; }

    // --- z-order and integer tag ----------------------------------------------------------------------
    // Children are drawn in ascending z-order; equal z-orders keep the order in which they were added or
    // last reordered.
    virtual void setZOrder(int zOrder);
    int getZOrder() const { return _zOrder; }
    unsigned long getOrderOfArrival() const { return _orderOfArrival; }

    virtual void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    // --- children -------------------------------------------------------------------------------------
    // The short forms take the child's own z-order and tag and go through the full form, so a subclass
    // that redirects children overrides that one.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    // In insertion order until sortAllChildren() (or a visit) has run.
    const RefVector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    // A running child exits before it is detached; cleanup also stops its actions and schedules.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    virtual void sortAllChildren();

    // --- user objects and string tags -----------------------------------------------------------------
    // Retained; the object it replaces is released.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }
    // Setting null removes the entry.
    void setUserObject(const std::string& name, Ref* object);
    Ref* getUserObject(const std::string& name) const;

    // String tags live among the named user objects under a reserved prefix, with a shared marker value.
    void addTagStr(const std::string& tag);
    void addTagStr(const std::vector<std::string>& tags);
    bool hasTagStr(const std::string& tag) const;
    void removeTagStr(const std::string& tag);
    void clearTagStrs();
    // Without the prefix, in the order of the name dictionary.
    std::vector<std::string> getTagStrs() const;

    // The member name a layout gave this node ("" when none); tests and scripts find nodes by it.
    void setMemberName(const std::string& name) { _memberName = name; }
    const std::string& getMemberName() const { return _memberName; }

    // --- clipping query -------------------------------------------------------------------------------
    virtual bool hasClippingArea() const { return false; }
    // Whether a point in this node's space is hidden by this node's clipping area or by an ancestor's.
    virtual bool checkClipped(const Vec2& localPoint) const;

    // --- transforms -----------------------------------------------------------------------------------
    virtual AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, with node points measured from the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

    // --- lifecycle ------------------------------------------------------------------------------------
    // Entering runs top-down (a child sees its parent already running); exiting runs bottom-up (a child
    // leaves while its parent still runs).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and schedules of this node and its whole subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- drawing hooks --------------------------------------------------------------------------------
    // Visits hidden nodes not at all; otherwise children with negative z, then draw(), then the rest, each
    // with this node's world transform (parentTransform after this node's own). A node that must wrap its
    // children's drawing (clipping, scissoring) overrides visit() and builds it from the pieces below.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    // Queues this node's own drawing; the transform maps its content space onto the world.
    virtual void draw(Renderer& renderer, const AffineTransform& transform);

    AffineTransform worldTransformUnder(const AffineTransform& parentTransform) const {
        return parentTransform.after(nodeToParentTransform());
    }
    // Sorts the children first, so the split by z-order holds.
    void visitChildrenBehind(Renderer& renderer, const AffineTransform& transform);
    void visitChildrenInFront(Renderer& renderer, const AffineTransform& transform);

    // --- actions --------------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    size_t getNumberOfRunningActions() const;
    ActionManager* getActionManager() const { return _actionManager; }

    // --- scheduling -----------------------------------------------------------------------------------
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    void schedule(SEL_SCHEDULE selector, float interval = 0, unsigned int repeat = Scheduler::kRepeatForever,
                  float delay = 0);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned int repeat = Scheduler::kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Includes the per-frame update.
    void unscheduleAllSelectors();

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    Scheduler* getScheduler() const { return _scheduler; }

    // --- colour and opacity ---------------------------------------------------------------------------
    // A node's displayed colour and opacity are its own multiplied by its parent's displayed values when
    // the parent cascades them; a node that cascades passes its displayed values on to its children.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

protected:
    // Called after the displayed colour or the displayed opacity changed, so drawing nodes can refresh
    // their vertex colours.
    virtual void onDisplayedColorChanged() {}
    void markTransformDirty();
    // Scenes and layers start as the whole window, placed by their lower-left corner.
    void coverWindow();

private:
    void updateAnchorPointInPoints();
    void detachChild(Node* child, bool cleanup);
    bool isAncestorOrSelf(const Node* node) const;
    void forEachChild(const std::function<void(Node*)>& call);
    Color3B colorPassedToChildren() const;
    uint8_t opacityPassedToChildren() const;

    Vec2 _position;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    mutable AffineTransform _transform;
    mutable AffineTransform _inverse;
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;

    bool _visible = true;
    RetainPtr<NodeVisibleListener> _visibleListener;

    int _zOrder = 0;
    unsigned long _orderOfArrival = 0;
    int _tag = kInvalidTag;
    Node* _parent = nullptr;
    RefVector<Node*> _children;
    bool _reorderChildDirty = false;

    RetainPtr<Ref> _userObject;
    std::string _memberName;
    std::map<std::string, RetainPtr<Ref>> _namedUserObjects;

    bool _running = false;
    RetainPtr<Scheduler> _scheduler;
    RetainPtr<ActionManager> _actionManager;

    Color3B _realColor = Color3B::white();
    Color3B _displayedColor = Color3B::white();
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
};

}  // namespace glanport
