#pragma once

#include "engine/layout/NodeLoader.h"

namespace glanport {

class AnimationManager;
class SubLayoutNode;

// "SubLayout": embeds the layout file named by "file". The embedded root takes the element's place; the
// element's own properties (other than "size", which is the embedded layout's reading size) override the
// embedded root's. "startFromVisible", "timelineName" and "stretchFactor" tune its timelines.
class SubLayoutLoader : public NodeLoader {
public:
    static constexpr float kMaxStretchFactor = 1000.0f;

    static SubLayoutLoader* create();

    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) override;
    Node* finishNode(Node* node, const Json::Value& properties, Node* parent, const Size& parentSize,
                     LayoutReader* reader) override;

private:
    void applyElementProperties(Node* embedded, const Json::Value& properties, Node* parent,
                                const Size& parentSize, LayoutReader* reader);
    void applyTimelineSettings(const SubLayoutNode& element, Node* embedded, AnimationManager* manager,
                               LayoutReader* reader);
};

}  // namespace glanport
