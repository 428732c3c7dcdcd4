/*
 * Turns a file name or a frame name from a layout into a texture or a sprite frame. readFrame
 * takes the name out of the JSON value and picks one of the two routes. The file route runs
 * through textureForFile, whose null and *error are passed on unchanged.
 */
#include "engine/layout/LayoutPictures.h"

#include "engine/layout/LayoutValues.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace glanport {

Texture2D* LayoutPictures::textureForFile(const std::string& file, std::string* error) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) {
        *error = "no renderer to load picture \"" + file + "\" with";
        return nullptr;
    }
    // An empty name never reaches the cache. It ends in the same failure branch as a picture that
    // will not load, with the message showing an empty pair of quotes.
    Texture2D* texture = file.empty() ? nullptr : renderer->getTextureCache().addResourceImage(file, true);
    if (!texture) {
        *error = "picture \"" + file + "\" cannot be loaded";
    }
    return texture;
}

SpriteFrame* LayoutPictures::frameForFile(const std::string& file, std::string* error) {
    Texture2D* texture = textureForFile(file, error);
    return texture ? SpriteFrame::create(texture) : nullptr;
}

SpriteFrame* LayoutPictures::frameNamed(const std::string& name, std::string* error) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        *error = "no sprite frame named \"" + name + "\"";
    }
    return frame;
}

SpriteFrame* LayoutPictures::readFrame(const Json::Value& value, Source source, std::string* error) {
    std::string name;
    if (!LayoutValues::readString(value, &name, error)) {
        return nullptr;
    }
    return source == Source::File ? frameForFile(name, error) : frameNamed(name, error);
}

}  // namespace glanport
