// Feeds arbitrary bytes to the layout reader as a document, then plays every timeline it produced for a
// few frames, so that parsing, tree building and playback all see the same hostile input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/MemberVariableAssigner.h"
#include "engine/layout/SelectorResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

using namespace glanport;

// Takes every member and resolves every callback, so that those paths run too.
class FuzzOwner : public Ref, public MemberVariableAssigner, public SelectorResolver {
public:
    bool onAssignMember(Ref*, const std::string&, Node*) override { return true; }
    SEL_MenuHandler onResolveMenuItemSelector(Ref*, const std::string&) override { return nullptr; }
    Action* onResolveCallbackKeyframe(Ref*, const std::string&) override {
        return CallFunc::create([] {});
    }
};

void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->getActionManager()->update(1.0f / 30.0f);
    }
}

void playEverything(Node* root) {
    auto* manager = dynamic_cast<AnimationManager*>(root->getUserObject());
    if (!manager) {
        return;
    }
    stepFrames(3);
    for (Timeline* timeline : manager->getTimelines()) {
        manager->runAnimationsForSequenceId(timeline->getId(), 0.1f);
        stepFrames(4);
    }
    Node* target = Node::create();
    target->onEnter();
    manager->setSpecialTarget(target, "");
    stepFrames(4);
    manager->stopAnimations();
    target->onExit();
    target->cleanup();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        setLogSink([](LogPriority, const std::string&, const std::string&) {});
        return true;
    }();
    static_cast<void>(quiet);

    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        FuzzOwner* owner = new FuzzOwner();
        owner->autorelease();
        LayoutReader* reader = LayoutReader::create();
        // Every sub-layout name reads as this same input, which exercises cycle detection.
        reader->setFileLoader([&text](const std::string& name, std::string* resolvedPath) {
            *resolvedPath = name;
            return text;
        });
        Node* root = reader->readNodeGraphFromString(text, owner, Size(1024, 768), "fuzz");
        if (root) {
            root->onEnter();
            playEverything(root);
            root->onExit();
            root->cleanup();
        }
    }
    AutoreleasePool::getInstance()->clear();
    Director::getInstance()->reset();
    return 0;
}
