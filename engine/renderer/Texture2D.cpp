/*
 * Turns decoded images, files or a bare size into GL textures and can build them again after a
 * context loss. The create functions check their input, then go through upload(), or straight to
 * allocate() for a blank texture; reload() takes the same paths again. allocate() and
 * releaseGLObject() are the pair that keeps the GL name, the context generation and the shared
 * byte counter in step. Pixel sizes outlive the GL object, because reload() needs them.
 */
#include "engine/renderer/Texture2D.h"

#include "base/Log.h"
#include "engine/image/Image.h"
#include "engine/renderer/GLStateCache.h"

namespace glanport {

namespace {

const char* const kTag = "Texture";

// Written as !(x > 0) so that NaN is refused too; x <= 0 would let it through. getContentSize()
// divides by this value.
bool acceptableScaleFactor(float scaleFactor) {
    if (!(scaleFactor > 0.0f)) {
        log(LogPriority::Error, kTag, "scale factor %g rejected", static_cast<double>(scaleFactor));
        return false;
    }
    return true;
}

}  // namespace

Texture2D::Texture2D(GLStateCache& stateCache, float scaleFactor, bool premultiply)
    : _stateCache(stateCache), _scaleFactor(scaleFactor), _premultiply(premultiply) {}

Texture2D::~Texture2D() {
    releaseGLObject();
}

Texture2D* Texture2D::createWithImage(GLStateCache& stateCache, const Image& image, float scaleFactor,
                                      bool premultiply) {
    if (!acceptableScaleFactor(scaleFactor)) {
        return nullptr;
    }
    auto* texture = new Texture2D(stateCache, scaleFactor, premultiply);
    // upload() takes its image by value, so premultiplying works on its own Image object and not
    // on the caller's.
    if (!texture->upload(image)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithFile(GLStateCache& stateCache, const std::string& fullPath, float scaleFactor,
                                     bool premultiply) {
    if (!acceptableScaleFactor(scaleFactor)) {
        return nullptr;
    }
    Image image;
    if (!image.initWithImageFile(fullPath)) {
        return nullptr;
    }
    auto* texture = new Texture2D(stateCache, scaleFactor, premultiply);
    // Has to be set before upload(), which keeps a copy of the pixels whenever the path is empty.
    texture->_sourcePath = fullPath;
    if (!texture->upload(std::move(image))) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createBlank(GLStateCache& stateCache, int pixelsWide, int pixelsHigh,
                                  float scaleFactor) {
    if (!acceptableScaleFactor(scaleFactor)) {
        return nullptr;
    }
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log(LogPriority::Error, kTag, "blank texture of %dx%d refused", pixelsWide, pixelsHigh);
        return nullptr;
    }
    auto* texture = new Texture2D(stateCache, scaleFactor, true);
    texture->_blank = true;
    if (!texture->allocate(pixelsWide, pixelsHigh, nullptr)) {
        texture->release();
        return nullptr;
    }
    // No image describes a blank texture, so the flags upload() would have taken from one are set
    // by hand.
    texture->_premultiplied = true;
    texture->_hasAlpha = true;
    texture->autorelease();
    return texture;
}

bool Texture2D::allocate(int width, int height, const uint8_t* pixels) {
    // Dropping the old object first keeps a repeated call from leaking its name or counting its
    // bytes twice.
    releaseGLObject();
    glGenTextures(1, &_name);
    // Remembered so that releaseGLObject() can tell whether the name still belongs to the current
    // context.
    _contextGeneration = _stateCache.getContextGeneration();
    _stateCache.bindTexture2D(0, _name);
    // Rows of RGBA8 are 4-byte aligned; the unpack alignment is global state someone may have changed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Non-power-of-two textures in GLES2 are complete only with clamping and without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    applyFilter();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log(LogPriority::Error, kTag, "upload of %dx%d texture failed (GL error 0x%x)", width, height, error);
        releaseGLObject();
        return false;
    }
    _pixelsWide = width;
    _pixelsHigh = height;
    // Four bytes per pixel: 256x128 counts 131072 bytes. The exact amount is stored so that
    // release subtracts what was added, and a failed upload adds nothing.
    _countedBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
    _stateCache.getTextureBytes().add(_countedBytes);
    return true;
}

bool Texture2D::upload(Image image) {
    if (!image.isValid()) {
        log(LogPriority::Error, kTag, "cannot make a texture of an empty image");
        return false;
    }
    if (_premultiply) {
        image.premultiplyAlpha();
    }
    if (!allocate(image.getWidth(), image.getHeight(), image.getData().data())) {
        return false;
    }
    // Read from the image and not from _premultiply, since an image may arrive already
    // premultiplied when no multiplication was asked for.
    _premultiplied = image.isPremultiplied();
    _hasAlpha = image.hasAlpha();
    if (_sourcePath.empty()) {
        _keptPixels = image.getData();
    }
    return true;
}

bool Texture2D::reload() {
    if (_blank) {
        return allocate(_pixelsWide, _pixelsHigh, nullptr);
    }
    // Released before the source is read, so that a failed read ends with name 0. The pixel size
    // is left alone and still describes the kept pixels below.
    releaseGLObject();
    Image image;
    // The kept pixels are the uploaded ones, so _premultiplied goes along with them; otherwise
    // upload() would multiply by alpha a second time.
    const bool readBack = _sourcePath.empty() ? image.initWithRGBAData(_keptPixels.data(), _pixelsWide,
                                                                       _pixelsHigh, _hasAlpha, _premultiplied)
                                              : image.initWithImageFile(_sourcePath);
    if (!readBack || !upload(std::move(image))) {
        log(LogPriority::Error, kTag, "reload of texture '%s' failed; it stays empty",
            _sourcePath.empty() ? "(from memory)" : _sourcePath.c_str());
        return false;
    }
    return true;
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)) / _scaleFactor;
}

void Texture2D::setAntiAliasTexParameters() {
    // Stored even while there is no GL texture; the next allocate() applies it through
    // applyFilter().
    _antiAlias = true;
    if (_name != 0) {
        _stateCache.bindTexture2D(0, _name);
        applyFilter();
    }
}

void Texture2D::setAliasTexParameters() {
    _antiAlias = false;
    if (_name != 0) {
        _stateCache.bindTexture2D(0, _name);
        applyFilter();
    }
}

// Acts on whichever texture is bound, so callers bind theirs first.
void Texture2D::applyFilter() {
    const GLint filter = _antiAlias ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// May be called repeatedly: with the name and the counted bytes at zero, a second call deletes
// nothing and subtracts nothing.
void Texture2D::releaseGLObject() {
    // A name from a lost context may already stand for another object in the new one.
    if (_name != 0 && _contextGeneration == _stateCache.getContextGeneration()) {
        _stateCache.deleteTexture(_name);
    }
    // A lost context took the pixels with it, so they stop counting either way.
    _stateCache.getTextureBytes().remove(_countedBytes);
    _countedBytes = 0;
    _name = 0;
}

}  // namespace glanport
