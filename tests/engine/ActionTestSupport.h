#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace glanport::testing {

// Each action test gets a fresh director and a running stage node; nodes added to the stage run, so their
// actions are not paused. Time is stepped frame by frame through the action manager.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        AutoreleasePool::getInstance()->clear();
        setLogSink([this](LogPriority, const std::string& tag, const std::string& message) {
            logLines.push_back(tag + ": " + message);
        });
        stage = Node::create();
        stage->retain();
        stage->onEnter();
    }
    void TearDown() override {
        stage->onExit();
        stage->cleanup();
        stage->release();
        AutoreleasePool::getInstance()->clear();
        Director::getInstance()->reset();
        setLogSink(nullptr);
    }

    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }

    // A running node on the stage.
    Node* addNode() {
        Node* node = Node::create();
        stage->addChild(node);
        return node;
    }

    // Steps `count` frames of `dt`; `frame` counts them from 1 so that calls can be matched to frames.
    void runFrames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            ++frame;
            manager()->update(dt);
        }
    }

    bool logged(const std::string& fragment) const {
        for (const std::string& line : logLines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    Node* stage = nullptr;
    int frame = 0;
    std::vector<std::string> logLines;
};

}  // namespace glanport::testing
