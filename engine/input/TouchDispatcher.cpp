#include "engine/input/TouchDispatcher.h"
#include "engine/base/RetainPtr.h"

#include <algorithm>

#include "base/Log.h"

namespace glanport {

namespace {
constexpr const char* kLogTag = "TouchDispatcher";
}  // namespace

// The registration of one delegate. Snapshots share it with the live list, so a handler removed during a
// dispatch stays readable (and its delegate stays retained) until the dispatch lets go of it.
struct TouchDispatcher::Handler {
    Handler(TouchDelegate* touchDelegate, int handlerPriority, bool swallows, unsigned long order)
        : delegate(touchDelegate),
          ref(dynamic_cast<Ref*>(touchDelegate)),
          priority(handlerPriority),
          swallowsTouches(swallows),
          registration(order) {}
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    bool hasClaimed(const Touch* touch) const {
        return std::find(claimedTouches.begin(), claimedTouches.end(), touch) != claimedTouches.end();
    }
    void unclaim(const Touch* touch) {
        claimedTouches.erase(std::remove(claimedTouches.begin(), claimedTouches.end(), touch),
                             claimedTouches.end());
    }

    TouchDelegate* delegate;
    RetainPtr<Ref> ref;
    int priority;
    bool swallowsTouches;
    unsigned long registration;
    bool removed = false;
    // Not retained: the dispatcher holds every active touch and clears these entries when one ends.
    std::vector<Touch*> claimedTouches;
};

TouchDispatcher* TouchDispatcher::create() {
    auto* dispatcher = new TouchDispatcher();
    dispatcher->autorelease();
    return dispatcher;
}

TouchDispatcher::~TouchDispatcher() {
    removeAllDelegates();
    std::map<int, Touch*> touches;
    touches.swap(_activeTouches);
    for (auto& entry : touches) {
        entry.second->release();
    }
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) {
        log(LogPriority::Warn, kLogTag, "addTargetedDelegate: null delegate ignored");
        return;
    }
    if (findHandler(delegate)) {
        log(LogPriority::Warn, kLogTag, "addTargetedDelegate: delegate %p is already registered",
            static_cast<void*>(delegate));
        return;
    }
    _handlers.push_back(std::make_shared<Handler>(delegate, priority, swallowsTouches, _nextRegistration++));
    sortHandlers();
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    // Layers unregister whenever they leave the stage, registered or not, so a miss is not worth a log line.
    if (auto handler = findHandler(delegate)) {
        detachHandler(handler);
    }
}

void TouchDispatcher::removeAllDelegates() {
    HandlerList old;
    old.swap(_handlers);
    for (auto& handler : old) {
        handler->removed = true;
    }
    // `old` releases the delegates here, after the list is already empty, so a delegate whose destructor
    // unregisters itself finds a consistent dispatcher.
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    auto handler = findHandler(delegate);
    if (!handler) {
        log(LogPriority::Warn, kLogTag, "setPriority: delegate %p is not registered",
            static_cast<void*>(delegate));
        return;
    }
    handler->priority = priority;
    sortHandlers();
}

bool TouchDispatcher::isDelegateRegistered(TouchDelegate* delegate) const {
    return findHandler(delegate) != nullptr;
}

void TouchDispatcher::touchesBegan(const std::vector<TouchPoint>& points) {
    dispatchEach(points, [this](const TouchPoint& point, const HandlerList& handlers, Event* event) {
        beginTouch(point, handlers, event);
    });
}

void TouchDispatcher::touchesMoved(const std::vector<TouchPoint>& points) {
    dispatchEach(points, [this](const TouchPoint& point, const HandlerList& handlers, Event* event) {
        continueTouch(point, Phase::Moved, handlers, event);
    });
}

void TouchDispatcher::touchesEnded(const std::vector<TouchPoint>& points) {
    dispatchEach(points, [this](const TouchPoint& point, const HandlerList& handlers, Event* event) {
        continueTouch(point, Phase::Ended, handlers, event);
    });
}

void TouchDispatcher::touchesCancelled(const std::vector<TouchPoint>& points) {
    dispatchEach(points, [this](const TouchPoint& point, const HandlerList& handlers, Event* event) {
        continueTouch(point, Phase::Cancelled, handlers, event);
    });
}

void TouchDispatcher::touchesBegan(int id, float x, float y) {
    touchesBegan(std::vector<TouchPoint>{{id, x, y}});
}

void TouchDispatcher::touchesMoved(int id, float x, float y) {
    touchesMoved(std::vector<TouchPoint>{{id, x, y}});
}

void TouchDispatcher::touchesEnded(int id, float x, float y) {
    touchesEnded(std::vector<TouchPoint>{{id, x, y}});
}

void TouchDispatcher::touchesCancelled(int id, float x, float y) {
    touchesCancelled(std::vector<TouchPoint>{{id, x, y}});
}

Touch* TouchDispatcher::getActiveTouch(int id) const {
    auto it = _activeTouches.find(id);
    return it == _activeTouches.end() ? nullptr : it->second;
}

