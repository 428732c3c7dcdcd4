/*
 * Builds a node tree from JSON text, with steps before and after the tree that depend on their
 * order. readDocument parses the text and keeps the state of the read in a Document on its stack,
 * which _document points to while buildDocument runs. Both that pointer and _owner are put back
 * afterwards, so a node loader can read an embedded layout in the middle of an outer one.
 * Timelines are declared before the nodes because keyframes look them up by name; chaining,
 * callbacks, autoplay and the hand-over of members wait until the tree stands. _openFiles holds
 * the chain of files being read.
 */
#include "engine/layout/LayoutReader.h"

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/JsonText.h"
#include "base/Log.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutValues.h"
#include "engine/layout/MemberVariableAssigner.h"
#include "engine/layout/NodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/layout/SelectorResolver.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "LayoutReader";
// Nesting beyond this is no layout anyone writes; the JSON library would otherwise recurse until the
// stack runs out.
constexpr int kMaxJsonNesting = 256;

// A key outside these lists is logged and otherwise ignored, so a misspelt optional key leaves a
// trace in the log without stopping the read. A new key has to be added here as well as where it
// is read.
const char* const kDocumentKeys[] = {"version", "root", "timelines", "autoPlay"};
const char* const kNodeKeys[] = {"class", "member", "assignTo", "properties", "animations", "children"};
const char* const kTimelineKeys[] = {"name", "length", "next", "callbacks"};

// The latest time a keyframe or callback of a timeline may carry. Lengths are kept as floats, so a
// timeline of 0.7 s is 0.69999999 s long and a keyframe written at 0.7 would fall just past its end: the
// bound is the length rounded up to the next float, and a time read against it is clamped to the length.
double lastMomentOf(float length) {
    // The step is taken in float, before widening to double. For 0.7 it goes from 0.69999999 to
    // 0.70000005, which lets the double 0.7 pass; a step in double would be far too small for
    // that.
    return static_cast<double>(std::nextafter(length, std::numeric_limits<float>::infinity()));
}

// N is deduced from the array, so a list can grow without a separate count. The comparison is by
// text, since one side is a std::string.
template <size_t N>
bool isKnownKey(const std::string& key, const char* const (&known)[N]) {
    return std::any_of(std::begin(known), std::end(known), [&](const char* k) { return key == k; });
}

// One bad side discards both, because percentages of either may be worked out later: 480 x -1
// becomes 0 x 0, not 480 x 0. NaN, infinities and anything above kMaxCoordinate count as bad too;
// zero is allowed.
Size usableReadingSize(const Size& size) {
    auto usable = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= LayoutValues::kMaxCoordinate; };
    if (usable(size.width) && usable(size.height)) {
        return size;
    }
    log(LogPriority::Warn, kLogTag, "reading size %f x %f is not usable; using 0 x 0",
        static_cast<double>(size.width), static_cast<double>(size.height));
    return Size::zero();
}

}  // namespace

// The state of one document, alive for a single call of readDocument. It cannot be copied because
// _document points at this very object while the read runs.
struct LayoutReader::Document {
    std::string name;
    Size readingSize;
    // Set by readNode as soon as the root is created, before its properties are handled. This
    // pointer does not retain the node.
    Node* root = nullptr;
    RetainPtr<AnimationManager> manager;
    // The timelines that were accepted, with the entries that declared them.
    std::vector<std::pair<const Json::Value*, Timeline*>> timelines;
    // Each node held until the members are handed over, or the read fails.
    std::vector<PendingMember> members;
    // Counts each node tried at a permitted depth, including those skipped later. An embedded
    // layout has a Document of its own and so starts again from zero.
    int nodeCount = 0;

    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
};

LayoutReader* LayoutReader::create(NodeLoaderLibrary* library) {
    return createInitialized<LayoutReader>(library);
}

LayoutReader::~LayoutReader() = default;

bool LayoutReader::init(NodeLoaderLibrary* library) {
    _library.reset(library ? library : NodeLoaderLibrary::getInstance());
    _fileLoader = defaultFileLoader();
    return true;
}

Node* LayoutReader::loadLayout(const std::string& file, Ref* owner, const Size& readingSize) {
    LayoutReader* reader = create();
    return reader ? reader->readNodeGraphFromFile(file, owner, readingSize) : nullptr;
}

