#pragma once

#include <string>
#include <vector>

#include "engine/base/Vec2.h"

namespace glanport {

class Node;
class Ref;
class Scene;

// A rectangle of the frame in pixels, measured from the top left (as the host reports touches).
struct FrameRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    Vec2 centre() const { return Vec2(left + width / 2, top + height / 2); }
};

// What the engine shows and does, read from outside: a launcher script or a test asks which scene runs,
// which popups are on it, where a named node is on screen, which sounds started and how many engine objects
// live. It knows no app: scenes are told apart by their class, nodes by the names they carry (NodeFinder),
// and a popup is any scene shown inside the running scene. Engine thread only.
class EngineInspector {
public:
    // The object's class as the compiler names it ("glanport::Scene"); "" for null.
    static std::string classNameOf(const Ref* object);
    // Whether `className` is that class, with or without its namespaces.
    static bool isClassNamed(const std::string& fullName, const std::string& className);

    static Scene* runningScene();
    static std::string runningSceneClass();
    // The visible scenes inside the running scene, in drawing order: the last one is on top.
    static std::vector<Scene*> shownPopups();
    static Scene* topmostPopup();

    // The visible node carrying `name` (a string tag or a member name), looked for in the topmost popup
    // first, since a modal popup is what a finger meets, then in the whole running scene; null when none.
    // "NAME[N]" is the Nth node carrying NAME in drawing order (from 1), hidden ones counted, so that the
    // Nth of a row of alike buttons keeps its number while others hide; null when it is hidden. Names
    // joined by '&' must all be carried, and one after '!' must not: "balloon&!touched".
    static Node* findNode(const std::string& name);
    // Whether the node and every parent up to the running scene are visible.
    static bool isShown(const Node* node);
    // The node's content box as it is on screen, in frame pixels (the bounding box of its four corners).
    // False without a GL view.
    static bool frameRectOf(const Node* node, FrameRect& rect);

    // The shown nodes that carry a name (a member name or a string tag) in the topmost popup, or in the
    // running scene when no popup is shown: what a person would most likely touch.
    static std::vector<Node*> shownNamedNodes();

    // Sounds started since the last call, as the files opened (AudioEngine::takeStartedSounds).
    static std::vector<std::string> takeStartedSounds();
    static long liveObjectCount();

    // The running scene's visible tree, one node a line in drawing order, indented by depth: class, the
    // names it carries and its frame rectangle. For people writing scripts against a screen.
    static std::string describeRunningScene();
};

}  // namespace glanport
