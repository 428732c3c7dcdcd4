#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefVector.h"
#include "engine/base/RetainPtr.h"
#include "engine/layout/Timeline.h"
#include "engine/layout/TimelineTrack.h"

namespace glanport {

class AnimationManagerDelegate;
class FiniteTimeAction;
class Node;

// The timelines of one layout root, stored as the root's unnamed user object.
//
// Playing a timeline runs one track action on every node it animates and one clock action on the root
// (the retargeted node after setSpecialTarget) that fires the callback keyframes and ends the timeline.
// Both are ordinary actions: they pause while their node is not running and stop with its cleanup.
//
// Animated nodes other than the root are retained, so a node taken out of the tree never leaves a
// dangling keyframe owner; the root is not, because it owns the manager.
class AnimationManager : public Ref {
public:
    // Tags of the manager's own actions, so that stopping a timeline leaves the node's other actions be.
    static constexpr int kTrackActionTag = 0x71E7;
    static constexpr int kClockActionTag = 0x71E8;
    static constexpr int kMotionOtherThanOneNode = -2;

    static AnimationManager* create();
    ~AnimationManager() override;
    bool init() { return true; }

    void setRootNode(Node* root) { _rootNode = root; }
    Node* getRootNode() const { return _rootNode; }

    // --- timelines ------------------------------------------------------------------------------------
    // Ids are given in order of addition from 0; null (logged) for an empty or duplicate name or a length
    // that is negative or not finite.
    Timeline* addTimeline(const std::string& name, float length);
    const RefVector<Timeline*>& getTimelines() const { return _timelines; }
    Timeline* getTimeline(int id) const;
    // Timeline::kNoTimeline when there is none of that name.
    int getSequenceId(const std::string& name) const;

    // The timeline that plays when the layout is read and when a "startFromVisible" sub-layout is shown.
    void setAutoPlaySequenceId(int id) { _autoPlaySequenceId = id; }
    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }

    // Adds a track of `node` to a timeline; a second track for the same property replaces the first.
    void addTrack(Node* node, int sequenceId, TimelineTrack track);
    // Nodes with at least one track in any timeline.
    size_t getAnimatedNodeCount() const { return _animatedNodes.size(); }
    // The tracks of a node in a timeline (empty when it has none there).
    std::vector<TimelineTrack> getTracks(const Node* node, int sequenceId) const;

    // Every time in every timeline is multiplied by this factor (> 0); 1 plays as laid out.
    void setTimeStretch(float stretch);
    float getTimeStretch() const { return _timeStretch; }

    // --- playing --------------------------------------------------------------------------------------
    // Stops the running timeline and plays this one from its start. With a tween the animated properties
    // first glide from their current values to the first keyframe over `tween` seconds. `completion`
    // runs on the root once the tween and the timeline's length have passed, whatever the timeline does
    // meanwhile, unless the root's actions are stopped. Returns the id, or kNoTimeline (logged).
    int runAnimationsForSequenceNamed(const std::string& name, float tween = 0.0f,
                                      FiniteTimeAction* completion = nullptr);
    bool runAnimationsForSequenceId(int id, float tween = 0.0f, FiniteTimeAction* completion = nullptr);
    // The auto-play timeline from its start without a tween; false when there is none.
    bool runAutoPlaySequence();
    // Stops the running timeline where it is; nodes keep their current values. Pending completion
    // actions are not cancelled.
    void stopAnimations();

    // "" and kNoTimeline while nothing runs; a timeline that ended without a chained one no longer runs.
    const std::string& getRunningSequenceName() const;
    int getRunningSequenceId() const { return _runningSequenceId; }
    const std::string& getLastCompletedSequenceName() const { return _lastCompletedSequenceName; }

    // Not retained: a delegate clears itself before it goes away.
    void setDelegate(AnimationManagerDelegate* delegate) { _delegate = delegate; }
    AnimationManagerDelegate* getDelegate() const { return _delegate; }
    // Called after the delegate for every completed timeline.
    void setSequenceCompletedCallback(std::function<void(const std::string&)> callback) {
        _sequenceCompletedCallback = std::move(callback);
    }

    // --- motion retargeting ---------------------------------------------------------------------------
    // For a motion layout whose timelines animate exactly one node: moves that node's keyframes onto
    // `node`, records its current values so the motion plays relative to them (see TimelineTrack::Base),
    // and runs the named timeline (the auto-play one for an empty name) without a tween. Returns the
    // timeline's id; kNoTimeline when there is no such timeline; kMotionOtherThanOneNode (logged) when the
    // layout animates other than exactly one node or `node` is null. Failures change nothing.
    int setSpecialTarget(Node* node, const std::string& timelineName);

private:
    struct AnimatedNode {
        Node* node = nullptr;
        RetainPtr<Node> hold;  // empty for the root
        // Indexed by timeline id.
        std::vector<std::vector<TimelineTrack>> tracksBySequence;
    };

    AnimatedNode* findAnimatedNode(const Node* node);
    const AnimatedNode* findAnimatedNode(const Node* node) const;
    // The node that carries the clock and the completion actions.
    Node* clockNode() const;
    void runTracks(const Timeline& timeline, float tween);
    void runClock(const Timeline& timeline, float tween);
    void runCompletion(const Timeline& timeline, float tween, FiniteTimeAction* completion);
    void settleTracksAtEnd(const Timeline& timeline);
    void removeManagedActions();
    // Called by the clock when the running timeline reaches its end.
    void onClockFinished();

    Node* _rootNode = nullptr;
    RefVector<Timeline*> _timelines;
    std::vector<AnimatedNode> _animatedNodes;
    int _autoPlaySequenceId = Timeline::kNoTimeline;
    int _runningSequenceId = Timeline::kNoTimeline;
    std::string _lastCompletedSequenceName;
    float _timeStretch = 1.0f;
    std::optional<TimelineTrack::Base> _motionBase;
    Node* _specialTarget = nullptr;
    AnimationManagerDelegate* _delegate = nullptr;
    std::function<void(const std::string&)> _sequenceCompletedCallback;
};

}  // namespace glanport