LayoutReader::FileLoader LayoutReader::defaultFileLoader() {
    return [](const std::string& name, std::string* resolvedPath) {
        ResolvedPath found = FileUtils::getInstance()->resolvePath(name);
        if (!found.found()) {
            // The empty path is what tells readEmbeddedLayout that the file was not found. An
            // existing file with empty text keeps its path and goes on to the parser.
            resolvedPath->clear();
            return std::string();
        }
        *resolvedPath = found.path;
        return FileUtils::getInstance()->getStringFromFile(found.path);
    };
}

void LayoutReader::setFileLoader(FileLoader loader) {
    _fileLoader = loader ? std::move(loader) : defaultFileLoader();
}

// The previous owner is put back so that a read started from inside another one on this reader
// does not change whom the outer document talks to. readEmbeddedLayout leaves _owner alone, which
// is why embedded layouts share the owner of the outer read.
Node* LayoutReader::readNodeGraphFromFile(const std::string& file, Ref* owner, const Size& readingSize) {
    Ref* previousOwner = _owner;
    _owner = owner;
    Node* root = readEmbeddedLayout(file, readingSize);
    _owner = previousOwner;
    return root;
}

// Text has no resolved path, so nothing is added to _openFiles for it. Files it embeds are still
// checked for depth and cycles among themselves.
Node* LayoutReader::readNodeGraphFromString(const std::string& text, Ref* owner, const Size& readingSize,
                                            const std::string& documentName) {
    Ref* previousOwner = _owner;
    _owner = owner;
    Node* root = readDocument(text, documentName, readingSize);
    _owner = previousOwner;
    return root;
}

Node* LayoutReader::getDocumentRoot() const {
    return _document ? _document->root : nullptr;
}

AnimationManager* LayoutReader::getAnimationManager() const {
    return _document ? _document->manager : nullptr;
}

Node* LayoutReader::readEmbeddedLayout(const std::string& file, const Size& readingSize) {
    // The number of open files is the depth of embedding, the outermost file included. With 16
    // open, the next one is refused before it is even loaded.
    if (_openFiles.size() >= kMaxEmbeddingDepth) {
        warn("\"" + file + "\" not read: layouts nest deeper than " + std::to_string(kMaxEmbeddingDepth));
        return nullptr;
    }
    std::string resolved;
    const std::string text = _fileLoader(file, &resolved);
    if (resolved.empty()) {
        log(LogPriority::Warn, kLogTag, "layout file \"%s\" not found", file.c_str());
        return nullptr;
    }
    // Resolved paths are compared because one file can be asked for under different names. Only
    // files still open count: a layout may embed the same file twice side by side, but when a
    // embeds b and b embeds a, the second a is refused.
    if (std::find(_openFiles.begin(), _openFiles.end(), resolved) != _openFiles.end()) {
        warn("\"" + file + "\" not embedded: it would embed itself");
        return nullptr;
    }
    _openFiles.push_back(resolved);
    Node* root = readDocument(text, file, readingSize);
    // This also runs when the document was unusable; otherwise the file would stay marked as open
    // and later reads of it would be refused as cycles.
    _openFiles.pop_back();
    return root;
}

SEL_MenuHandler LayoutReader::resolveMenuItemSelector(const std::string& target, const std::string& name,
                                                      Ref** selectorTarget) {
    Ref* targetObject = nullptr;
    // The first candidate that knows the name wins. For "root" that is the root and then the
    // owner, and both are told that the root is the target object. The caller gets back the
    // candidate that answered, so a selector meant for the root can come back belonging to the
    // owner.
    for (Ref* candidate : resolversFor(target, &targetObject)) {
        auto* resolver = dynamic_cast<SelectorResolver*>(candidate);
        if (!resolver) {
            continue;
        }
        if (SEL_MenuHandler selector = resolver->onResolveMenuItemSelector(targetObject, name)) {
            *selectorTarget = candidate;
            return selector;
        }
    }
    warn("menu selector \"" + name + "\" not resolved");
    *selectorTarget = nullptr;
    return nullptr;
}

void LayoutReader::warn(const std::string& message) const {
    log(LogPriority::Warn, kLogTag, "%s: %s", _document ? _document->name.c_str() : "<no document>",
        message.c_str());
}

Node* LayoutReader::readDocument(const std::string& text, const std::string& name, const Size& readingSize) {
    // Must be declared before the Document. document.timelines keeps pointers into this value, and
    // locals are destroyed in reverse order, so the JSON outlives them.
    Json::Value json;
    if (!parseJson(text, &json)) {
        log(LogPriority::Warn, kLogTag, "%s: not a layout document (JSON error above)", name.c_str());
        return nullptr;
    }
    Document document;
    document.name = name;
    document.readingSize = usableReadingSize(readingSize);
    document.manager.reset(AnimationManager::create());
    // Not null when this is an embedded layout read from within an outer document, which goes on
    // with its own state once the pointer is restored below.
    Document* previous = _document;
    _document = &document;
    Node* root = buildDocument(json, document);
    _document = previous;
    // The manager goes before the nodes the document still holds for their members.
    document.manager = nullptr;
    return root;
}

