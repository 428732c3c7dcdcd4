#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace glanport {

// The element of a document that embeds another layout file. It only lives while the document is read:
// the embedded layout's root takes its place in the tree.
class SubLayoutNode : public Node {
public:
    static SubLayoutNode* create();

    void setFile(const std::string& file) { _file = file; }
    const std::string& getFile() const { return _file; }
    // The embedded root restarts its auto-play timeline each time it is shown and stops when hidden.
    void setStartFromVisible(bool startFromVisible) { _startFromVisible = startFromVisible; }
    bool isStartFromVisible() const { return _startFromVisible; }
    // Replaces the embedded layout's auto-play timeline when not empty.
    void setTimelineName(const std::string& name) { _timelineName = name; }
    const std::string& getTimelineName() const { return _timelineName; }
    // Stretches the embedded layout's timelines in time: 2 plays them at half speed.
    void setStretchFactor(float factor) { _stretchFactor = factor; }
    float getStretchFactor() const { return _stretchFactor; }

private:
    std::string _file;
    bool _startFromVisible = false;
    std::string _timelineName;
    float _stretchFactor = 1.0f;
};

}  // namespace glanport
