/*
 * Fills a loader library with one new loader for each framework class that layouts can name. The
 * strings are the class names layout files use, so changing one breaks the layouts that name it.
 */
#include "framework/ZelkNodeLoaders.h"

#include "engine/layout/NodeLoaderLibrary.h"
#include "framework/ZelkClipLayerLoader.h"
#include "framework/ZelkClipNodeLoader.h"
#include "framework/ZelkMaskSpriteLoader.h"
#include "framework/ZelkScrollViewLoader.h"

void ZelkNodeLoaders::registerAll(glanport::NodeLoaderLibrary& library) {
    library.registerNodeLoader("ZelkScrollView", ZelkScrollViewLoader::create());
    library.registerNodeLoader("ZelkClipLayer", ZelkClipLayerLoader::create());
    library.registerNodeLoader("ZelkMaskSprite", ZelkMaskSpriteLoader::create());
    library.registerNodeLoader("ZelkClipNode", ZelkClipNodeLoader::create());
}
