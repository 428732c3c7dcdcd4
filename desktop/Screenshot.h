#pragma once

#include <string>

#include "engine/renderer/GLContextProvider.h"

// Saves what the surface shows as a PNG: the whole default framebuffer, upright (GL reads rows bottom
// first) and opaque, as a screen capture of a device would be.
class Screenshot {
public:
    static bool save(const glanport::GLContextProvider& surface, const std::string& path, std::string& error);
};
