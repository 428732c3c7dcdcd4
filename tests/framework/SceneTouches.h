#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Vec2.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeFinder.h"
#include "engine/scene/Scene.h"

namespace zelktest {

// Touches a node of the running scene (popups included) by the name it carries, a string tag or a layout
// member name, as a finger would: at the centre of the node, in frame pixels, through the director's touch
// dispatcher. Screen tests say ASSERT_TRUE(SceneTouches::tapNode("btnClose")) instead of naming coordinates.
class SceneTouches {
public:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int kDragSteps = 4;

    static glanport::Node* findNode(const std::string& name) {
        return glanport::NodeFinder::find(glanport::Director::getInstance()->getRunningScene(), name);
    }

    // A finger down and up on the node's centre, with no frame in between.
    static ::testing::AssertionResult tapNode(const std::string& name, int touchId = 0) {
        glanport::Vec2 at;
        if (!centreOf(name, &at)) {
            return missing(name);
        }
        dispatcher()->touchesBegan(touchId, at.x, at.y);
        dispatcher()->touchesEnded(touchId, at.x, at.y);
        return ::testing::AssertionSuccess();
    }

    // A finger down on the node's centre, moved in kDragSteps even steps with a frame after each to `to`
    // (design points), and lifted there.
    static ::testing::AssertionResult dragNode(const std::string& name, const glanport::Vec2& to,
                                               int touchId = 0) {
        glanport::Vec2 from;
        if (!centreOf(name, &from)) {
            return missing(name);
        }
        const glanport::Vec2 end = toFrame(to);
        dispatcher()->touchesBegan(touchId, from.x, from.y);
        for (int step = 1; step <= kDragSteps; ++step) {
            const float part = static_cast<float>(step) / kDragSteps;
            glanport::Director::getInstance()->mainLoop(kDt);
            dispatcher()->touchesMoved(touchId, from.x + (end.x - from.x) * part,
                                       from.y + (end.y - from.y) * part);
        }
        dispatcher()->touchesEnded(touchId, end.x, end.y);
        return ::testing::AssertionSuccess();
    }

private:
    static glanport::TouchDispatcher* dispatcher() {
        return glanport::Director::getInstance()->getTouchDispatcher();
    }

    static glanport::Vec2 toFrame(const glanport::Vec2& design) {
        return glanport::Director::getInstance()->getOpenGLView()->convertDesignToView(design);
    }

    static bool centreOf(const std::string& name, glanport::Vec2* framePixel) {
        glanport::Node* node = findNode(name);
        if (!node || !glanport::Director::getInstance()->getOpenGLView()) {
            return false;
        }
        *framePixel = toFrame(glanport::NodeFinder::worldCentre(node));
        return true;
    }

    static ::testing::AssertionResult missing(const std::string& name) {
        return ::testing::AssertionFailure()
               << "no visible node carries the name \"" << name << "\" in the running scene";
    }
};

}  // namespace zelktest
