#pragma once

#include <string>

#include "engine/base/RetainPtr.h"
#include "engine/renderer/GLResourceListener.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/TextStyle.h"

namespace glanport {

// Text drawn as a sprite: the text is rasterised into a texture of its own, white, and the node's colour
// tints it. Any change of text or style renders the texture again. The font is a resource file (found
// through FileUtils); when it is missing or unusable the system's DejaVu Sans is used instead.
//
// Text renders at the content scale factor, so it stays sharp on dense screens while its size in points
// stays the font size.
class Label : public Sprite, public GLResourceListener {
public:
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // With a non-zero width the text wraps to it; with non-zero dimensions it is aligned inside them.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment horizontal,
                         TextVAlignment vertical = TextVAlignment::Top);

    Label() = default;
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment horizontal, TextVAlignment vertical);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return _fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return _dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _horizontal; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _vertical; }

    void onGLContextRecreated() override;

protected:
    ~Label() override;

private:
    // The font actually used: the resource when it loads, else the fallback.
    std::string resolveFontPath() const;
    void updateTexture();

    std::string _text;
    std::string _fontName;
    float _fontSize = 24.0f;
    Size _dimensions;
    TextHAlignment _horizontal = TextHAlignment::Left;
    TextVAlignment _vertical = TextVAlignment::Top;
    RetainPtr<Renderer> _renderer;  // while registered for context loss
};

}  // namespace glanport