bool LayoutReader::parseJson(const std::string& text, Json::Value* document) const {
    JsonText::Rules rules;
    rules.strict = true;
    rules.maxNesting = kMaxJsonNesting;
    std::string errors;
    if (!JsonText::read(text, *document, &errors, rules)) {
        // Logged directly rather than through warn(): _document has not been switched yet, so
        // warn() would blame the outer document for a fault in an embedded one.
        log(LogPriority::Warn, kLogTag, "JSON error: %s", errors.c_str());
        return false;
    }
    return true;
}

// Gives up on the whole document only when it is not an object, has another version or has no
// usable root. Trouble in timelines, callbacks, autoplay or members costs just the element
// concerned.
Node* LayoutReader::buildDocument(const Json::Value& json, Document& document) {
    if (!json.isObject()) {
        warn("a layout document is a JSON object");
        return nullptr;
    }
    for (const std::string& key : json.getMemberNames()) {
        if (!isKnownKey(key, kDocumentKeys)) {
            warn("unknown document member \"" + key + "\" ignored");
        }
    }
    const Json::Value& version = LayoutValues::member(json, "version");
    // The type is tested before the value, so the string "1" is turned down like a missing
    // version.
    if (!version.isInt() || version.asInt() != kFormatVersion) {
        warn("unsupported \"version\" (this reader reads version " + std::to_string(kFormatVersion) + ")");
        return nullptr;
    }
    const Json::Value& rootJson = LayoutValues::member(json, "root");
    if (!rootJson.isObject()) {
        warn("the document has no \"root\" node");
        return nullptr;
    }
    const Json::Value& timelines = LayoutValues::member(json, "timelines");
    // Has to come before readNode: keyframes are attached while the nodes are read, and
    // readAnimations finds their timelines by name in the manager.
    readTimelines(timelines, document);
    Node* root = readNode(rootJson, nullptr, document.readingSize, 0, document);
    // document.root is the node the loader first created, but finishNode may return a different
    // one. The manager was bound to the first node in readNode, so a root that was swapped makes
    // the document unusable.
    if (!root || root != document.root) {
        warn(root ? "a document's root cannot be replaced by an embedded layout"
                  : "the root node is not usable");
        return nullptr;
    }
    root->setUserObject(document.manager);
    // By now every accepted timeline has its id, so "next" may name one that stands later in the
    // array.
    readChainedTimelines(document);
    // Waits for the finished tree because a callback aimed at "root" is resolved by the root node
    // itself.
    readCallbacks(document);
    // Starts playback, so the tracks, chained timelines and callbacks must be in place before it.
    readAutoPlay(LayoutValues::member(json, "autoPlay"), document);
    assignMembers(document);
    return root;
}

// Declares names and lengths only; "next" and "callbacks" are left for later passes over
// document.timelines. An entry that is skipped does not get into that list, so the later passes do
// not see it.
void LayoutReader::readTimelines(const Json::Value& timelines, Document& document) {
    if (timelines.isNull()) {
        return;
    }
    if (!timelines.isArray()) {
        warn("\"timelines\" must be an array");
        return;
    }
    for (const Json::Value& entry : timelines) {
        std::string name;
        float length = 0.0f;
        std::string error;
        // This test also keeps out entries that are not objects: member() gives null for them and
        // readString fails. getMemberNames() below therefore gets an object.
        if (!LayoutValues::readString(LayoutValues::member(entry, "name"), &name, &error) ||
            !LayoutValues::readNumber(LayoutValues::member(entry, "length"), 0.0, LayoutValues::kMaxSeconds,
                                      &length, &error)) {
            warn("timeline skipped: \"name\" or \"length\": " + error);
            continue;
        }
        for (const std::string& key : entry.getMemberNames()) {
            if (!isKnownKey(key, kTimelineKeys)) {
                warn("unknown timeline member \"" + key + "\" ignored");
            }
        }
        if (Timeline* timeline = document.manager->addTimeline(name, length)) {
            // Stores the address of the entry inside the parsed JSON, which stays unchanged until
            // the read is over.
            document.timelines.emplace_back(&entry, timeline);
        } else {
            warn("timeline \"" + name + "\" skipped");
        }
    }
}

