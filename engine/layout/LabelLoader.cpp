/*
 * Builds labels from layout properties. createNode() makes an empty label, onHandleProperty()
 * claims the label's own property names without applying them, and finishNode() reads their values
 * from the whole property set. A value that cannot be read leads to a warning through the reader,
 * and its setter is not called.
 */
#include "engine/layout/LabelLoader.h"

#include <json/value.h>

#include <utility>

#include "engine/label/Label.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutValues.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

namespace {

// Must list every name that finishNode() and applyStyle() read; a name left out would be reported
// to the caller as not handled.
const char* const kLabelProperties[] = {
    "text", "font", "fontSize", "dimensions", "horizontalAlignment", "verticalAlignment"};

const std::pair<const char*, TextHAlignment> kHorizontalAlignments[] = {
    {"left", TextHAlignment::Left},
    {"center", TextHAlignment::Center},
    {"right", TextHAlignment::Right},
};

const std::pair<const char*, TextVAlignment> kVerticalAlignments[] = {
    {"top", TextVAlignment::Top},
    {"center", TextVAlignment::Center},
    {"bottom", TextVAlignment::Bottom},
};

}  // namespace

LabelLoader* LabelLoader::create() {
    return createInitialized<LabelLoader>();
}

Node* LabelLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    // The size 24 stays in force when the layout has no valid "fontSize", since applyStyle() then
    // leaves it alone.
    return Label::create("", "", 24.0f);
}

bool LabelLoader::onHandleProperty(Node* /*node*/, const LayoutProperty& property, LayoutReader* /*reader*/) {
    for (const char* name : kLabelProperties) {
        if (property.name == name) {
            return true;  // applied by finishNode()
        }
    }
    return false;
}

Node* LabelLoader::finishNode(Node* node, const Json::Value& properties, Node* /*parent*/,
                              const Size& /*parentSize*/, LayoutReader* reader) {
    // The cast also yields null for a null node, so that comes back unchanged like any node that
    // is not a label.
    auto* label = dynamic_cast<Label*>(node);
    if (!label) {
        return node;
    }
    applyStyle(label, properties, reader);
    const Json::Value& textJson = LayoutValues::member(properties, "text");
    std::string text;
    std::string error;
    // An absent or null "text" is not an error: the label keeps the text it has, and no warning is
    // given.
    if (textJson.isNull()) {
        return node;
    }
    if (LayoutValues::readString(textJson, &text, &error)) {
        label->setString(text);
    } else {
        warnIgnored(reader, "text", error);
    }
    return node;
}

void LabelLoader::applyStyle(Label* label, const Json::Value& properties, LayoutReader* reader) {
    std::string error;
    // Separates absent from invalid: a missing or null property is skipped silently, while a
    // present one that fails to read is warned about by check().
    auto present = [&](const char* name) -> const Json::Value* {
        const Json::Value& value = LayoutValues::member(properties, name);
        return value.isNull() ? nullptr : &value;
    };
    // `error` is captured by reference and the read is an argument of the call, so the message is
    // already filled in when the body runs.
    auto check = [&](const char* name, bool valid) {
        if (!valid) {
            warnIgnored(reader, name, error);
        }
        return valid;
    };
    // These starting values never reach the label, as each setter runs only after a successful
    // read.
    std::string font;
    float fontSize = 0.0f;
    Vec2 dimensions;
    TextHAlignment horizontal = TextHAlignment::Left;
    TextVAlignment vertical = TextVAlignment::Top;
    // The null test has to come first, because the read dereferences v.
    if (const Json::Value* v = present("font");
        v && check("font", LayoutValues::readString(*v, &font, &error))) {
        label->setFontName(font);
    }
    if (const Json::Value* v = present("fontSize");
        v && check("fontSize", LayoutValues::readNumber(*v, kMinFontSize, kMaxFontSize, &fontSize, &error))) {
        label->setFontSize(fontSize);
    }
    if (const Json::Value* v = present("dimensions");
        v && check("dimensions", LayoutValues::readPair(*v, 0.0, kMaxDimension, &dimensions, &error))) {
        label->setDimensions(Size(dimensions.x, dimensions.y));
    }
    if (const Json::Value* v = present("horizontalAlignment");
        v && check("horizontalAlignment",
                   LayoutValues::readChoice(*v, kHorizontalAlignments, &horizontal, &error))) {
        label->setHorizontalAlignment(horizontal);
    }
    if (const Json::Value* v = present("verticalAlignment");
        v &&
        check("verticalAlignment", LayoutValues::readChoice(*v, kVerticalAlignments, &vertical, &error))) {
        label->setVerticalAlignment(vertical);
    }
}

}  // namespace glanport
