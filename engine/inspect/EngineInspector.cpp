/*
 * Answers questions about the running scene by walking its node tree afresh on each call, keeping
 * no results between calls. A query starts from the director's running scene or from the topmost
 * popup in it, and recursive helpers do the walking. They sort a node's children before visiting
 * them, so results follow drawing order, and a query may reorder child lists. The node pointers
 * handed out are not retained here, so use them before the tree changes.
 */
#include "engine/inspect/EngineInspector.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeFinder.h"
#include "engine/scene/Scene.h"

namespace glanport {

namespace {

// The node passed in is never recorded itself, so the running scene does not count as its own
// popup.
void collectPopups(Node* node, std::vector<Scene*>& popups) {
    if (!node->isVisible()) {
        return;
    }
    // The order the next frame draws them in, so the last popup found is the one on top.
    node->sortAllChildren();
    for (Node* child : node->getChildren()) {
        // Tested here as well as on entry, because the child is recorded before the recursive call
        // could reject it.
        if (!child->isVisible()) {
            continue;
        }
        if (auto* scene = dynamic_cast<Scene*>(child)) {
            popups.push_back(scene);
        }
        // A popup may hold another one; the inner popup is recorded after the outer and so counts
        // as above it.
        collectPopups(child, popups);
    }
}

// "o&!touched": every part is a name the node must carry, or, after '!', must not carry.
bool carriesAll(const Node* node, const std::string& selector) {
    size_t start = 0;
    bool carriesOne = false;
    // The end position is included so that an empty selector or a trailing '&' yields an empty
    // part and fails. For "o&!touched" (10 characters) the parts start at 0 and 2, then start
    // becomes 11 and the loop stops.
    while (start <= selector.size()) {
        size_t end = selector.find('&', start);
        end = end == std::string::npos ? selector.size() : end;
        const bool negated = end > start && selector[start] == '!';
        const std::string part = selector.substr(start + (negated ? 1 : 0), end - start - (negated ? 1 : 0));
        if (part.empty()) {
            return false;
        }
        // Equal values are the two failures: a wanted name that is missing, or a forbidden name
        // that is carried.
        if (NodeFinder::carriesName(node, part) == negated) {
            return false;
        }
        carriesOne = carriesOne || !negated;
        start = end + 1;
    }
    // A selector made of negations alone, such as "!touched", matches nothing; otherwise nearly
    // any node would do.
    return carriesOne;
}

// The visible node carrying the selector, the one drawn last first, as NodeFinder::find looks.
Node* findTopmost(Node* root, const std::string& selector) {
    // Null is accepted because topmostPopup returns it when no popup is shown.
    if (!root || !root->isVisible()) {
        return nullptr;
    }
    root->sortAllChildren();
    const RefVector<Node*>& children = root->getChildren();
    // Counting from size down to 1 keeps the unsigned index from wrapping below zero. The node
    // itself is tested after its children, so a match deeper down wins over its ancestor.
    for (size_t i = children.size(); i > 0; --i) {
        if (Node* found = findTopmost(children.at(i - 1), selector)) {
            return found;
        }
    }
    return carriesAll(root, selector) ? root : nullptr;
}

// Visibility is deliberately not tested: hidden carriers take up a number too. A node comes before
// its descendants in the numbering.
void collectCarriers(Node* node, const std::string& name, std::vector<Node*>& carriers) {
    if (carriesAll(node, name)) {
        carriers.push_back(node);
    }
    node->sortAllChildren();
    for (Node* child : node->getChildren()) {
        collectCarriers(child, name, carriers);
    }
}

// "ball[3]" is the name "ball" numbered 3; false for a name without a number in brackets.
bool splitNumber(const std::string& text, std::string& name, size_t& number) {
    // Set before any test, so that on false the caller can go on with the whole text as the name.
    name = text;
    const size_t open = text.rfind('[');
    // The npos test comes first, which also keeps back() from being called on empty text. "ball[]"
    // has its bracket at 4 and 6 characters, so 4 + 2 >= 6 rejects it; "ball[3]" has 7 and passes,
    // leaving one digit.
    if (open == std::string::npos || open == 0 || text.back() != ']' || open + 2 >= text.size()) {
        return false;
    }
    const std::string digits = text.substr(open + 1, text.size() - open - 2);
    // Six digits at most keep stoul within range, so it cannot throw here.
    if (digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    name = text.substr(0, open);
    number = static_cast<size_t>(std::stoul(digits));
    return true;
}

Node* findNumbered(Node* root, const std::string& name, size_t number) {
    std::vector<Node*> carriers;
    if (root) {
        collectCarriers(root, name, carriers);
    }
    // Numbers count from 1, so "ball[0]" parses but finds nothing, as does a number past the last
    // carrier.
    return number >= 1 && number <= carriers.size() ? carriers[number - 1] : nullptr;
}

// Includes the starting node, and skips a hidden node with everything beneath it.
void collectNamed(Node* node, std::vector<Node*>& named) {
    if (!node->isVisible()) {
        return;
    }
    if (!node->getMemberName().empty() || !node->getTagStrs().empty()) {
        named.push_back(node);
    }
    node->sortAllChildren();
    for (Node* child : node->getChildren()) {
        collectNamed(child, named);
    }
}

std::string formatNumber(float value) {
    char text[32];
    // Rounds to a whole number, so 12.6 gives "13"; snprintf cuts off text that would overflow the
    // buffer.
    std::snprintf(text, sizeof(text), "%.0f", value);
    return text;
}

void describe(Node* node, int depth, std::string& out) {
    if (!node->isVisible()) {
        return;
    }
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += EngineInspector::classNameOf(node);
    if (!node->getMemberName().empty()) {
        out += " member=" + node->getMemberName();
    }
    for (const std::string& tag : node->getTagStrs()) {
        out += " tag=" + tag;
    }
    FrameRect rect;
    // A node whose rectangle cannot be worked out still gets its line, just without position and
    // size.
    if (EngineInspector::frameRectOf(node, rect)) {
        out += " at " + formatNumber(rect.left) + "," + formatNumber(rect.top) + " size " +
               formatNumber(rect.width) + "x" + formatNumber(rect.height);
    }
    out += '\n';
    node->sortAllChildren();
    for (Node* child : node->getChildren()) {
        describe(child, depth + 1, out);
    }
}

}  // namespace

std::string EngineInspector::classNameOf(const Ref* object) {
    if (!object) {
        return {};
    }
    // Dereferencing makes typeid report the object's actual class rather than Ref.
    const char* mangled = typeid(*object).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

bool EngineInspector::isClassNamed(const std::string& fullName, const std::string& className) {
    if (className.empty()) {
        return false;
    }
    if (fullName == className) {
        return true;
    }
    // The min keeps the subtraction from wrapping when className is the longer one.
    const size_t start = fullName.size() - std::min(fullName.size(), className.size());
    // For "glanport::Scene" and "Scene", start is 15 - 5 = 10 and the two characters before it are
    // "::", so they match. "glanport::MyScene" has "My" there and does not. The length test comes
    // first and guarantees that start - 2 is a valid position.
    return fullName.size() > className.size() + 2 &&
           fullName.compare(start, std::string::npos, className) == 0 &&
           fullName.compare(start - 2, 2, "::") == 0;
}

Scene* EngineInspector::runningScene() {
    return Director::getInstance()->getRunningScene();
}

std::string EngineInspector::runningSceneClass() {
    return classNameOf(runningScene());
}

std::vector<Scene*> EngineInspector::shownPopups() {
    std::vector<Scene*> popups;
    if (Scene* scene = runningScene()) {
        collectPopups(scene, popups);
    }
    return popups;
}

Scene* EngineInspector::topmostPopup() {
    const std::vector<Scene*> popups = shownPopups();
    return popups.empty() ? nullptr : popups.back();
}

Node* EngineInspector::findNode(const std::string& text) {
    std::string name;
    size_t number = 0;
    if (!splitNumber(text, name, number)) {
        if (Node* inPopup = findTopmost(topmostPopup(), name)) {
            return inPopup;
        }
        return findTopmost(runningScene(), name);
    }
    // The popup's own row when it has one of that name, else the scene's (the popup's included).
    Scene* popup = topmostPopup();
    // One carrier in the popup, even a hidden one, settles the choice: if the popup has two of
    // that name, number 3 gives null rather than a node of the scene.
    Node* root = popup && findNumbered(popup, name, 1) ? popup : runningScene();
    Node* found = findNumbered(root, name, number);
    return isShown(found) ? found : nullptr;
}

// The walk has to arrive at the running scene, so a null node, a detached one or one in another
// scene counts as not shown.
bool EngineInspector::isShown(const Node* node) {
    const Scene* scene = runningScene();
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
        if (node == scene) {
            return true;
        }
    }
    return false;
}

// When the result is false, rect is left as the caller passed it.
bool EngineInspector::frameRectOf(const Node* node, FrameRect& rect) {
    const GLView* view = Director::getInstance()->getOpenGLView();
    if (!node || !view) {
        return false;
    }
    const Size& size = node->getContentSize();
    const Vec2 corners[] = {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height),
                            Vec2(size.width, size.height)};
    // Starting from opposite infinities lets the first usable corner set all four edges.
    float left = INFINITY;
    float top = INFINITY;
    float right = -INFINITY;
    float bottom = -INFINITY;
    // All four corners are needed because rotation or a flip can make any of them the outermost.
    for (const Vec2& corner : corners) {
        const Vec2 pixel = view->convertDesignToView(node->convertToWorldSpace(corner));
        left = std::min(left, pixel.x);
        right = std::max(right, pixel.x);
        top = std::min(top, pixel.y);
        bottom = std::max(bottom, pixel.y);
    }
    // NaN loses every comparison in min and max, so if no corner gives a number the infinities
    // remain and are caught here.
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) {
        return false;
    }
    rect = FrameRect{left, top, right - left, bottom - top};
    return true;
}

std::vector<Node*> EngineInspector::shownNamedNodes() {
    std::vector<Node*> named;
    Node* root = topmostPopup();
    if (!root) {
        root = runningScene();
    }
    if (root && isShown(root)) {
        collectNamed(root, named);
    }
    return named;
}

std::vector<std::string> EngineInspector::takeStartedSounds() {
    return AudioEngine::getInstance()->takeStartedSounds();
}

long EngineInspector::liveObjectCount() {
    return Ref::getLiveCount();
}

std::string EngineInspector::describeRunningScene() {
    std::string out;
    // Without a running scene the text stays empty.
    if (Scene* scene = runningScene()) {
        describe(scene, 0, out);
    }
    return out;
}

}  // namespace glanport