void LayoutReader::readChainedTimelines(Document& document) {
    for (auto& [entry, timeline] : document.timelines) {
        const Json::Value& next = LayoutValues::member(*entry, "next");
        if (next.isNull()) {
            continue;
        }
        const int id =
            next.isString() ? document.manager->getSequenceId(next.asString()) : Timeline::kNoTimeline;
        // Covers a "next" that is not a string as well as an unknown name. The timeline itself is
        // kept, just unchained.
        if (id == Timeline::kNoTimeline) {
            warn("\"next\" of timeline \"" + timeline->getName() + "\" names no timeline");
            continue;
        }
        timeline->setChainedTimelineId(id);
    }
}

void LayoutReader::readCallbacks(Document& document) {
    for (auto& [entry, timeline] : document.timelines) {
        const Json::Value& callbacks = LayoutValues::member(*entry, "callbacks");
        if (callbacks.isNull()) {
            continue;
        }
        if (!callbacks.isArray()) {
            warn("\"callbacks\" of timeline \"" + timeline->getName() + "\" must be an array");
            continue;
        }
        for (const Json::Value& callback : callbacks) {
            float time = 0.0f;
            std::string name;
            // Stands when "target" is left out. A target that is present but not a string makes
            // the callback fail the test below instead.
            std::string target = "owner";
            std::string error;
            const Json::Value& targetJson = LayoutValues::member(callback, "target");
            if (!LayoutValues::readNumber(LayoutValues::member(callback, "time"), 0.0,
                                          lastMomentOf(timeline->getLength()), &time, &error) ||
                !LayoutValues::readString(LayoutValues::member(callback, "name"), &name, &error) ||
                (!targetJson.isNull() && !LayoutValues::readString(targetJson, &target, &error))) {
                warn("callback of timeline \"" + timeline->getName() + "\" skipped: " + error);
                continue;
            }
            // Brings back times that passed the widened bound. On a 0.7 s timeline, 0.70000004 is
            // accepted and becomes the float 0.70000005, just past the end; the minimum sets it to
            // the length.
            time = std::min(time, timeline->getLength());
            Ref* targetObject = nullptr;
            Action* action = nullptr;
            for (Ref* candidate : resolversFor(target, &targetObject)) {
                auto* resolver = dynamic_cast<SelectorResolver*>(candidate);
                // Candidates that resolve nothing are passed over, and the first action returned
                // ends the search. If nobody answers, action stays null.
                if (resolver && (action = resolver->onResolveCallbackKeyframe(targetObject, name))) {
                    break;
                }
            }
            // The result is null both when there is no action and when the action is not a finite
            // one. The message below tells the two apart by looking at action itself.
            auto* finite = dynamic_cast<FiniteTimeAction*>(action);
            if (!finite) {
                warn("callback \"" + name + "\" of timeline \"" + timeline->getName() +
                     (action ? "\" skipped: its action never ends" : "\" not resolved"));
                continue;
            }
            timeline->addCallback(time, finite);
        }
    }
}

void LayoutReader::readAutoPlay(const Json::Value& autoPlay, Document& document) {
    if (autoPlay.isNull()) {
        return;
    }
    const int id =
        autoPlay.isString() ? document.manager->getSequenceId(autoPlay.asString()) : Timeline::kNoTimeline;
    // A value that is not a string ends here too. Nothing is started then, but the layout is still
    // returned.
    if (id == Timeline::kNoTimeline) {
        warn("\"autoPlay\" names no timeline");
        return;
    }
    document.manager->setAutoPlaySequenceId(id);
    document.manager->runAutoPlaySequence();
}

