#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "framework/ZelkCommand.h"
#include "framework/ZelkScene.h"
#include "tests/framework/SceneTouches.h"

namespace zelktest {

constexpr float kFrameWidth = 1024;
constexpr float kFrameHeight = 768;
constexpr float kDt = 1.0f / 60.0f;

// A command scene that writes every hook call and log line into journals, as "hook:node-name:param0".
class RecordingScene : public ZelkScene {
public:
    static RecordingScene* create() {
        auto* scene = new RecordingScene();
        if (!scene->init()) {
            scene->release();
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    std::vector<std::string> events;
    std::vector<std::string> logs;

    void showLog(const std::string& text) override { logs.push_back(text); }

    using ZelkScene::_zelkcmd_removeself;

protected:
    void onTouchEvent(glanport::Node* node, glanport::Touch*, int phase) override {
        events.push_back("touch" + std::to_string(phase) + ":" + nameOf(node));
    }
    void onTouchDownEvent(glanport::Node* node, ZelkCommand* command, glanport::Touch*) override {
        events.push_back("down:" + nameOf(node) + ":" + command->getParam(0));
    }
    void onClickEvent(glanport::Node* node, ZelkCommand* command, glanport::Touch*) override {
        events.push_back("click:" + nameOf(node) + ":" + command->getParam(0));
    }
    void onFlingEvent(glanport::Node* node, ZelkCommand* command, glanport::Touch*) override {
        events.push_back("fling:" + nameOf(node) + ":" + command->getParam(0));
    }

private:
    static std::string nameOf(glanport::Node* node) {
        std::vector<std::string> tags = node->getTagStrs();
        for (const std::string& tag : tags) {
            if (tag != ZelkScene::kTagTouchable) {
                return tag;
            }
        }
        return "?";
    }
};

// Steps a fresh director frame by frame with a fixed dt on a 1024x768 window whose design space equals the
// frame, and feeds fingers in frame pixels the way the host reports them (y grows downwards).
class ZelkSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        glanport::Director::getInstance()->reset();
        glanport::AutoreleasePool::getInstance()->clear();
        glanport::GLView* view = glanport::GLView::create();
        view->setFrameSize(kFrameWidth, kFrameHeight);
        view->setDesignResolutionSize(kFrameWidth, kFrameHeight, glanport::ResolutionPolicy::ExactFit);
        glanport::Director::getInstance()->setOpenGLView(view);
        // Two pixels per point, so that distances in points are exact in pixels.
        glanport::Device::setDPI(144);
    }
    void TearDown() override {
        glanport::Director::getInstance()->reset();
        glanport::AutoreleasePool::getInstance()->clear();
        glanport::Device::resetToDefaults();
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            glanport::Director::getInstance()->mainLoop(kDt);
        }
    }

    // Runs the scene as the first scene and lets its entrance finish.
    template <class S>
    static S* run(S* scene) {
        glanport::Director::getInstance()->runWithScene(scene);
        step();
        return scene;
    }

    static glanport::TouchDispatcher* touches() {
        return glanport::Director::getInstance()->getTouchDispatcher();
    }

    // Design points in, frame pixels out.
    static void down(int id, float x, float y) { touches()->touchesBegan(id, x, kFrameHeight - y); }
    static void move(int id, float x, float y) { touches()->touchesMoved(id, x, kFrameHeight - y); }
    static void up(int id, float x, float y) { touches()->touchesEnded(id, x, kFrameHeight - y); }
    static void tap(int id, float x, float y) {
        down(id, x, y);
        up(id, x, y);
    }
    // By name (string tag or layout member name), at the node's centre: see SceneTouches.
    static ::testing::AssertionResult tapNode(const std::string& name) { return SceneTouches::tapNode(name); }
    static ::testing::AssertionResult dragNode(const std::string& name, const glanport::Vec2& to) {
        return SceneTouches::dragNode(name, to);
    }
    static bool pressBack() {
        return glanport::Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMSG(
            glanport::KeypadMSGType::BackClicked);
    }

    // A node of the given size at the given place (lower-left corner), carrying `name` as a string tag.
    static glanport::Node* box(const std::string& name, float x, float y, float w, float h) {
        glanport::Node* node = glanport::Node::create();
        node->setAnchorPoint(glanport::Vec2::zero());
        node->setPosition(x, y);
        node->setContentSize(glanport::Size(w, h));
        node->addTagStr(name);
        return node;
    }
};

// Reports every point outside its own rectangle as clipped, as a scroll view's viewport does.
class ClipNode : public glanport::Node {
public:
    static ClipNode* create() {
        auto* node = new ClipNode();
        node->init();
        node->autorelease();
        return node;
    }
    bool hasClippingArea() const override { return true; }
};

}  // namespace zelktest
