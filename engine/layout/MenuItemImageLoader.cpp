/*
 * Builds picture menu items in two stages. While the properties are walked, "enabled" is applied
 * at once, and the pictures and the selector are merely claimed. finishNode() then looks those up
 * by name in the whole "properties" object. The loader adds no fields of its own, so one instance
 * can serve many items.
 */
#include "engine/layout/MenuItemImageLoader.h"

#include <json/value.h>

#include "engine/layout/LayoutPictures.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutValues.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"

namespace glanport {

namespace {

// The names finishNode() reads for itself. A name read there but absent from this list would fall
// through handleProperty() and be logged as unknown although it is applied.
const char* const kDeferredProperties[] = {"normal", "selected", "disabled", "selector", "target"};

}  // namespace

MenuItemImageLoader* MenuItemImageLoader::create() {
    return createInitialized<MenuItemImageLoader>();
}

Node* MenuItemImageLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    // An item cannot be made without a normal picture; an empty sprite stands in until finishNode().
    return createInitializedWith<MenuItemImage>(
        [](MenuItemImage* item) { return item->initWithNodes(Sprite::create(), nullptr, nullptr); });
}

bool MenuItemImageLoader::onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) {
    for (const char* name : kDeferredProperties) {
        if (property.name == name) {
            return true;
        }
    }
    if (property.name != "enabled") {
        // False hands the name on to the common properties, such as "position".
        return false;
    }
    auto* item = dynamic_cast<MenuItemImage*>(node);
    bool enabled = true;
    std::string error;
    if (!item || !LayoutValues::readBool(property.value, &enabled, &error)) {
        warnIgnored(reader, property.name, item ? error : "not a menu item");
    } else {
        item->setEnabled(enabled);
    }
    // True even after a bad value: false would send "enabled" on and add a second, misleading
    // warning about an unknown property.
    return true;
}

Node* MenuItemImageLoader::finishNode(Node* node, const Json::Value& properties, Node* /*parent*/,
                                      const Size& /*parentSize*/, LayoutReader* reader) {
    auto* item = dynamic_cast<MenuItemImage*>(node);
    if (!item) {
        return node;
    }
    if (Sprite* normal = pictureOf(properties, "normal", reader)) {
        item->setNormalImage(normal);
    } else if (LayoutValues::member(properties, "normal").isNull()) {
        // Reached when the property is absent or null. A picture that is named but fails to load
        // was already logged by pictureOf(), so it is not reported twice here.
        reader->warn("menu item without a \"normal\" picture shows nothing and cannot be touched");
    }
    // Null is a normal result for these two: they are optional, and the item was created with null
    // for both.
    item->setSelectedImage(pictureOf(properties, "selected", reader));
    item->setDisabledImage(pictureOf(properties, "disabled", reader));
    applySelector(item, properties, reader);
    return node;
}

Sprite* MenuItemImageLoader::pictureOf(const Json::Value& properties, const char* name,
                                       LayoutReader* reader) {
    const Json::Value& value = LayoutValues::member(properties, name);
    if (value.isNull()) {
        return nullptr;
    }
    std::string error;
    SpriteFrame* frame = LayoutPictures::readFrame(value, LayoutPictures::Source::File, &error);
    if (!frame) {
        warnIgnored(reader, name, error);
        return nullptr;
    }
    return Sprite::createWithSpriteFrame(frame);
}

void MenuItemImageLoader::applySelector(MenuItemImage* item, const Json::Value& properties,
                                        LayoutReader* reader) {
    const Json::Value& selectorJson = LayoutValues::member(properties, "selector");
    const Json::Value& targetJson = LayoutValues::member(properties, "target");
    std::string target = "owner";
    std::string error;
    // Checked before the selector, so a bad target is logged even when no selector is given. For
    // example, "parent" reads as a string but matches neither name.
    if (!targetJson.isNull() &&
        (!LayoutValues::readString(targetJson, &target, &error) || (target != "owner" && target != "root"))) {
        warnIgnored(reader, "target", "expected \"owner\" or \"root\"; \"owner\" is used");
        // The read may already have overwritten the default with the refused text, so it is put
        // back.
        target = "owner";
    }
    if (selectorJson.isNull()) {
        return;
    }
    std::string name;
    if (!LayoutValues::readString(selectorJson, &name, &error) || name.empty()) {
        warnIgnored(reader, "selector", "expected the name of a selector");
        return;
    }
    Ref* selectorTarget = nullptr;
    // The resolver fills selectorTarget through the pointer; it is used only together with a
    // selector that was found.
    if (SEL_MenuHandler selector = reader->resolveMenuItemSelector(target, name, &selectorTarget)) {
        item->setTarget(selectorTarget, selector);
    }
}

}  // namespace glanport
