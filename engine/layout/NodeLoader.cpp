/*
 * Applies layout properties to nodes and supplies the defaults that other loaders build on.
 * handleProperty() is not virtual and fixes the order: the overridable onHandleProperty() first,
 * then handleCommonProperty(), then a warning. The virtual hooks default to making a plain node,
 * taking no property and handing the node back unchanged. A value that cannot be read is logged
 * and not applied, and the next property can still be handled.
 */
#include "engine/layout/NodeLoader.h"

#include <json/value.h>

#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutValues.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

NodeLoader* NodeLoader::create() {
    return createInitialized<NodeLoader>();
}

Node* NodeLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    return Node::create();
}

bool NodeLoader::onHandleProperty(Node* /*node*/, const LayoutProperty& /*property*/,
                                  LayoutReader* /*reader*/) {
    return false;
}

Node* NodeLoader::finishNode(Node* node, const Json::Value& /*properties*/, Node* /*parent*/,
                             const Size& /*parentSize*/, LayoutReader* /*reader*/) {
    return node;
}

void NodeLoader::handleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) {
    // The || stops at the first taker. A loader that returns true for a common name such as
    // "position" therefore replaces the common handling, and one that returns false keeps it.
    if (onHandleProperty(node, property, reader) || handleCommonProperty(node, property, reader)) {
        return;
    }
    reader->warn("unknown property \"" + property.name + "\" ignored");
}

// Each branch reads into a local and touches the node only when the read succeeded, so a refused
// value leaves the earlier setting in place. The readers put their reason in error, which is
// logged once at the end.
bool NodeLoader::handleCommonProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) {
    const std::string& name = property.name;
    const Json::Value& value = property.value;
    std::string error;
    // Starts true so that a branch with nothing to read, such as "positionType", is not reported
    // as a bad value.
    bool valid = true;
    Vec2 pair;
    float number = 0.0f;
    bool flag = false;
    int integer = 0;
    if (name == "position") {
        LayoutValues::PositionType type = LayoutValues::PositionType::Points;
        // The type is looked up in the whole object, so it does not matter which of the two
        // properties comes first. It is read before the pair, and a bad type drops the position
        // altogether instead of taking the numbers in the wrong unit.
        valid = LayoutValues::readPositionType(LayoutValues::member(property.properties, "positionType"),
                                               &type, &error) &&
                LayoutValues::readPair(value, -LayoutValues::kMaxCoordinate, LayoutValues::kMaxCoordinate,
                                       &pair, &error);
        if (valid) {
            node->setPosition(LayoutValues::positionInPoints(pair, type, property.parentSize));
        }
    } else if (name == "size") {
        LayoutValues::SizeType type = LayoutValues::SizeType::Points;
        // Works as for "position", except that the lower bound is 0: a pair such as [-10, 20] is
        // refused.
        valid = LayoutValues::readSizeType(LayoutValues::member(property.properties, "sizeType"), &type,
                                           &error) &&
                LayoutValues::readPair(value, 0.0, LayoutValues::kMaxCoordinate, &pair, &error);
        if (valid) {
            node->setContentSize(LayoutValues::sizeInPoints(pair, type, property.parentSize));
        }
    } else if (name == "positionType" || name == "sizeType") {
        // Read together with "position" and "size"; a type without its value changes nothing.
    } else if (name == "anchor") {
        if ((valid = LayoutValues::readPair(value, -LayoutValues::kMaxScale, LayoutValues::kMaxScale, &pair,
                                            &error))) {
            node->setAnchorPoint(pair);
        }
    } else if (name == "scale") {
        if ((valid = LayoutValues::readScale(value, &pair, &error))) {
            // A single number in the document sets both axes, so 2 scales x and y by 2.
            node->setScaleX(pair.x);
            node->setScaleY(pair.y);
        }
    } else if (name == "rotation") {
        if ((valid = LayoutValues::readNumber(value, -LayoutValues::kMaxDegrees, LayoutValues::kMaxDegrees,
                                              &number, &error))) {
            node->setRotation(number);
        }
    } else if (name == "skew") {
        if ((valid = LayoutValues::readPair(value, -LayoutValues::kMaxDegrees, LayoutValues::kMaxDegrees,
                                            &pair, &error))) {
            node->setSkewX(pair.x);
            node->setSkewY(pair.y);
        }
    } else if (name == "visible") {
        if ((valid = LayoutValues::readBool(value, &flag, &error))) {
            node->setVisible(flag);
        }
    } else if (name == "opacity") {
        if ((valid = LayoutValues::readOpacity(value, &number, &error))) {
            // The cast cuts off the fraction, so adding a half rounds to the nearest step: 127.6
            // becomes 128.1 and then 128. The top value 255 becomes 255.5 and still fits in eight
            // bits as 255.
            node->setOpacity(static_cast<uint8_t>(number + 0.5f));
        }
    } else if (name == "color") {
        Color3B color;
        if ((valid = LayoutValues::readColor(value, &color, &error))) {
            node->setColor(color);
        }
    } else if (name == "cascadeColor") {
        if ((valid = LayoutValues::readBool(value, &flag, &error))) {
            node->setCascadeColorEnabled(flag);
        }
    } else if (name == "cascadeOpacity") {
        if ((valid = LayoutValues::readBool(value, &flag, &error))) {
            node->setCascadeOpacityEnabled(flag);
        }
    } else if (name == "tag") {
        if ((valid = LayoutValues::readInteger(value, &integer, &error))) {
            node->setTag(integer);
        }
    } else if (name == "zOrder") {
        if ((valid = LayoutValues::readInteger(value, &integer, &error))) {
            node->setZOrder(integer);
        }
    } else if (name == "ignoreAnchor") {
        if ((valid = LayoutValues::readBool(value, &flag, &error))) {
            node->ignoreAnchorPointForPosition(flag);
        }
    } else {
        // The name is not a common property; handleProperty() turns this into the "unknown
        // property" warning.
        return false;
    }
    if (!valid) {
        reader->warn("property \"" + name + "\" ignored: " + error);
    }
    // True means the name was recognised, not that the value was applied; the warning above
    // already covers a bad value.
    return true;
}

}  // namespace glanport
