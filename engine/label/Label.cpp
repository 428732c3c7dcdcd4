/*
 * Turns a string and its style into a texture that the Sprite base shows. The setters store a
 * changed value and call updateTexture, which rebuilds the texture from the stored fields alone; a
 * recreated GL context takes the same path. initWithString has to succeed first, because
 * updateTexture needs the renderer it stores.
 */
#include "engine/label/Label.h"

#include <cmath>

#include "base/Log.h"
#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"
#include "engine/text/FontRasterizer.h"

namespace glanport {

namespace {

constexpr const char* kTag = "Label";

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size::zero(), TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical) {
    return createInitializedWith<Label>([&](Label* label) {
        return label->initWithString(text, fontName, fontSize, dimensions, horizontal, vertical);
    });
}

// _renderer is null when initialisation failed before storing it; otherwise the listener entry
// must go, or the renderer would notify a destroyed label.
Label::~Label() {
    if (_renderer) {
        _renderer->removeResourceListener(this);
    }
}

bool Label::init() {
    return initWithString("", "", 24.0f, Size::zero(), TextHAlignment::Left, TextVAlignment::Top);
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical) {
    if (!Sprite::init()) {
        return false;
    }
    _renderer.reset(Director::getInstance()->getRenderer());
    if (!_renderer) {
        log(LogPriority::Error, kTag, "cannot make a label before the renderer exists");
        return false;
    }
    _renderer->addResourceListener(this);
    _text = text;
    _fontName = fontName;
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes.
    if (!(fontSize > 0.0f)) {
        log(LogPriority::Warn, kTag, "font size %g taken as 24", static_cast<double>(fontSize));
        fontSize = 24.0f;
    }
    _fontSize = fontSize;
    _dimensions = dimensions;
    _horizontal = horizontal;
    _vertical = vertical;
    updateTexture();
    return true;
}

// An equal value returns without work, since each update rasterises the whole text and builds a
// new texture. The other setters do the same.
void Label::setString(const std::string& text) {
    if (text != _text) {
        _text = text;
        updateTexture();
    }
}

void Label::setFontName(const std::string& fontName) {
    if (fontName != _fontName) {
        _fontName = fontName;
        updateTexture();
    }
}

// Unlike initWithString, which falls back to 24, an unusable size here leaves the current one in
// place.
void Label::setFontSize(float fontSize) {
    if (!(fontSize > 0.0f)) {
        log(LogPriority::Warn, kTag, "setFontSize: %g ignored", static_cast<double>(fontSize));
        return;
    }
    if (fontSize != _fontSize) {
        _fontSize = fontSize;
        updateTexture();
    }
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions != _dimensions) {
        _dimensions = dimensions;
        updateTexture();
    }
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment != _horizontal) {
        _horizontal = alignment;
        updateTexture();
    }
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment != _vertical) {
        _vertical = alignment;
        updateTexture();
    }
}

// Runs on each texture update, so an unusable font logs its warning each time. An empty name goes
// to the fallback without a warning. _fontName keeps the requested name in both cases.
std::string Label::resolveFontPath() const {
    if (!_fontName.empty()) {
        const std::string path = FileUtils::getInstance()->fullPathForFilename(_fontName);
        if (!path.empty() && FontRasterizer::getInstance()->loadFont(path)) {
            return path;
        }
        log(LogPriority::Warn, kTag, "font '%s' not usable; using the fallback", _fontName.c_str());
    }
    return kFallbackFont;
}

void Label::updateTexture() {
    const float scale = Director::getInstance()->getContentScaleFactor();
    TextStyle style;
    // Points become pixels here: size 24 at scale 2 is rasterised at 48.
    style.pixelSize = _fontSize * scale;
    // Rounded up so the box is never smaller than asked: a width of 100.3 at scale 2 gives 200.6,
    // hence 201 pixels. A zero dimension stays zero and so still means no limit.
    style.box = Size(std::ceil(_dimensions.width * scale), std::ceil(_dimensions.height * scale));
    style.maxLineWidth = static_cast<int>(style.box.width);
    style.horizontal = _horizontal;
    style.vertical = _vertical;
    const TextBitmap bitmap = FontRasterizer::getInstance()->render(resolveFontPath(), _text, style);
    // With nothing to show, as for an empty text, the old texture is dropped so that the previous
    // text does not stay visible; the rect keeps the requested dimensions.
    if (bitmap.empty()) {
        setTexture(nullptr);
        setTextureRect(Rect(Vec2::zero(), _dimensions));
        return;
    }
    const std::vector<uint8_t> rgba = bitmap.toRgba();
    Image image;
    image.initWithRGBAData(rgba.data(), bitmap.width, bitmap.height, true, false);
    // The scale goes along with the pixels so that the texture's content size can be given in
    // points.
    Texture2D* texture = Texture2D::createWithImage(_renderer->getStateCache(), image, scale, true);
    setTexture(texture);
    if (texture) {
        setTextureRect(Rect(Vec2::zero(), texture->getContentSize()));
    }
}

// The text and style are still in memory, so the lost texture is rendered afresh and no pixel copy
// has to be kept.
void Label::onGLContextRecreated() {
    updateTexture();
}

}  // namespace glanport
