#pragma once

// Menu scenes and popups as a device runs them: a fresh director stepped at 1/60 s on a window of the test's
// size, the recording host behind the bridge, the silent audio backend recording every sound, and the
// layouts read from the resource sources.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/menu/MenuItem.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"
#include "tests/jvm/harness/HostTest.h"

namespace menutest {

constexpr float kDt = 1.0f / 60.0f;

class MenuSceneTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        glanport::Director::getInstance()->reset();
        glanport::AutoreleasePool::getInstance()->clear();
        setWindow(1024, 768);
        glanport::Device::setDPI(144);
        glanport::FileUtils::getInstance()->resetToDefaults();
        glanport::FileUtils::getInstance()->setResourceRoot(PHONICS_SOURCE_DIR "/assets");
        auto backend = std::make_unique<glanport::SilentAudioBackend>();
        _audio = backend.get();
        glanport::AudioEngine::getInstance()->useBackend(std::move(backend));
        ZelkUtil::resetDoubleClickGuard();
    }

    void TearDown() override {
        if (HasFailure()) {
            for (const std::string& line : _log.lines()) {
                std::printf("log: %s\n", line.c_str());
            }
        }
        glanport::Director::getInstance()->reset();
        glanport::AutoreleasePool::getInstance()->clear();
        glanport::Device::resetToDefaults();
        glanport::FileUtils::getInstance()->resetToDefaults();
        glanport::AudioEngine::getInstance()->useBackend(std::make_unique<glanport::SilentAudioBackend>());
        ZelkUtil::setCurrentLanguageCode("");
        ZelkUtil::resetDoubleClickGuard();
        HostTest::TearDown();
    }

    // The frame and the design space both take this size.
    static void setWindow(float width, float height) {
        glanport::GLView* view = glanport::GLView::create();
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(width, height, glanport::ResolutionPolicy::ExactFit);
        glanport::Director::getInstance()->setOpenGLView(view);
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            glanport::Director::getInstance()->mainLoop(kDt);
        }
    }
    // Frames until at least `seconds` of frame time have passed.
    static void stepSeconds(float seconds) { step(static_cast<int>(seconds / kDt + 0.999f)); }

    template <class S>
    static S* run(S* scene) {
        glanport::Director::getInstance()->runWithScene(scene);
        step();
        return scene;
    }

    static bool pressBack() {
        return glanport::Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMSG(
            glanport::KeypadMSGType::BackClicked);
    }

    // The first node under `root` (itself included) carrying the string tag.
    static glanport::Node* node(glanport::Node* root, const std::string& tag) {
        return ZelkUtil::findFirstChildByTag(root, tag, true);
    }

    // Activates a menu button as a finger lifted on it does (its picture, and so its touch area, is not
    // loaded without a renderer).
    static void press(glanport::Node* button) {
        auto* item = dynamic_cast<glanport::MenuItem*>(button);
        ASSERT_NE(item, nullptr) << "not a menu button";
        item->activate();
    }

    // The menu button of the layout carrying this integer tag.
    static glanport::MenuItem* buttonWithTag(glanport::Node* root, int tag) {
        std::vector<glanport::MenuItem*> items;
        ZelkUtil::findAllChildsByClass(root, items);
        for (glanport::MenuItem* item : items) {
            if (item->getTag() == tag) {
                return item;
            }
        }
        return nullptr;
    }

    // Paths of the sounds started (effects and music) since the last clear, as the code named them.
    std::vector<std::string> sounds(const std::string& operation) const {
        std::vector<std::string> found;
        for (const glanport::AudioCall& call : _audio->getCalls()) {
            if (call.operation == operation) {
                found.push_back(call.path);
            }
        }
        return found;
    }
    void clearSounds() { _audio->clearCalls(); }
    // A sound path as it reaches the audio engine: the ".ogg" of the same name once one has been found.
    static std::string asPlayed(const std::string& path) { return ZelkSoundManager::convFilePath(path); }

    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : hostCalls()) {
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    glanport::SilentAudioBackend* _audio = nullptr;
};

}  // namespace menutest
