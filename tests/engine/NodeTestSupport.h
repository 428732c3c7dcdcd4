#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace glanport::scenetest {

// Every scene-graph test starts from a fresh director with a 1024x768 window and leaves nothing behind.
class SceneGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
        GLView* view = GLView::create();
        view->setFrameSize(1024, 768);
        Director::getInstance()->setOpenGLView(view);
        setLogSink([this](LogPriority, const std::string& tag, const std::string& message) {
            logLines.push_back(tag + ": " + message);
        });
    }
    void TearDown() override {
        setLogSink(nullptr);
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
    }

    bool loggedSomething() const { return !logLines.empty(); }

    // A scene that runs now, as the first frame would start it.
    static Scene* runningScene() {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(0.0f);
        return scene;
    }

    std::vector<std::string> logLines;
    // Outlives the test body, because autoreleased journal nodes die in TearDown.
    std::vector<std::string> journal;
};

// Builds an autoreleased instance of a test subclass, the way create() would.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    object->autorelease();
    return object;
}

// Counts its own destruction, to check who still holds a reference.
class DestructionFlag : public Ref {
public:
    explicit DestructionFlag(bool* destroyed) : _destroyed(destroyed) {}
    ~DestructionFlag() override { *_destroyed = true; }

private:
    bool* _destroyed;
};

// A node (or scene) that writes its lifecycle steps into a shared journal and notes whether its parent
// was running at the time.
template <class Base>
class Journaled : public Base {
public:
    Journaled(std::string name, std::vector<std::string>* journal)
        : _name(std::move(name)), _journal(journal) {
        Base::init();
    }
    ~Journaled() override { _journal->push_back(_name + ":destroyed"); }

    void onEnter() override {
        _journal->push_back(_name + ":enter");
        parentRunningAtEnter = Base::getParent() && Base::getParent()->isRunning();
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        _journal->push_back(_name + ":enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        _journal->push_back(_name + ":exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override {
        _journal->push_back(_name + ":exit");
        parentRunningAtExit = Base::getParent() && Base::getParent()->isRunning();
        Base::onExit();
    }
    void cleanup() override {
        _journal->push_back(_name + ":cleanup");
        Base::cleanup();
    }

    bool parentRunningAtEnter = false;
    bool parentRunningAtExit = false;

private:
    std::string _name;
    std::vector<std::string>* _journal;
};

using JournalNode = Journaled<Node>;
using JournalScene = Journaled<Scene>;

}  // namespace glanport::scenetest
