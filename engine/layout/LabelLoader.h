#pragma once

#include "engine/layout/NodeLoader.h"

namespace glanport {

class Label;

// "Label": "text" in "font" (a resource file; the fallback font when it is missing) at "fontSize",
// wrapped and aligned inside "dimensions" by "horizontalAlignment" and "verticalAlignment". The text
// gives the label its size; its colour is the node's "color".
class LabelLoader : public NodeLoader {
public:
    // Beyond these a bad document would only ask for a texture no device can hold.
    static constexpr double kMinFontSize = 1.0;
    static constexpr double kMaxFontSize = 512.0;
    static constexpr double kMaxDimension = 4096.0;

    static LabelLoader* create();

    Node* createNode(Node* parent, LayoutReader* reader) override;
    bool onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) override;
    // Every change of a label renders its text again, so the style is set first and the text last.
    Node* finishNode(Node* node, const Json::Value& properties, Node* parent, const Size& parentSize,
                     LayoutReader* reader) override;

private:
    static void applyStyle(Label* label, const Json::Value& properties, LayoutReader* reader);
};

}  // namespace glanport
