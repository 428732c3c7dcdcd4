#pragma once

#include "engine/layout/NodeLoader.h"

namespace glanport {

class MenuItemImage;
class Sprite;

// "MenuItemImage": a menu item shown by the picture files "normal", "selected" and "disabled" (the last
// two optional), activating the member function "selector" of "target": "owner" (the default) or
// "root", resolved through the reader's selector resolvers. "enabled" false disables it.
class MenuItemImageLoader : public NodeLoader {
public:
    static MenuItemImageLoader* create();

    // An item without a picture yet; finishNode() gives it its pictures, whatever order the document
    // lists them in.
    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) override;
    Node* finishNode(Node* node, const Json::Value& properties, Node* parent, const Size& parentSize,
                     LayoutReader* reader) override;

private:
    // Null when the property is absent or its picture cannot be loaded (logged).
    static Sprite* pictureOf(const Json::Value& properties, const char* name, LayoutReader* reader);
    static void applySelector(MenuItemImage* item, const Json::Value& properties, LayoutReader* reader);
};

}  // namespace glanport
