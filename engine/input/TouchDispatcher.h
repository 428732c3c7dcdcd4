#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchPoint.h"

namespace glanport {

// Routes the host's fingers to targeted delegates.
//
// Delegates are served in ascending priority; equal priorities in order of registration. A delegate that
// returns true from touchBegan claims that finger and alone (with the other claimers) gets its moves, end
// or cancel. A swallowing delegate that claims a finger hides it from every delegate after it.
//
// Every entry point works on a snapshot of the registrations taken when it starts, so delegates may add
// and remove delegates (themselves included) from inside a handler: a removed delegate is never called
// again, not even later in the same dispatch, and an added one is served from the next entry-point call
// on. A delegate that is also a Ref is retained while registered and while a dispatch may still reach it.
class TouchDispatcher : public Ref {
public:
    static TouchDispatcher* create();
    TouchDispatcher() = default;
    ~TouchDispatcher() override;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isDelegateRegistered(TouchDelegate* delegate) const;
    size_t getDelegateCount() const { return _handlers.size(); }

    // While off, no delegate is called; fingers that began earlier are still forgotten when they end.
    void setDispatchEvents(bool dispatchEvents) { _dispatchEvents = dispatchEvents; }
    bool isDispatchEvents() const { return _dispatchEvents; }

    // Entry points for the host's touch natives; positions in frame pixels.
    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    void touchesBegan(int id, float x, float y);
    void touchesMoved(int id, float x, float y);
    void touchesEnded(int id, float x, float y);
    void touchesCancelled(int id, float x, float y);

    // The live touch for a finger id, or null when that finger is not down.
    Touch* getActiveTouch(int id) const;
    size_t getActiveTouchCount() const { return _activeTouches.size(); }

private:
    enum class Phase { Moved, Ended, Cancelled };
    struct Handler;
    using HandlerList = std::vector<std::shared_ptr<Handler>>;

    std::shared_ptr<Handler> findHandler(TouchDelegate* delegate) const;
    void sortHandlers();
    void detachHandler(std::shared_ptr<Handler> handler);

    void beginTouch(const TouchPoint& point, const HandlerList& handlers, Event* event);
    void continueTouch(const TouchPoint& point, Phase phase, const HandlerList& handlers, Event* event);
    void dispatchBegan(Touch* touch, const HandlerList& handlers, Event* event);
    void dispatchClaimed(Touch* touch, Phase phase, const HandlerList& handlers, Event* event);
    void forgetTouch(Touch* touch);
    void finishTouch(Touch* touch, Phase phase, const HandlerList& handlers, Event* event);
    using PointDispatch = std::function<void(const TouchPoint&, const HandlerList&, Event*)>;
    void dispatchEach(const std::vector<TouchPoint>& points, const PointDispatch& dispatch);

    HandlerList _handlers;
    std::map<int, Touch*> _activeTouches;  // one reference each
    unsigned long _nextRegistration = 0;
    bool _dispatchEvents = true;
};

}  // namespace glanport
