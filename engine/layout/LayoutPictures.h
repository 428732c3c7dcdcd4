#pragma once

#include <string>

namespace Json {
class Value;
}

namespace glanport {

class SpriteFrame;
class Texture2D;

// The pictures a layout names, found the way sprites find theirs: files through FileUtils (so the
// resolution directories apply and names that climb out of the resource directories are refused) into
// the renderer's texture cache, frames in the sprite frame cache. Null, with the reason in *error, when
// there is no such picture or no renderer to load it with.
class LayoutPictures {
public:
    static Texture2D* textureForFile(const std::string& file, std::string* error);
    // A frame showing the whole picture of a file.
    static SpriteFrame* frameForFile(const std::string& file, std::string* error);
    static SpriteFrame* frameNamed(const std::string& name, std::string* error);

    enum class Source { File, FrameName };
    // A layout's string value naming a picture file or a sprite frame.
    static SpriteFrame* readFrame(const Json::Value& value, Source source, std::string* error);
};

}  // namespace glanport
