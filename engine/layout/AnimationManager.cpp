/*
 * Plays named timelines by turning their keyframe tracks into tagged actions on the animated
 * nodes, and by running a clock action that fires the timeline's callbacks and then
 * onClockFinished. Timelines and tracks are added first; a run then removes the previous run's
 * actions, starts the tracks and starts the clock. When the clock ends, the nodes are put on their
 * last values, a chained timeline starts and the listeners are told. The clock runs on the root
 * node, or on the special target once a motion layout has been given one.
 */
#include "engine/layout/AnimationManager.h"

#include <cmath>
#include <utility>

#include "base/Log.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/layout/AnimationManagerDelegate.h"
#include "engine/layout/TimelineTrackAction.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "AnimationManager";
constexpr float kMaxTimeStretch = 1000.0f;

// Several actions on a node may carry the same tag, so this repeats until none is found.
void removeActionsByTag(Node* node, int tag) {
    while (node->getActionByTag(tag)) {
        node->stopActionByTag(tag);
    }
}

}  // namespace

AnimationManager* AnimationManager::create() {
    return createInitialized<AnimationManager>();
}

AnimationManager::~AnimationManager() = default;

// A timeline's id is its index in _timelines, which getTimeline relies on. Names must be unique
// because getSequenceId returns the first match.
Timeline* AnimationManager::addTimeline(const std::string& name, float length) {
    if (name.empty() || getSequenceId(name) != Timeline::kNoTimeline) {
        log(LogPriority::Warn, kLogTag, "timeline name \"%s\" is empty or already taken", name.c_str());
        return nullptr;
    }
    if (!std::isfinite(length) || length < 0.0f) {
        log(LogPriority::Warn, kLogTag, "timeline \"%s\" has an unusable length", name.c_str());
        return nullptr;
    }
    Timeline* timeline = Timeline::create(static_cast<int>(_timelines.size()), name, length);
    _timelines.pushBack(timeline);
    // Each node's track table has one slot per timeline, so nodes already known grow with it;
    // lookups by sequence id elsewhere index the table without a check.
    for (AnimatedNode& animated : _animatedNodes) {
        animated.tracksBySequence.resize(_timelines.size());
    }
    return timeline;
}

Timeline* AnimationManager::getTimeline(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= _timelines.size()) {
        return nullptr;
    }
    return _timelines.at(static_cast<size_t>(id));
}

int AnimationManager::getSequenceId(const std::string& name) const {
    for (Timeline* timeline : _timelines) {
        if (timeline->getName() == name) {
            return timeline->getId();
        }
    }
    return Timeline::kNoTimeline;
}

// A node has at most one track per property in a timeline: adding a second one for the same
// property replaces the first.
void AnimationManager::addTrack(Node* node, int sequenceId, TimelineTrack track) {
    if (!node || !getTimeline(sequenceId)) {
        log(LogPriority::Warn, kLogTag, "track without a node or timeline %d ignored", sequenceId);
        return;
    }
    AnimatedNode* animated = findAnimatedNode(node);
    if (!animated) {
        // The root holds this manager, so the manager does not hold the root.
        _animatedNodes.push_back(AnimatedNode{node, RetainPtr<Node>(node != _rootNode ? node : nullptr), {}});
        animated = &_animatedNodes.back();
        animated->tracksBySequence.resize(_timelines.size());
    }
    std::vector<TimelineTrack>& tracks = animated->tracksBySequence[static_cast<size_t>(sequenceId)];
    for (TimelineTrack& existing : tracks) {
        if (existing.getProperty() == track.getProperty()) {
            existing = std::move(track);
            return;
        }
    }
    tracks.push_back(std::move(track));
}

// Returns a copy, so changing the result does not change the animation.
std::vector<TimelineTrack> AnimationManager::getTracks(const Node* node, int sequenceId) const {
    const AnimatedNode* animated = findAnimatedNode(node);
    if (!animated || !getTimeline(sequenceId)) {
        return {};
    }
    return animated->tracksBySequence[static_cast<size_t>(sequenceId)];
}

// Accepts values above 0 and up to 1000. A running timeline keeps its pace, because the stretch is
// worked into the actions when they are created.
void AnimationManager::setTimeStretch(float stretch) {
    if (!std::isfinite(stretch) || stretch <= 0.0f || stretch > kMaxTimeStretch) {
        log(LogPriority::Warn, kLogTag, "time stretch %f ignored", static_cast<double>(stretch));
        return;
    }
    _timeStretch = stretch;
}

// Returns the id on success. kNoTimeline covers both an unknown name and a run that could not
// start.
int AnimationManager::runAnimationsForSequenceNamed(const std::string& name, float tween,
                                                    FiniteTimeAction* completion) {
    const int id = getSequenceId(name);
    if (id == Timeline::kNoTimeline) {
        log(LogPriority::Warn, kLogTag, "no timeline named \"%s\"", name.c_str());
        return Timeline::kNoTimeline;
    }
    return runAnimationsForSequenceId(id, tween, completion) ? id : Timeline::kNoTimeline;
}

