#pragma once

#include "engine/base/Size.h"

namespace glanport {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
    float pixelSize = 24.0f;
    // Lines longer than this wrap at spaces, or inside a word wider than the whole line; 0 never wraps.
    int maxLineWidth = 0;
    // The bitmap's size, with the text aligned inside it; a zero dimension fits the text instead.
    Size box;
    TextHAlignment horizontal = TextHAlignment::Left;
    TextVAlignment vertical = TextVAlignment::Top;
};

}  // namespace glanport
