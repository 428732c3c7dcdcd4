/*
 * Lets a layout file build a scroll view: createNode makes it empty, then the file's properties
 * arrive one at a time through onHandleProperty. Only two of them reach the view, its visible size
 * and its scrolled content. A bad value costs a warning and leaves that part of the view
 * unchanged.
 */
#include "framework/ZelkScrollViewLoader.h"

#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutValues.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkScrollView.h"

using glanport::LayoutProperty;
using glanport::LayoutReader;
using glanport::LayoutValues;
using glanport::Node;

ZelkScrollViewLoader* ZelkScrollViewLoader::create() {
    return glanport::createInitialized<ZelkScrollViewLoader>();
}

Node* ZelkScrollViewLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    return ZelkScrollView::create();
}

// True means the name is known here, even when its value was unusable; false is left for names
// this loader does not handle.
bool ZelkScrollViewLoader::onHandleProperty(Node* node, const LayoutProperty& property,
                                            LayoutReader* reader) {
    const std::string& name = property.name;
    if (name == "direction" || name == "clipsToBounds" || name == "bounces") {
        return true;
    }
    const bool size = name == "contentSize";
    if (!size && name != "container") {
        return false;
    }
    // Names are sorted out before this cast, so an unknown name gives false whatever the node's
    // type.
    auto* view = dynamic_cast<ZelkScrollView*>(node);
    if (!view) {
        reader->warn("property \"" + name + "\" ignored: not a scroll view");
        return true;
    }
    std::string error;
    if (size) {
        glanport::Vec2 pair;
        // Both numbers must lie between 0 and kMaxCoordinate.
        if (LayoutValues::readPair(property.value, 0.0, LayoutValues::kMaxCoordinate, &pair, &error)) {
            view->setViewSize(glanport::Size(pair.x, pair.y));
        } else {
            reader->warn("property \"" + name + "\" ignored: " + error);
        }
        return true;
    }
    std::string file;
    if (!LayoutValues::readString(property.value, &file, &error)) {
        reader->warn("property \"container\" ignored: " + error);
        return true;
    }
    // The reader has logged why a container could not be read; the view keeps its empty one.
    if (Node* container = reader->readEmbeddedLayout(file, property.parentSize)) {
        view->setContainer(container);
    }
    return true;
}
