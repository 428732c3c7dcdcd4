/*
 * Shared base for the layout tests: it reads a layout, places it on a running stage, advances time
 * by hand and records what came out. LayoutTest answers the reader's file requests from its files
 * map or the fixture folder, and passes one RecordingOwner to every load. That owner keeps
 * members, selectors and callbacks in call order, and memberNode looks nodes up in its records.
 * Time moves only through step, so a test decides exactly which frame it is checking.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/AnimationManagerDelegate.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/MemberVariableAssigner.h"
#include "engine/layout/SelectorResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace glanport::layouttest {

inline std::string fixturePath(const std::string& name) {
    return std::string(PHONICS_LAYOUT_FIXTURES) + "/" + name;
}

// Returns false and leaves *text untouched if the file cannot be opened. An empty file counts as
// read and gives an empty text. Binary mode keeps line endings as they are in the file.
inline bool readWholeFile(const std::string& path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    *text = contents.str();
    return true;
}

// Records what a layout hands to its owner. Callback keyframes resolve to actions that append their
// name to `callbacks`, so tests see when and how often a timeline reached them.
class RecordingOwner : public Ref, public MemberVariableAssigner, public SelectorResolver {
public:
    // Both pointers are plain and hold no reference, so an entry is useful only while its layout
    // is alive.
    struct Assignment {
        Ref* target;
        std::string name;
        Node* node;
    };

    bool onAssignMember(Ref* target, const std::string& memberName, Node* node) override {
        assignments.push_back({target, memberName, node});
        // The answer is the same for every member. A test can turn acceptsMembers off to play an
        // owner that refuses them, and the call is recorded either way.
        return acceptsMembers;
    }
    SEL_MenuHandler onResolveMenuItemSelector(Ref* target, const std::string& selectorName) override {
        // The request is recorded before the name is judged, so refused selectors are listed too.
        resolvedSelectors.push_back(selectorName);
        selectorTargets.push_back(target);
        return selectorName == "onClickStart" ? menu_selector(RecordingOwner::onClickStart) : nullptr;
    }
    Action* onResolveCallbackKeyframe(Ref* target, const std::string& callbackName) override {
        callbackTargets.push_back(target);
        if (callbackName == "unresolvable") {
            return nullptr;
        }
        // The name is captured by value because the reference ends with this call, while the
        // action runs frames later. It also captures this, so the owner has to outlive the actions
        // it hands out.
        return CallFunc::create([this, callbackName] { callbacks.push_back(callbackName); });
    }
    void onClickStart(Ref*) { ++clicks; }

    // Gives the first entry with that name, or null. The pointer goes into the vector, so the next
    // recorded assignment may invalidate it.
    const Assignment* assignmentNamed(const std::string& name) const {
        for (const Assignment& assignment : assignments) {
            if (assignment.name == name) {
                return &assignment;
            }
        }
        return nullptr;
    }

    bool acceptsMembers = true;
    int clicks = 0;
    std::vector<Assignment> assignments;
    std::vector<std::string> resolvedSelectors;
    std::vector<Ref*> selectorTargets;
    std::vector<Ref*> callbackTargets;
    std::vector<std::string> callbacks;
};

class RecordingDelegate : public AnimationManagerDelegate {
public:
    void onSequenceCompleted(AnimationManager*, const std::string& sequenceName) override {
        completed.push_back(sequenceName);
    }
    std::vector<std::string> completed;
};

// A fresh director, a running stage to put layouts on, captured log lines, an owner, and documents read
// from the fixture folder or from texts a test registers under a file name.
class LayoutTest : public ::testing::Test {
protected:
    // The director and the pool are emptied first, so actions and objects left by an earlier test
    // cannot run in this one.
    void SetUp() override {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
        setLogSink([this](LogPriority priority, const std::string& tag, const std::string& message) {
            // Lines below Warn are dropped, which lets a test read an empty logLines as "no
            // complaints".
            if (priority >= LogPriority::Warn) {
                logLines.push_back(tag + ": " + message);
            }
        });
        stage = Node::create();
        stage->retain();
        // No scene runs here, so the stage is entered by hand. Actions of nodes added below it
        // would otherwise wait.
        stage->onEnter();
        owner = new RecordingOwner();
        reader = LayoutReader::create();
        reader->retain();
        reader->setFileLoader([this](const std::string& name, std::string* resolvedPath) {
            std::string text;
            // Registered texts win over fixture files of the same name.
            auto found = files.find(name);
            if (found != files.end()) {
                *resolvedPath = "memory:" + name;
                return found->second;
            }
            if (readWholeFile(fixturePath(name), &text)) {
                *resolvedPath = fixturePath(name);
                return text;
            }
            // Neither source has the file, so both the path and the text go back empty.
            resolvedPath->clear();
            return std::string();
        });
    }
    void TearDown() override {
        // The stage is shut down while the owner still exists, because pending callback actions
        // point to the owner. The log sink goes last, since it captures this fixture.
        stage->onExit();
        stage->cleanup();
        stage->release();
        reader->release();
        owner->release();
        AutoreleasePool::getInstance()->clear();
        Director::getInstance()->reset();
        setLogSink(nullptr);
    }

    // Reads a layout and puts it on the running stage, so its timelines advance.
    Node* load(const std::string& file, const Size& size = Size(1000, 500)) {
        Node* root = reader->readNodeGraphFromFile(file, owner, size);
        if (root) {
            stage->addChild(root);
        }
        return root;
    }
    Node* loadText(const std::string& text, const Size& size = Size(1000, 500)) {
        // Every inline text uses the same name, so a second call replaces the first. Warnings
        // about it are tagged inline.ccbi.
        files["inline.ccbi"] = text;
        return load("inline.ccbi", size);
    }

    // Null if the root is null or its user object is something other than an animation manager.
    static AnimationManager* managerOf(Node* root) {
        return root ? dynamic_cast<AnimationManager*>(root->getUserObject()) : nullptr;
    }

    // Updates the action manager directly, without the rest of a director frame. Sixty default
    // steps make one second, up to float rounding.
    static void step(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) {
            Director::getInstance()->getActionManager()->update(dt);
        }
    }

    // Matches any part of a captured line of the form "tag: message", so a fragment may include
    // the file name.
    bool logged(const std::string& fragment) const {
        for (const std::string& line : logLines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    Node* stage = nullptr;
    RecordingOwner* owner = nullptr;
    LayoutReader* reader = nullptr;
    std::map<std::string, std::string> files;
    std::vector<std::string> logLines;
};

// The node the layout handed to the owner under `name`.
inline Node* memberNode(const RecordingOwner& owner, const std::string& name) {
    const RecordingOwner::Assignment* assignment = owner.assignmentNamed(name);
    return assignment ? assignment->node : nullptr;
}

}  // namespace glanport::layouttest
