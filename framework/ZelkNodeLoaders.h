#pragma once

namespace glanport {
class NodeLoaderLibrary;
}

// The framework's classes that layout files can name. ZelkUtil::loadLayout registers them in the shared
// library on its first call; a reader over a library of its own needs them registered there.
class ZelkNodeLoaders {
public:
    // "ZelkScrollView", "ZelkClipLayer", "ZelkMaskSprite" and "ZelkClipNode", beside what the library
    // already holds.
    static void registerAll(glanport::NodeLoaderLibrary& library);
};
