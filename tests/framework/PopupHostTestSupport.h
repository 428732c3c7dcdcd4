#pragma once

#include "engine/scene/Layer.h"
#include "tests/framework/ZelkSceneTestSupport.h"

namespace zelktest {

// A running scene holding one touch-enabled layer, where a test shows popups and checks what they silence
// beneath them and give back when they go.
class PopupHostTest : public ZelkSceneTest {
protected:
    void SetUp() override {
        ZelkSceneTest::SetUp();
        scene = run(RecordingScene::create());
        button = glanport::Layer::create();
        button->setTouchEnabled(true);
        scene->addChild(button);
    }

    RecordingScene* scene = nullptr;
    glanport::Layer* button = nullptr;
};

}  // namespace zelktest
