/*
 * Keeps a table from class names to node loaders and owns one reference to each loader in it.
 * Registering retains, while replacing, unregistering and destroying the table release, so these
 * steps must stay balanced. Lookups hand out the stored pointer without retaining it.
 */
#include "engine/layout/NodeLoaderLibrary.h"

#include "base/Log.h"
#include "engine/layout/LabelLoader.h"
#include "engine/layout/LayerColorLoader.h"
#include "engine/layout/LayerLoader.h"
#include "engine/layout/MenuItemImageLoader.h"
#include "engine/layout/MenuLoader.h"
#include "engine/layout/NodeLoader.h"
#include "engine/layout/ParticleSystemLoader.h"
#include "engine/layout/SpriteLoader.h"
#include "engine/layout/SubLayoutLoader.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    // The lambda runs once, on the first call, so the default loaders are registered before any
    // caller sees the shared table. Nothing here releases the instance.
    static NodeLoaderLibrary* instance = [] {
        NodeLoaderLibrary* library = new NodeLoaderLibrary();
        library->registerDefaultNodeLoaders();
        return library;
    }();
    return instance;
}

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    return createInitialized<NodeLoaderLibrary>();
}

NodeLoaderLibrary* NodeLoaderLibrary::createWithDefaults() {
    NodeLoaderLibrary* library = create();
    library->registerDefaultNodeLoaders();
    return library;
}

NodeLoaderLibrary::~NodeLoaderLibrary() {
    for (auto& entry : _loaders) {
        entry.second->release();
    }
}

// Goes through the normal registration, so calling it on a table that already has a custom
// "Sprite" loader replaces that loader. Register replacements after this call.
void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", NodeLoader::create());
    registerNodeLoader("Layer", LayerLoader::create());
    registerNodeLoader("SubLayout", SubLayoutLoader::create());
    registerNodeLoader("Sprite", SpriteLoader::create());
    registerNodeLoader("LayerColor", LayerColorLoader::create());
    registerNodeLoader("Label", LabelLoader::create());
    registerNodeLoader("Menu", MenuLoader::create());
    registerNodeLoader("MenuItemImage", MenuItemImageLoader::create());
    registerNodeLoader("ParticleSystem", ParticleSystemLoader::create());
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    if (className.empty() || !loader) {
        log(LogPriority::Warn, "NodeLoaderLibrary",
            "loader for \"%s\" not registered: empty name or no loader", className.c_str());
        return;
    }
    // Retained before the old loader is released, because both may be the same object. With one
    // reference held, the count goes from 1 to 2 and back to 1; the other order would reach 0 and
    // destroy the loader being registered.
    loader->retain();
    auto found = _loaders.find(className);
    if (found != _loaders.end()) {
        found->second->release();
        found->second = loader;
        return;
    }
    _loaders.emplace(className, loader);
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    auto found = _loaders.find(className);
    if (found == _loaders.end()) {
        return;
    }
    found->second->release();
    _loaders.erase(found);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto found = _loaders.find(className);
    // The caller gets a borrowed pointer and must retain it to keep it beyond an unregister or a
    // replacement.
    return found == _loaders.end() ? nullptr : found->second;
}

}  // namespace glanport
