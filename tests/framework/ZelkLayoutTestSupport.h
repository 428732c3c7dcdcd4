#pragma once

#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "tests/framework/ZelkSceneTestSupport.h"

namespace zelktest {

// Resources come from the small fixture layouts of the framework tests; engine log lines are captured.
class ZelkLayoutTest : public ZelkSceneTest {
protected:
    void SetUp() override {
        ZelkSceneTest::SetUp();
        useResourceRoot(PHONICS_FRAMEWORK_LAYOUTS);
        glanport::setLogSink(
            [this](glanport::LogPriority priority, const std::string& tag, const std::string& message) {
                if (priority >= glanport::LogPriority::Warn) {
                    engineLogs.push_back(tag + ": " + message);
                }
            });
    }
    void TearDown() override {
        ZelkSceneTest::TearDown();
        glanport::FileUtils::getInstance()->resetToDefaults();
        glanport::setLogSink(nullptr);
    }

    static void useResourceRoot(const std::string& directory) {
        glanport::FileUtils::getInstance()->resetToDefaults();
        glanport::FileUtils::getInstance()->setResourceRoot(directory);
    }

    // The window and the design space both take this size; scenes made afterwards take it too.
    static void setDesignSize(float width, float height) {
        glanport::GLView* view = glanport::Director::getInstance()->getOpenGLView();
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(width, height, glanport::ResolutionPolicy::ExactFit);
    }

    bool engineLogged(const std::string& fragment) const {
        for (const std::string& line : engineLogs) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> engineLogs;
};

}  // namespace zelktest