// The checks come before anything is stopped, so a refused call leaves the running timeline alone.
// An unusable tween is not a reason to refuse; it becomes 0.
bool AnimationManager::runAnimationsForSequenceId(int id, float tween, FiniteTimeAction* completion) {
    Timeline* timeline = getTimeline(id);
    if (!timeline) {
        log(LogPriority::Warn, kLogTag, "no timeline with id %d", id);
        return false;
    }
    if (!clockNode()) {
        log(LogPriority::Warn, kLogTag, "timeline \"%s\" has no root node to run on",
            timeline->getName().c_str());
        return false;
    }
    if (!std::isfinite(tween) || tween < 0.0f) {
        log(LogPriority::Warn, kLogTag, "tween %f is not usable; using 0", static_cast<double>(tween));
        tween = 0.0f;
    }
    // Removing the clock action releases the manager's last reference when only a running motion kept it
    // alive.
    const RetainPtr<AnimationManager> hold(this);
    // The old run's actions go first; otherwise they would write to the same nodes as the new
    // ones, and the old clock would report the end of the new sequence.
    removeManagedActions();
    _runningSequenceId = id;
    runTracks(*timeline, tween);
    runClock(*timeline, tween);
    runCompletion(*timeline, tween, completion);
    return true;
}

bool AnimationManager::runAutoPlaySequence() {
    if (!getTimeline(_autoPlaySequenceId)) {
        return false;
    }
    return runAnimationsForSequenceId(_autoPlaySequenceId);
}

void AnimationManager::stopAnimations() {
    // Removing the clock action releases the manager's last reference when only a running motion kept it
    // alive.
    const RetainPtr<AnimationManager> hold(this);
    removeManagedActions();
    _runningSequenceId = Timeline::kNoTimeline;
}

const std::string& AnimationManager::getRunningSequenceName() const {
    // A static, so the returned reference stays valid when nothing is running.
    static const std::string kNone;
    Timeline* timeline = getTimeline(_runningSequenceId);
    return timeline ? timeline->getName() : kNone;
}

// Retargets a motion, meaning a layout with a single animated node, from that node to the given
// one and plays it there. An empty name picks the autoplay timeline. Returns the id, kNoTimeline
// when the timeline is missing, or kMotionOtherThanOneNode when the node count is not one or the
// target is null.
int AnimationManager::setSpecialTarget(Node* node, const std::string& timelineName) {
    const int id = timelineName.empty() ? _autoPlaySequenceId : getSequenceId(timelineName);
    if (!getTimeline(id)) {
        log(LogPriority::Warn, kLogTag, "motion has no timeline \"%s\"", timelineName.c_str());
        return Timeline::kNoTimeline;
    }
    if (!node || _animatedNodes.size() != 1) {
        log(LogPriority::Error, kLogTag,
            "a motion layout must have exactly one child with keyframes (it has %zu) and a target node",
            _animatedNodes.size());
        return kMotionOtherThanOneNode;
    }
    // Removing the clock action releases the manager's last reference when only a running motion kept it
    // alive.
    const RetainPtr<AnimationManager> hold(this);
    // Must come before the target changes: removeManagedActions looks at the current animated node
    // and clock node, and would miss actions left on the old ones.
    removeManagedActions();
    AnimatedNode& animated = _animatedNodes.front();
    if (animated.node != node) {
        animated.hold.reset(node);
        animated.node = node;
    }
    _specialTarget = node;
    // Records the target's state before the motion moves it; the tracks are read and applied
    // relative to this base.
    _motionBase = TimelineTrack::Base::of(node);
    runAnimationsForSequenceId(id);
    return id;
}

AnimationManager::AnimatedNode* AnimationManager::findAnimatedNode(const Node* node) {
    for (AnimatedNode& animated : _animatedNodes) {
        if (animated.node == node) {
            return &animated;
        }
    }
    return nullptr;
}

const AnimationManager::AnimatedNode* AnimationManager::findAnimatedNode(const Node* node) const {
    return const_cast<AnimationManager*>(this)->findAnimatedNode(node);
}

Node* AnimationManager::clockNode() const {
    return _specialTarget ? _specialTarget : _rootNode;
}

