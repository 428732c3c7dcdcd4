/*
 * Builds sprites from layout documents. createNode() makes an empty sprite, onHandleProperty()
 * applies the flips at once but only acknowledges the picture and blend properties, and
 * finishNode() applies those two from the complete property set. Bad values lead to a warning, and
 * the sprite is kept.
 */
#include "engine/layout/SpriteLoader.h"

#include <json/value.h>

#include "engine/layout/LayoutPictures.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutValues.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"

namespace glanport {

SpriteLoader* SpriteLoader::create() {
    return createInitialized<SpriteLoader>();
}

Node* SpriteLoader::createNode(Node* /*parent*/, LayoutReader* /*reader*/) {
    return Sprite::create();
}

bool SpriteLoader::onHandleProperty(Node* node, const LayoutProperty& property, LayoutReader* reader) {
    const std::string& name = property.name;
    if (name == "picture" || name == "spriteFrame" || name == "blendFunc") {
        return true;  // applied by finishNode()
    }
    if (name != "flipX" && name != "flipY") {
        return false;
    }
    auto* sprite = dynamic_cast<Sprite*>(node);
    bool flip = false;
    std::string error;
    // Without a sprite readBool() is not called and error stays empty, hence the separate message.
    // The property still counts as handled, since the name was recognised.
    if (!sprite || !LayoutValues::readBool(property.value, &flip, &error)) {
        warnIgnored(reader, name, sprite ? error : "not a sprite");
    } else if (name == "flipX") {
        sprite->setFlipX(flip);
    } else {
        sprite->setFlipY(flip);
    }
    return true;
}

Node* SpriteLoader::finishNode(Node* node, const Json::Value& properties, Node* /*parent*/,
                               const Size& /*parentSize*/, LayoutReader* reader) {
    // A node of another kind is passed through unchanged, without a picture or blend function.
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite) {
        return node;
    }
    applyPicture(sprite, properties, reader);
    BlendFunc blend;
    if (readBlendFuncOf(properties, reader, &blend)) {
        sprite->setBlendFunc(blend);
    }
    return node;
}

void SpriteLoader::applyPicture(Sprite* sprite, const Json::Value& properties, LayoutReader* reader) {
    const Json::Value& frameName = LayoutValues::member(properties, "spriteFrame");
    const Json::Value& file = LayoutValues::member(properties, "picture");
    // The frame name wins when both are given. A name that cannot be resolved does not fall back
    // to the file.
    const bool byName = !frameName.isNull();
    if (byName && !file.isNull()) {
        warnIgnored(reader, "picture", "\"spriteFrame\" is given too");
    }
    // Naming no picture is allowed: the sprite stays as createNode() made it, without a warning.
    if (!byName && file.isNull()) {
        return;
    }
    std::string error;
    SpriteFrame* frame = LayoutPictures::readFrame(
        byName ? frameName : file, byName ? LayoutPictures::Source::FrameName : LayoutPictures::Source::File,
        &error);
    if (!frame) {
        // An empty sprite draws nothing, which is the least surprising stand-in for missing art.
        warnIgnored(reader, byName ? "spriteFrame" : "picture", error + "; the sprite shows nothing");
        return;
    }
    sprite->setSpriteFrame(frame);
}

}  // namespace glanport
