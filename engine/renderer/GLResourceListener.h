#pragma once

namespace glanport {

// An object holding GL objects that the texture and program caches do not know (render targets, text
// textures). After a context loss the renderer calls it, once the caches are rebuilt, to make its own
// objects again in the new context.
class GLResourceListener {
public:
    virtual ~GLResourceListener() = default;
    virtual void onGLContextRecreated() = 0;
};

}  // namespace glanport
