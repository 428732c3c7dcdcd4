#pragma once

#include <GLES2/gl2.h>

namespace glanport {

struct BlendFunc {
    GLenum source = GL_ONE;
    GLenum destination = GL_ONE_MINUS_SRC_ALPHA;

    // For premultiplied pictures and vertex colours, the engine's normal case.
    static constexpr BlendFunc premultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    // For pictures whose colour is not multiplied by their alpha.
    static constexpr BlendFunc straight() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {GL_ONE, GL_ONE}; }

    bool operator==(const BlendFunc& o) const { return source == o.source && destination == o.destination; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
};

}  // namespace glanport
