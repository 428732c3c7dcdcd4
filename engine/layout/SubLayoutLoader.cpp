/*
 * Replaces a sub-layout element with the root of the layout file it names. createNode() makes a
 * temporary SubLayoutNode, onHandleProperty() stores the file and timeline settings on it, and
 * finishNode() reads the file and returns the embedded root instead of the element. Before that,
 * the element's properties are laid over the root and its timeline settings are passed to the
 * animation manager found in the root's user object.
 */
#include "engine/layout/SubLayoutLoader.h"

#include <json/value.h>

#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutValues.h"
#include "engine/layout/SubLayoutNode.h"
#include "engine/layout/SubLayoutVisibleListener.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

SubLayoutLoader* SubLayoutLoader::create() {
    return createInitialized<SubLayoutLoader>();
}

Node* SubLayoutLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    return SubLayoutNode::create();
}

bool SubLayoutLoader::onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) {
    auto* element = dynamic_cast<SubLayoutNode*>(node);
    if (!element) {
        return false;
    }
    std::string error;
    std::string text;
    bool flag = false;
    float number = 0.0f;
    bool valid = true;
    if (property.name == "file") {
        if ((valid = LayoutValues::readString(property.value, &text, &error))) {
            element->setFile(text);
        }
    } else if (property.name == "startFromVisible") {
        if ((valid = LayoutValues::readBool(property.value, &flag, &error))) {
            element->setStartFromVisible(flag);
        }
    } else if (property.name == "timelineName") {
        if ((valid = LayoutValues::readString(property.value, &text, &error))) {
            element->setTimelineName(text);
        }
    } else if (property.name == "stretchFactor") {
        // Two tests are needed: a number the reader accepts can still be 0, and then error is
        // empty and the message below is supplied. A rejected value leaves the element's earlier
        // factor, 1 by default, in place.
        valid = LayoutValues::readNumber(property.value, 0.0, kMaxStretchFactor, &number, &error) &&
                number > 0.0f;
        if (valid) {
            element->setStretchFactor(number);
        } else if (error.empty()) {
            error = "expected a number above 0";
        }
    } else {
        return false;
    }
    if (!valid) {
        reader->warn("property \"" + property.name + "\" ignored: " + error);
    }
    return true;
}

Node* SubLayoutLoader::finishNode(Node* node, const Json::Value& properties, Node* parent,
                                  const Size& parentSize, LayoutReader* reader) {
    auto* element = dynamic_cast<SubLayoutNode*>(node);
    if (!element || element->getFile().empty()) {
        reader->warn("sub-layout without a \"file\" skipped");
        return nullptr;
    }
    const Size& ownSize = element->getContentSize();
    // One positive side is enough for the element's own size to count. An element of 200 x 0 is
    // read at 200 x 0, while one of 0 x 0 is read at the parent's size.
    const Size readingSize = (ownSize.width > 0.0f || ownSize.height > 0.0f) ? ownSize : parentSize;
    Node* embedded = reader->readEmbeddedLayout(element->getFile(), readingSize);
    if (!embedded) {
        return nullptr;
    }
    // The element's properties go first, because applyTimelineSettings() looks at the root's
    // resulting visibility and installs a listener that would otherwise react to changes made
    // here.
    applyElementProperties(embedded, properties, parent, parentSize, reader);
    applyTimelineSettings(*element, embedded, dynamic_cast<AnimationManager*>(embedded->getUserObject()),
                          reader);
    return embedded;
}

void SubLayoutLoader::applyElementProperties(Node* embedded, const Json::Value& properties, Node* parent,
                                             const Size& parentSize, LayoutReader* reader) {
    if (!properties.isObject()) {
        return;
    }
    for (const std::string& name : properties.getMemberNames()) {
        // The size was the embedded layout's reading size; its root keeps the size its own file gives it.
        if (name == "size" || name == "sizeType") {
            continue;
        }
        const LayoutProperty property{name, LayoutValues::member(properties, name.c_str()), properties,
                                      parent, parentSize};
        // The result is ignored, so names meant for the element alone, such as "file", simply pass
        // through this loop.
        handleCommonProperty(embedded, property, reader);
    }
}

void SubLayoutLoader::applyTimelineSettings(const SubLayoutNode& element, Node* embedded,
                                            AnimationManager* manager, LayoutReader* reader) {
    // Without an animation manager there is nothing to tune, and no visibility listener is
    // installed either.
    if (!manager) {
        return;
    }
    bool changed = false;
    if (element.getStretchFactor() != 1.0f) {
        manager->setTimeStretch(element.getStretchFactor());
        changed = true;
    }
    if (!element.getTimelineName().empty()) {
        const int id = manager->getSequenceId(element.getTimelineName());
        // An unknown name keeps the embedded layout's own auto-play timeline. It does not set
        // changed, so by itself it causes no restart.
        if (id == Timeline::kNoTimeline) {
            reader->warn("\"" + element.getFile() + "\" has no timeline \"" + element.getTimelineName() +
                         "\"");
        } else {
            manager->setAutoPlaySequenceId(id);
            changed = true;
        }
    }
    if (element.isStartFromVisible()) {
        embedded->setVisibleListener(SubLayoutVisibleListener::create());
        // A hidden root returns before the restart below. The stretch and auto-play timeline set
        // above are already stored in the manager and are used when the listener starts it.
        if (!embedded->isVisible()) {
            // It starts when it is first shown.
            manager->stopAnimations();
            return;
        }
    }
    // Restarting makes the new stretch or timeline count from the beginning. With neither changed,
    // the playback is left as it is.
    if (changed) {
        manager->runAutoPlaySequence();
    }
}

}  // namespace glanport
