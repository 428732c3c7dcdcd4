#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace Json {
class Value;
}

namespace glanport {

class LayoutReader;
class Node;

// One entry of a node's "properties" object, with what is needed to measure it.
struct LayoutProperty {
    const std::string& name;
    const Json::Value& value;
    // The whole "properties" object, for properties that come in pairs ("position" and "positionType").
    const Json::Value& properties;
    // Null for a document's root.
    Node* parent;
    // The parent's content size; the reading size for a document's root.
    Size parentSize;
};

// Makes the nodes of one class of a layout document. The base class makes plain nodes and handles the
// properties every node has; a loader for another class overrides createNode() and, for its own
// properties, onHandleProperty(), which gets the first say on every property.
class NodeLoader : public Ref {
public:
    static NodeLoader* create();
    virtual bool init() { return true; }

    // Null when the node cannot be made; the reader logs and skips the element.
    virtual Node* createNode(Node* parent, LayoutReader* reader);

    // The loader's own properties: true when it took the property (also when it logged a bad value).
    virtual bool onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader);

    // Called once every property is applied, before keyframes and children. Returns the node that goes
    // into the tree in place of `node` (itself by default); null (logged) drops the element.
    virtual Node* finishNode(Node* node, const Json::Value& properties, Node* parent, const Size& parentSize,
                             LayoutReader* reader);

    // The custom handling first, then the common properties; an unknown property is logged and ignored.
    void handleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader);

protected:
    // The properties of every node; false when the name is not one of them.
    bool handleCommonProperty(Node* node, const LayoutProperty& property, LayoutReader* reader);
};

}  // namespace glanport
