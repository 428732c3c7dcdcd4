#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace glanport {

class NodeLoader;

// The node loaders a reader knows, by the "class" names documents use. The app registers its own
// classes here next to the engine's.
class NodeLoaderLibrary : public Ref {
public:
    // The table every reader uses unless given another; holds the engine's loaders from the start.
    static NodeLoaderLibrary* getInstance();
    // An empty table.
    static NodeLoaderLibrary* create();
    // A table with the engine's loaders.
    static NodeLoaderLibrary* createWithDefaults();
    ~NodeLoaderLibrary() override;
    bool init() { return true; }

    // "Node", "Layer" and "SubLayout".
    void registerDefaultNodeLoaders();
    // Retained; replaces (and releases) a loader registered under the same name. A null loader or an empty
    // name is logged and ignored.
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    // Null when the class is unknown.
    NodeLoader* getNodeLoader(const std::string& className) const;

private:
    std::map<std::string, NodeLoader*> _loaders;
};

}  // namespace glanport
