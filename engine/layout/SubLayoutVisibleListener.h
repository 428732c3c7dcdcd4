#pragma once

#include "engine/scene/NodeVisibleListener.h"

namespace glanport {

// Set on the root of an embedded layout marked "startFromVisible": showing the root plays its auto-play
// timeline from the start, hiding it stops its timelines. Setting the value it already has does nothing.
// The root's animation manager is looked up at each change, so the listener holds no pointers.
class SubLayoutVisibleListener : public NodeVisibleListener {
public:
    static SubLayoutVisibleListener* create();
    bool init() { return true; }

    void onVisibleChanged(Node* node, bool newVisible, bool oldVisible) override;
};

}  // namespace glanport
