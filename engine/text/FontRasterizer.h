#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/text/FontFace.h"
#include "engine/text/TextBitmap.h"
#include "engine/text/TextStyle.h"

namespace glanport {

// Turns UTF-8 text into a coverage bitmap with FreeType. Fonts stay loaded once used; engine thread only.
class FontRasterizer {
public:
    static FontRasterizer* getInstance();

    // Public so that tests can own one; labels share getInstance().
    FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;
    ~FontRasterizer();

    // Whether the font can be used, loading it on first ask; a failure is logged, so a caller can fall
    // back to another font.
    bool loadFont(const std::string& fontPath);
    // An empty bitmap when the font cannot be loaded or the size is unusable (both logged) and for empty
    // text without a box.
    TextBitmap render(const std::string& fontPath, const std::string& utf8, const TextStyle& style);

private:
    FontFace* findFace(const std::string& fontPath);

    FT_LibraryRec_* _library = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> _faces;
};

}  // namespace glanport