std::shared_ptr<TouchDispatcher::Handler> TouchDispatcher::findHandler(TouchDelegate* delegate) const {
    auto it = std::find_if(_handlers.begin(), _handlers.end(),
                           [delegate](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; });
    return it == _handlers.end() ? nullptr : *it;
}

void TouchDispatcher::sortHandlers() {
    std::sort(_handlers.begin(), _handlers.end(),
              [](const std::shared_ptr<Handler>& a, const std::shared_ptr<Handler>& b) {
                  if (a->priority != b->priority) {
                      return a->priority < b->priority;
                  }
                  return a->registration < b->registration;
              });
}

void TouchDispatcher::detachHandler(std::shared_ptr<Handler> handler) {
    // Taken by value: the handler (and with it the delegate's last reference, perhaps) must outlive the
    // erase, so that a delegate destructor that calls back into the dispatcher never sees a list mid-edit.
    handler->removed = true;
    _handlers.erase(std::remove(_handlers.begin(), _handlers.end(), handler), _handlers.end());
}

void TouchDispatcher::dispatchEach(const std::vector<TouchPoint>& points, const PointDispatch& dispatch) {
    // A handler may drop the last outside reference to the dispatcher (a director reset, say).
    const RetainPtr<TouchDispatcher> keep(this);
    {
        // Scoped so that delegates the snapshot alone still holds are released while this dispatcher
        // certainly lives: their destructors may unregister from it.
        Event event;
        const HandlerList snapshot = _handlers;
        for (const TouchPoint& point : points) {
            dispatch(point, snapshot, &event);
        }
    }
}

void TouchDispatcher::beginTouch(const TouchPoint& point, const HandlerList& handlers, Event* event) {
    if (Touch* stale = getActiveTouch(point.id)) {
        // The host lost the end of this finger; its claimers must not wait for it forever.
        log(LogPriority::Debug, kLogTag, "touch %d began again while active: cancelling the old one",
            point.id);
        finishTouch(stale, Phase::Cancelled, handlers, event);
    }
    if (!_dispatchEvents) {
        return;
    }
    auto* touch = new Touch();
    touch->setTouchInfo(point.id, point.x, point.y);
    _activeTouches[point.id] = touch;
    dispatchBegan(touch, handlers, event);
}

void TouchDispatcher::continueTouch(const TouchPoint& point, Phase phase, const HandlerList& handlers,
                                    Event* event) {
    Touch* touch = getActiveTouch(point.id);
    if (!touch) {
        log(LogPriority::Debug, kLogTag, "touch %d is not active: event ignored", point.id);
        return;
    }
    touch->setTouchInfo(point.id, point.x, point.y);
    if (phase == Phase::Moved) {
        if (_dispatchEvents) {
            dispatchClaimed(touch, phase, handlers, event);
        }
    } else {
        finishTouch(touch, phase, handlers, event);
    }
}

void TouchDispatcher::finishTouch(Touch* touch, Phase phase, const HandlerList& handlers, Event* event) {
    if (_dispatchEvents) {
        dispatchClaimed(touch, phase, handlers, event);
    }
    forgetTouch(touch);
}

void TouchDispatcher::dispatchBegan(Touch* touch, const HandlerList& handlers, Event* event) {
    const RetainPtr<Touch> keep(touch);
    for (const auto& handler : handlers) {
        if (handler->removed) {
            continue;
        }
        bool claimed = handler->delegate->touchBegan(touch, event);
        if (getActiveTouch(touch->getID()) != touch) {
            break;  // a handler ended or replaced this finger from inside its call
        }
        if (!claimed) {
            continue;
        }
        if (!handler->removed) {
            handler->claimedTouches.push_back(touch);
        }
        if (handler->swallowsTouches) {
            break;
        }
    }
}

void TouchDispatcher::dispatchClaimed(Touch* touch, Phase phase, const HandlerList& handlers, Event* event) {
    const RetainPtr<Touch> keep(touch);
    for (const auto& handler : handlers) {
        if (handler->removed || !handler->hasClaimed(touch)) {
            continue;
        }
        switch (phase) {
            case Phase::Moved:
                handler->delegate->touchMoved(touch, event);
                break;
            case Phase::Ended:
                handler->delegate->touchEnded(touch, event);
                break;
            case Phase::Cancelled:
                handler->delegate->touchCancelled(touch, event);
                break;
        }
        // No swallowing here: swallowing already kept later delegates from claiming, and every delegate
        // that did claim must hear how its finger ends, even if a re-sort put a swallower ahead of it.
    }
}

void TouchDispatcher::forgetTouch(Touch* touch) {
    auto it = _activeTouches.find(touch->getID());
    if (it == _activeTouches.end() || it->second != touch) {
        return;  // already forgotten by a nested call
    }
    _activeTouches.erase(it);
    for (auto& handler : _handlers) {
        handler->unclaim(touch);
    }
    touch->release();
}

}  // namespace glanport