// Reads a node and, through readChildren, everything below it; null leaves out the whole subtree.
// The order matters: the node is created, gets its properties and is finished, and only then come
// member name, keyframes and children, which all go to the node finishNode returned.
Node* LayoutReader::readNode(const Json::Value& json, Node* parent, const Size& parentSize, int depth,
                             Document& document) {
    // The root has depth 0, so depths 0 to 64 are allowed. A node that is too deep is refused
    // before the counter is raised.
    if (depth > kMaxNodeDepth || ++document.nodeCount > kMaxNodesPerDocument) {
        warn("node skipped: the tree is deeper than " + std::to_string(kMaxNodeDepth) + " or has more than " +
             std::to_string(kMaxNodesPerDocument) + " nodes");
        return nullptr;
    }
    std::string className;
    std::string error;
    if (!json.isObject() ||
        !LayoutValues::readString(LayoutValues::member(json, "class"), &className, &error)) {
        warn("node skipped: a node is an object with a \"class\" string");
        return nullptr;
    }
    for (const std::string& key : json.getMemberNames()) {
        if (!isKnownKey(key, kNodeKeys)) {
            warn("unknown node member \"" + key + "\" ignored");
        }
    }
    NodeLoader* loader = _library->getNodeLoader(className);
    if (!loader) {
        warn("node of unknown class \"" + className + "\" skipped");
        return nullptr;
    }
    Node* node = loader->createNode(parent, this);
    if (!node) {
        warn("node of class \"" + className + "\" could not be made; skipped");
        return nullptr;
    }
    // No parent means the root of this document. It is recorded before the properties are handled
    // so that the loader can already reach it through getDocumentRoot().
    if (!parent) {
        document.root = node;
        document.manager->setRootNode(node);
    }
    const Json::Value& properties = LayoutValues::member(json, "properties");
    if (properties.isObject()) {
        // JsonCpp keeps members sorted by name, so properties arrive in that order and not as
        // written. A loader whose property depends on another can look it up in the complete
        // object passed along.
        for (const std::string& name : properties.getMemberNames()) {
            loader->handleProperty(node,
                                   LayoutProperty{name, LayoutValues::member(properties, name.c_str()),
                                                  properties, parent, parentSize},
                                   this);
        }
    } else if (!properties.isNull()) {
        warn("\"properties\" of a " + className + " must be an object");
    }
    // Called even when there are no properties. The loader may return another node in place of the
    // one it created, or null to drop the node, and then its member, animations and children are
    // not read.
    Node* placed = loader->finishNode(node, properties, parent, parentSize, this);
    if (!placed) {
        return nullptr;
    }
    readMember(json, placed, document);
    readAnimations(json, placed, parentSize, document);
    readChildren(json, placed, depth, document);
    return placed;
}

void LayoutReader::readMember(const Json::Value& json, Node* node, Document& document) {
    const Json::Value& member = LayoutValues::member(json, "member");
    if (member.isNull()) {
        return;
    }
    const Json::Value& assignTo = LayoutValues::member(json, "assignTo");
    const std::string target = assignTo.isString() ? assignTo.asString() : "owner";
    // A wrong "assignTo" drops the member altogether instead of falling back to the owner. The
    // fallback above is for a missing one; a value that is not a string gets it too but is caught
    // here.
    if (!member.isString() || member.asString().empty() || (!assignTo.isNull() && !assignTo.isString()) ||
        (target != "owner" && target != "root")) {
        warn("member skipped: \"member\" is a non-empty string, \"assignTo\" \"owner\" or \"root\"");
        return;
    }
    node->setMemberName(member.asString());
    document.members.push_back(PendingMember{target, member.asString(), RetainPtr<Node>(node)});
}

// Walks two levels, timeline name and then property name, down to an array of keyframes. The
// node's properties go along because their "positionType" decides how position keyframes are
// measured.
void LayoutReader::readAnimations(const Json::Value& json, Node* node, const Size& parentSize,
                                  Document& document) {
    const Json::Value& animations = LayoutValues::member(json, "animations");
    if (animations.isNull()) {
        return;
    }
    if (!animations.isObject()) {
        warn("\"animations\" must be an object of timelines");
        return;
    }
    const Json::Value& properties = LayoutValues::member(json, "properties");
    for (const std::string& timelineName : animations.getMemberNames()) {
        const int id = document.manager->getSequenceId(timelineName);
        const Json::Value& tracks = LayoutValues::member(animations, timelineName.c_str());
        // Timelines that readTimelines skipped are unknown here, so their keyframes are dropped
        // with them while other timelines of the node carry on.
        if (id == Timeline::kNoTimeline || !tracks.isObject()) {
            warn("keyframes for \"" + timelineName + "\" skipped: no such timeline, or not an object");
            continue;
        }
        for (const std::string& propertyName : tracks.getMemberNames()) {
            readTrack(LayoutValues::member(tracks, propertyName.c_str()), propertyName, id, node, properties,
                      parentSize, document);
        }
    }
}

