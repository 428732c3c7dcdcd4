#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/image/Image.h"

namespace glanport {

class GLStateCache;

// An RGBA8 GL texture with the density it was drawn for. Art from a double-density directory has a
// scale factor of 2: its content size in points is its pixel size halved, so it shows as large as the
// single-density art beside it.
//
// After a context loss reload() rebuilds the GL texture from its source. A texture made from a file
// re-decodes that file, so no second copy of every picture stays in memory; one made from an image in
// memory keeps a copy of the uploaded pixels, because nothing else could give them back; a blank one (a
// render target's) keeps nothing, since its owner draws it again.
//
// Every texture counts its pixel bytes in its state cache's texture counter while it has a GL texture.
class Texture2D : public Ref {
public:
    // Null (logged) for an empty image, a non-positive scale factor or a failed upload. With premultiply
    // the colour channels are multiplied by alpha before upload unless the image already is.
    static Texture2D* createWithImage(GLStateCache& stateCache, const Image& image, float scaleFactor,
                                      bool premultiply);
    static Texture2D* createWithFile(GLStateCache& stateCache, const std::string& fullPath, float scaleFactor,
                                     bool premultiply);
    // Room for premultiplied pixels that its owner draws (a render target), with no copy in memory. Its
    // content is undefined until drawn, also after reload(): the owner clears or draws it. Null (logged) for
    // a non-positive size or scale factor, or a failed allocation.
    static Texture2D* createBlank(GLStateCache& stateCache, int pixelsWide, int pixelsHigh,
                                  float scaleFactor);
    ~Texture2D() override;

    // Uploads again in the current context; false (logged) when the source cannot be read any more,
    // which leaves the texture empty (name 0) rather than showing stale data.
    bool reload();

    GLuint getName() const { return _name; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    float getScaleFactor() const { return _scaleFactor; }
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    bool hasAlpha() const { return _hasAlpha; }
    // Empty for textures made from an image in memory.
    const std::string& getSourcePath() const { return _sourcePath; }

    // Linear filtering smooths scaled art; nearest keeps pixel art and 1:1 snapshots crisp.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

private:
    Texture2D(GLStateCache& stateCache, float scaleFactor, bool premultiply);
    // Premultiplies when asked, uploads, and keeps the pixels when there is no file to read them from.
    bool upload(Image image);
    // Makes the GL texture of the given size from the pixels (null: undefined content) and counts its bytes.
    bool allocate(int width, int height, const uint8_t* pixels);
    void applyFilter();
    void releaseGLObject();

    GLStateCache& _stateCache;
    GLuint _name = 0;
    unsigned _contextGeneration = 0;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    float _scaleFactor = 1.0f;
    bool _premultiply = true;
    bool _premultiplied = false;
    bool _hasAlpha = false;
    bool _antiAlias = true;
    bool _blank = false;
    size_t _countedBytes = 0;
    std::string _sourcePath;
    std::vector<uint8_t> _keptPixels;
};

}  // namespace glanport
