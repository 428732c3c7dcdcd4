#pragma once

namespace glanport {
class NodeLoaderLibrary;
}

// The framework's classes that layout files can name.
class ZelkNodeLoaders {
public:
    // "ZelkScrollView", "ZelkClipLayer", "ZelkMaskSprite" and "ZelkClipNode", beside what the library
    // already holds.
    static void registerAll(glanport::NodeLoaderLibrary& library);
};
