#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RetainPtr.h"
#include "engine/base/Size.h"

namespace Json {
class Value;
}

namespace glanport {

class AnimationManager;
class Node;
class NodeLoaderLibrary;

// Reads our layout documents (JSON, described in docs/layout-format.md) into node trees.
//
// Each document's root gets an AnimationManager as its unnamed user object, even without timelines. The
// owner a layout is read for receives member names (MemberVariableAssigner) and resolves selectors and
// callback keyframes (SelectorResolver). Anything wrong in a document is logged with the document's name;
// a broken element is skipped, a broken document reads as null. Nothing is ever thrown.
class LayoutReader : public Ref {
public:
    static constexpr int kFormatVersion = 1;
    // Deeper embedding than this is surely a mistake and would only exhaust the stack.
    static constexpr size_t kMaxEmbeddingDepth = 16;
    static constexpr int kMaxNodeDepth = 64;
    static constexpr int kMaxNodesPerDocument = 20000;

    // Returns the text of a layout file and, in *resolvedPath, the name that identifies the file (for
    // cycle detection); an empty *resolvedPath means the file was not found.
    using FileLoader = std::function<std::string(const std::string& name, std::string* resolvedPath)>;

    // A null library means the shared one.
    static LayoutReader* create(NodeLoaderLibrary* library = nullptr);
    ~LayoutReader() override;
    bool init(NodeLoaderLibrary* library);

    // Reads one file through a fresh reader over the shared loaders.
    static Node* loadLayout(const std::string& file, Ref* owner, const Size& readingSize);

    // Resource names go through the engine's file utilities, which refuse names that climb out of the
    // resource directories.
    static FileLoader defaultFileLoader();
    // An empty loader restores the default.
    void setFileLoader(FileLoader loader);

    // The root of the layout, autoreleased; null when the file cannot be read or is not a usable layout.
    // The reading size is what the root's relative sizes and positions are measured against.
    Node* readNodeGraphFromFile(const std::string& file, Ref* owner, const Size& readingSize);
    Node* readNodeGraphFromString(const std::string& text, Ref* owner, const Size& readingSize,
                                  const std::string& documentName = "<text>");

    // --- for node loaders, while a document is read --------------------------------------------------
    Ref* getOwner() const { return _owner; }
    // The root of the document being read (its children may still be missing); null between reads.
    Node* getDocumentRoot() const;
    AnimationManager* getAnimationManager() const;
    // Reads another file as an embedded layout: null (logged) when it is missing, broken, embeds itself
    // directly or indirectly, or nests too deep.
    Node* readEmbeddedLayout(const std::string& file, const Size& readingSize);
    // A selector named by the document, resolved by `target` ("owner" or "root") or else by the owner;
    // null when nobody knows it. *selectorTarget receives the object the selector belongs to.
    SEL_MenuHandler resolveMenuItemSelector(const std::string& target, const std::string& name,
                                            Ref** selectorTarget);
    // Logs a problem of the document being read, naming the document.
    void warn(const std::string& message) const;

private:
    struct Document;
    struct PendingMember {
        std::string target;
        std::string name;
        RetainPtr<Node> node;  // held until the members are handed over, or the read fails
    };

    Node* readDocument(const std::string& text, const std::string& name, const Size& readingSize);
    bool parseJson(const std::string& text, Json::Value* document) const;
    Node* buildDocument(const Json::Value& json, Document& document);
    void readTimelines(const Json::Value& timelines, Document& document);
    void readChainedTimelines(Document& document);
    void readCallbacks(Document& document);
    void readAutoPlay(const Json::Value& autoPlay, Document& document);
    Node* readNode(const Json::Value& json, Node* parent, const Size& parentSize, int depth,
                   Document& document);
    void readMember(const Json::Value& json, Node* node, Document& document);
    void readAnimations(const Json::Value& json, Node* node, const Size& parentSize, Document& document);
    void readTrack(const Json::Value& keyframes, const std::string& propertyName, int sequenceId, Node* node,
                   const Json::Value& properties, const Size& parentSize, Document& document);
    void readChildren(const Json::Value& json, Node* node, int depth, Document& document);
    void assignMembers(Document& document);
    // The object that speaks for `target` ("owner" or "root") and, when that is the root, the owner as
    // second choice.
    std::vector<Ref*> resolversFor(const std::string& target, Ref** targetObject) const;

    RetainPtr<NodeLoaderLibrary> _library;
    FileLoader _fileLoader;
    Ref* _owner = nullptr;
    Document* _document = nullptr;
    std::vector<std::string> _openFiles;
};

}  // namespace glanport
