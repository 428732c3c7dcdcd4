#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"

// A running scene under a GL view, a pinned wall clock, and fingers placed in design points (converted to
// the frame pixels the host would report), so that scroll physics can be stepped frame by frame.
class ScrollViewTestStage : public ::testing::Test {
protected:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    void SetUp() override { setUpStage(480.0f, 800.0f, 1.0f); }

    // Design size in points; the frame is `pixelsPerPoint` times as large.
    void setUpStage(float designWidth, float designHeight, float pixelsPerPoint) {
        glanport::Director* director = glanport::Director::getInstance();
        director->reset();
        glanport::Device::resetToDefaults();
        _nowMs = 1000000;
        glanport::Clock::setSource([this] { return _nowMs * 1000; });
        _glView = glanport::GLView::create();
        _glView->setFrameSize(designWidth * pixelsPerPoint, designHeight * pixelsPerPoint);
        _glView->setDesignResolutionSize(designWidth, designHeight, glanport::ResolutionPolicy::ExactFit);
        director->setOpenGLView(_glView);
        _scene = glanport::Scene::create();
        director->runWithScene(_scene);
        frame();
    }

    void TearDown() override {
        glanport::Director::getInstance()->reset();
        glanport::Clock::useSystemClock();
        glanport::Device::resetToDefaults();
        glanport::AutoreleasePool::getInstance()->clear();
    }

    void frame() { glanport::Director::getInstance()->mainLoop(kFrameSeconds); }
    void advanceClock(int64_t milliseconds) { _nowMs += milliseconds; }

    glanport::Vec2 framePixel(const glanport::Vec2& design) const {
        const glanport::Rect& viewport = _glView->getViewportRect();
        return glanport::Vec2(
            viewport.getMinX() + design.x * _glView->getScaleX(),
            _glView->getFrameSize().height - (viewport.getMinY() + design.y * _glView->getScaleY()));
    }
    static glanport::TouchDispatcher* dispatcher() {
        return glanport::Director::getInstance()->getTouchDispatcher();
    }
    void down(int id, const glanport::Vec2& design) {
        glanport::Vec2 p = framePixel(design);
        dispatcher()->touchesBegan(id, p.x, p.y);
    }
    void move(int id, const glanport::Vec2& design) {
        glanport::Vec2 p = framePixel(design);
        dispatcher()->touchesMoved(id, p.x, p.y);
    }
    void up(int id, const glanport::Vec2& design) {
        glanport::Vec2 p = framePixel(design);
        dispatcher()->touchesEnded(id, p.x, p.y);
    }

    // A finger that lands at `from` and then moves by `step` every `stepMs` milliseconds, `steps` times,
    // staying down. The first move only passes the drag threshold; the later ones scroll.
    glanport::Vec2 drag(int id, const glanport::Vec2& from, const glanport::Vec2& step, int steps,
                        int64_t stepMs) {
        down(id, from);
        glanport::Vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            advanceClock(stepMs);
            at += step;
            move(id, at);
        }
        return at;
    }

    int64_t _nowMs = 0;
    glanport::GLView* _glView = nullptr;
    glanport::Scene* _scene = nullptr;
};
