#pragma once

#include <string>

#include "engine/base/Size.h"

namespace glanport {
class Node;
}
class ZelkClipLayer;
class ZelkScene;

// How the face screens place their layout: centred in the window and scaled so that the background picture
// "spBG" fills the window's height, inside a clipping layer as big as the window. The design size is what
// of the layout the window shows, in layout points.
struct FitToHeightLayout {
    static constexpr const char* kBackgroundTag = "spBG";
    // Used when the layout has no background to measure.
    static constexpr float kDesignHeight = 768.0f;

    glanport::Node* root = nullptr;
    ZelkClipLayer* clipLayer = nullptr;
    glanport::Size windowSize;
    float scale = 1.0f;
    glanport::Size designSize;

    // Reads the file with the scene as owner and adds the clip layer holding it to the scene. A file that
    // cannot be read gives an empty root (logged), so the scene still works without its pictures.
    static FitToHeightLayout build(ZelkScene* scene, const std::string& file);
    // The scale for a background of that height (its content height times its vertical scale).
    static float scaleFor(float windowHeight, float backgroundHeight);
};