void LayoutReader::readTrack(const Json::Value& keyframes, const std::string& propertyName, int sequenceId,
                             Node* node, const Json::Value& properties, const Size& parentSize,
                             Document& document) {
    TimelineTrack::Property property = TimelineTrack::Property::Position;
    if (!TimelineTrack::propertyFromName(propertyName, &property) || !keyframes.isArray()) {
        warn("keyframes of \"" + propertyName + "\" skipped: not an animated property, or not an array");
        return;
    }
    if (TimelineTrack::needsSprite(property) && !dynamic_cast<Sprite*>(node)) {
        warn("keyframes of \"" + propertyName + "\" skipped: only a sprite has a picture");
        return;
    }
    LayoutValues::PositionType positionType = LayoutValues::PositionType::Points;
    std::string error;
    // An unreadable "positionType" counts as points here, without a message of its own.
    if (!LayoutValues::readPositionType(LayoutValues::member(properties, "positionType"), &positionType,
                                        &error)) {
        positionType = LayoutValues::PositionType::Points;
    }
    // Relies on sequenceId naming an existing timeline; readAnimations has already turned away
    // kNoTimeline.
    const float length = document.manager->getTimeline(sequenceId)->getLength();
    std::vector<Keyframe> parsed;
    for (const Json::Value& entry : keyframes) {
        Keyframe keyframe;
        if (!LayoutValues::readNumber(LayoutValues::member(entry, "time"), 0.0, lastMomentOf(length),
                                      &keyframe.time, &error) ||
            !LayoutValues::readKeyframeValue(LayoutValues::member(entry, "value"), property, positionType,
                                             parentSize, &keyframe.value, &error)) {
            warn("keyframe of \"" + propertyName + "\" skipped: " + error);
            continue;
        }
        keyframe.time = std::min(keyframe.time, length);
        const Json::Value& easing = LayoutValues::member(entry, "easing");
        if (!easing.isNull() && !Easing::fromJson(easing, &keyframe.easing, &error)) {
            warn("easing of a \"" + propertyName + "\" keyframe taken as linear: " + error);
            // Starts over from a default easing, whatever the failed read left behind. The
            // keyframe keeps its time and value.
            keyframe.easing = Easing();
        }
        parsed.push_back(keyframe);
    }
    // Keyframes are handed on in the order they were written, with the bad ones left out. If none
    // is left, no track is added.
    if (!parsed.empty()) {
        document.manager->addTrack(node, sequenceId, TimelineTrack(property, std::move(parsed)));
    }
}

void LayoutReader::readChildren(const Json::Value& json, Node* node, int depth, Document& document) {
    const Json::Value& children = LayoutValues::member(json, "children");
    if (children.isNull()) {
        return;
    }
    if (!children.isArray()) {
        warn("\"children\" must be an array");
        return;
    }
    for (const Json::Value& childJson : children) {
        // The parent's content size is what the child's relative values are measured against, so
        // the parent must be finished first. The child's own subtree is complete before the child
        // is added.
        if (Node* child = readNode(childJson, node, node->getContentSize(), depth + 1, document)) {
            node->addChild(child);
        }
    }
}

void LayoutReader::assignMembers(Document& document) {
    // The owner's handling may change the tree (a command can remove a node); the document holds every
    // node until all members are handed over.
    for (const PendingMember& member : document.members) {
        Ref* targetObject = nullptr;
        bool taken = false;
        for (Ref* candidate : resolversFor(member.target, &targetObject)) {
            auto* assigner = dynamic_cast<MemberVariableAssigner*>(candidate);
            if (assigner && assigner->onAssignMember(targetObject, member.name, member.node)) {
                taken = true;
                break;
            }
        }
        // Logged at Debug only: unlike a broken element, a member nobody takes is not treated as a
        // mistake in the document.
        if (!taken) {
            log(LogPriority::Debug, kLogTag, "%s: member \"%s\" not taken", document.name.c_str(),
                member.name.c_str());
        }
    }
}

// Lists whom to ask, in order, and sets the object the question is about. "root" gives the root
// and then the owner; any other target, or "root" without a root, gives the owner alone. Without
// an owner the list can be empty and *targetObject null, so callers have to cope with nobody
// answering.
std::vector<Ref*> LayoutReader::resolversFor(const std::string& target, Ref** targetObject) const {
    std::vector<Ref*> resolvers;
    if (target == "root" && _document && _document->root) {
        *targetObject = _document->root;
        resolvers.push_back(_document->root);
    } else {
        *targetObject = _owner;
    }
    // When the owner is the root itself it is already in the list, and this keeps it from being
    // asked twice.
    if (_owner && (resolvers.empty() || resolvers.front() != _owner)) {
        resolvers.push_back(_owner);
    }
    return resolvers;
}

}  // namespace glanport