// Gives each node with tracks one action that drives them all. The stretch applies to the timeline
// but not to the tween: length 2 at stretch 1.5 after a tween of 0.5 lasts 0.5 + 3 = 3.5 seconds.
void AnimationManager::runTracks(const Timeline& timeline, float tween) {
    const float duration = tween + timeline.getLength() * _timeStretch;
    const TimelineTrack::Base* base = _motionBase ? &*_motionBase : nullptr;
    for (AnimatedNode& animated : _animatedNodes) {
        const std::vector<TimelineTrack>& tracks =
            animated.tracksBySequence[static_cast<size_t>(timeline.getId())];
        if (tracks.empty()) {
            continue;
        }
        std::vector<TimelineTrack> retimed;
        retimed.reserve(tracks.size());
        for (const TimelineTrack& track : tracks) {
            // Read at the moment of starting, so the tween leads from wherever the node is now to
            // the first keyframe.
            KeyframeValue start = TimelineTrack::readValue(animated.node, track.getProperty(), base);
            // The stored track stays in unstretched time; only the copy is retimed, so repeated
            // runs do not stretch it again and again.
            retimed.push_back(track.retimed(_timeStretch, tween, start));
        }
        TimelineTrackAction* action = TimelineTrackAction::create(duration, std::move(retimed), _motionBase);
        action->setTag(kTrackActionTag);
        animated.node->runAction(action);
    }
}

// Builds one sequence of waits and callbacks. With tween 0.5, stretch 1, length 3 and callbacks at
// 1 and 2, the waits are 1.5, 1 and a final 1, ending at 3.5. The callbacks must come in ascending
// time, since each wait is the difference from the one before.
void AnimationManager::runClock(const Timeline& timeline, float tween) {
    std::vector<FiniteTimeAction*> steps;
    float reached = 0.0f;
    for (const Timeline::Callback& callback : timeline.getCallbacks()) {
        const float at = tween + callback.time * _timeStretch;
        steps.push_back(DelayTime::create(at - reached));
        // A clone, so the timeline keeps its own action for the next run.
        steps.push_back(callback.action->clone());
        reached = at;
    }
    const float end = tween + timeline.getLength() * _timeStretch;
    // A callback placed after the timeline's end would make this negative; it is held at 0 and the
    // finish follows that callback directly.
    steps.push_back(DelayTime::create(std::max(0.0f, end - reached)));
    steps.push_back(CallFunc::create(this, callfunc_selector(AnimationManager::onClockFinished)));
    Sequence* clock = Sequence::create(steps);
    clock->setTag(kClockActionTag);
    clockNode()->runAction(clock);
}

// This sequence is given neither of the manager's tags, so removeManagedActions does not stop it:
// it runs to its end even if the timeline is stopped or replaced.
void AnimationManager::runCompletion(const Timeline& timeline, float tween, FiniteTimeAction* completion) {
    if (!completion) {
        return;
    }
    const float end = tween + timeline.getLength() * _timeStretch;
    clockNode()->runAction(Sequence::create(DelayTime::create(end), completion));
}

void AnimationManager::settleTracksAtEnd(const Timeline& timeline) {
    // Other nodes' track actions may be stepped after the clock in this frame; the delegate must already
    // see every node on its last keyframe.
    const TimelineTrack::Base* base = _motionBase ? &*_motionBase : nullptr;
    for (AnimatedNode& animated : _animatedNodes) {
        for (const TimelineTrack& track : animated.tracksBySequence[static_cast<size_t>(timeline.getId())]) {
            // Stored tracks are in unstretched time, so the end is the plain length, without tween
            // or stretch.
            TimelineTrack::applyValue(animated.node, track.getProperty(), track.valueAt(timeline.getLength()),
                                      base);
        }
    }
}

void AnimationManager::removeManagedActions() {
    for (AnimatedNode& animated : _animatedNodes) {
        removeActionsByTag(animated.node, kTrackActionTag);
    }
    // The clock node is null when there is neither a root nor a special target.
    if (Node* clock = clockNode()) {
        removeActionsByTag(clock, kClockActionTag);
    }
}

// The last step of the clock. The order matters: the nodes settle first, then the run is marked as
// over, and only then may a chained timeline or a listener start something new whose running id
// must not be overwritten.
void AnimationManager::onClockFinished() {
    Timeline* timeline = getTimeline(_runningSequenceId);
    if (!timeline) {
        return;
    }
    // Removing the clock action releases the manager's last reference when only a running motion kept it
    // alive.
    const RetainPtr<AnimationManager> hold(this);
    settleTracksAtEnd(*timeline);
    removeManagedActions();
    _runningSequenceId = Timeline::kNoTimeline;
    // Set before the chain and the listeners, so both can already read which sequence has just
    // ended.
    _lastCompletedSequenceName = timeline->getName();
    // Chained first, so that a delegate that starts another timeline has the last word.
    if (getTimeline(timeline->getChainedTimelineId())) {
        // A timeline chained to itself starts again here and so loops; the listeners below are
        // still told at the end of each round.
        runAnimationsForSequenceId(timeline->getChainedTimelineId());
    }
    const std::string name = timeline->getName();
    if (_delegate) {
        _delegate->onSequenceCompleted(this, name);
    }
    if (_sequenceCompletedCallback) {
        // A copy, so that the callback may replace itself.
        auto callback = _sequenceCompletedCallback;
        callback(name);
    }
}

}  // namespace glanport
