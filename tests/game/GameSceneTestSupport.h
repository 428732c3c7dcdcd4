#pragma once

// The games as a device runs them: a fresh director stepped at 1/60 s on a window of a phone's, a tablet's or
// a 1280x720 screen's size (a phone wider than 16:9 letter-boxed as the app does it), drawn for real into an
// off-screen GL surface every few frames and for every screenshot (so pictures have their sizes and
// screenshots can be saved), the recording host
// behind the bridge, the silent audio backend recording every sound, and the resources of the built pack.
// Layouts that other parts of the app provide (the character's costumes, the touch effect, the default face)
// come from tests/game/fixtures when the pack has none.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/image/Image.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/layout/AnimationManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeFinder.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/ZelkUtil.h"
#include "tests/framework/SceneTouches.h"
#include "tests/jvm/harness/HostTest.h"

namespace gametest {

constexpr float kDt = 1.0f / 60.0f;

struct Screen {
    const char* name;
    int width;
    int height;
};
constexpr Screen kPhone{"phone", 2340, 1080};
constexpr Screen kTablet{"tablet", 2048, 1536};
constexpr Screen kScreen720{"720p", 1280, 720};
constexpr Screen kScreens[] = {kPhone, kTablet, kScreen720};

inline std::string packDirectory() {
    return std::string(PHONICS_SOURCE_DIR) + "/build/assets";
}
inline std::string fixtureDirectory() {
    return std::string(PHONICS_SOURCE_DIR) + "/tests/game/fixtures";
}
inline std::string screenshotDirectory() {
    return std::string(PHONICS_SOURCE_DIR) + "/build/screenshots/game";
}

class GameSceneTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        _clockMicros = 1'700'000'000'000'000;
        glanport::Clock::setSource([this] { return _clockMicros; });
        auto backend = std::make_unique<glanport::SilentAudioBackend>();
        _audio = backend.get();
        glanport::AudioEngine::getInstance()->useBackend(std::move(backend));
        ZelkUtil::resetDoubleClickGuard();
        openScreen(kScreen720);
    }

    void TearDown() override {
        if (HasFailure()) {
            for (const std::string& line : _log.lines()) {
                std::printf("log: %s\n", line.c_str());
            }
        }
        closeScreen();
        glanport::FileUtils::getInstance()->resetToDefaults();
        glanport::AudioEngine::getInstance()->useBackend(std::make_unique<glanport::SilentAudioBackend>());
        glanport::Clock::useSystemClock();
        ZelkUtil::resetDoubleClickGuard();
        HostTest::TearDown();
    }

    // A fresh director, GL surface and renderer for a screen of this size (the frame and design size alike).
    void openScreen(const Screen& screen) {
        closeScreen();
        _screen = screen;
        _context = std::make_unique<glanport::HeadlessGLContext>(screen.width, screen.height);
        ASSERT_TRUE(_context->isValid()) << "no headless OpenGL ES 2.0 context";
        ASSERT_TRUE(_context->makeCurrent());
        glanport::FileUtils* files = glanport::FileUtils::getInstance();
        files->resetToDefaults();
        files->setResourceRoot(packDirectory());
        files->setSearchPaths({packDirectory(), fixtureDirectory()});
        // Tablets read the double-density pictures, as the app does on a pad.
        if (screen.height > 1080) {
            files->setResolutionDirectories({{"res-ipadhd", 2.0f}, {"", 1.0f}});
        }
        glanport::Director* director = glanport::Director::getInstance();
        director->reset();
        glanport::AutoreleasePool::getInstance()->clear();
        glanport::GLView* view = glanport::GLView::create();
        const float width = static_cast<float>(screen.width);
        const float height = static_cast<float>(screen.height);
        view->setFrameSize(width, height);
        // As the app does: screens wider than 16:9 show a 16:9 design between bars.
        if (width / height > 16.0f / 9.0f + 0.01f) {
            view->setDesignResolutionSize(height * 16.0f / 9.0f, height, glanport::ResolutionPolicy::ShowAll);
        } else {
            view->setDesignResolutionSize(width, height, glanport::ResolutionPolicy::ExactFit);
        }
        director->setOpenGLView(view);
        glanport::Device::setDPI(160);
        _renderer = glanport::Renderer::create(_context.get());
        ASSERT_NE(_renderer, nullptr);
        _renderer->retain();
        _renderer->attachToDirector();
        drawEveryFewFrames(director);
        director->startAnimation();
    }

    // Drawing is most of these tests' time in the software rasteriser, and nothing in a game waits for it:
    // one frame in kFramesPerDraw is drawn, so every state that lasts a few frames still goes through the
    // drawing code, and a screenshot draws its own frame.
    void drawEveryFewFrames(glanport::Director* director) {
        _framesSinceDraw = kFramesPerDraw - 1;  // the first frame is drawn
        director->setDrawHook([this, director] {
            if (++_framesSinceDraw < kFramesPerDraw && !_drawNextFrame) {
                return;
            }
            _framesSinceDraw = 0;
            _drawNextFrame = false;
            _renderer->drawFrame(director->getRunningScene(), director->getOpenGLView());
        });
    }

    void closeScreen() {
        glanport::Director::getInstance()->reset();
        glanport::AutoreleasePool::getInstance()->clear();
        glanport::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        if (_renderer != nullptr) {
            _renderer->getTextureCache().removeAllTextures();
            _renderer->release();
            _renderer = nullptr;
        }
        _context.reset();
        glanport::Device::resetToDefaults();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            _clockMicros += 16'667;
            glanport::Director::getInstance()->mainLoop(kDt);
        }
    }
    // Frames until at least `seconds` of frame time have passed.
    void stepSeconds(float seconds) { step(static_cast<int>(seconds / kDt + 0.999f)); }

    template <class S>
    S* run(S* scene) {
        glanport::Director::getInstance()->runWithScene(scene);
        step();
        return scene;
    }

    static glanport::Scene* runningScene() { return glanport::Director::getInstance()->getRunningScene(); }

    // The game of a kind and index as the home screen opens it, through the game base's factory, running;
    // null (a failure) when the factory makes none or another class.
    template <class G>
    G* startGame(int kind, int index, const char* origin = "main") {
        auto* game = dynamic_cast<G*>(GameBaseScene::create(kind, index, origin));
        EXPECT_NE(game, nullptr);
        if (game != nullptr) {
            run(game);
        }
        return game;
    }

    // The scene the director shows once the change away from `from` has finished (null when none came).
    template <class S>
    S* afterSceneChange(glanport::Scene* from) {
        for (int i = 0; i < 120 && (runningScene() == from ||
                                    dynamic_cast<glanport::TransitionScene*>(runningScene()) != nullptr);
             ++i) {
            step();
        }
        step();
        return runningScene() == from ? nullptr : dynamic_cast<S*>(runningScene());
    }

    static bool pressBack() {
        return glanport::Director::getInstance()->getKeypadDispatcher()->dispatchKeypadMSG(
            glanport::KeypadMSGType::BackClicked);
    }

    // A finger down and up at a point of the design space, in the frame pixels the host reports.
    static void tapAt(const glanport::Vec2& design) {
        const glanport::Vec2 at =
            glanport::Director::getInstance()->getOpenGLView()->convertDesignToView(design);
        glanport::TouchDispatcher* touches = glanport::Director::getInstance()->getTouchDispatcher();
        touches->touchesBegan(0, at.x, at.y);
        touches->touchesEnded(0, at.x, at.y);
    }
    static void tapNode(glanport::Node* node) { tapAt(glanport::NodeFinder::worldCentre(node)); }
    static glanport::Size windowSize() { return glanport::Director::getInstance()->getWinSize(); }
    // The screenshot pixel (column, row from the top) where a point of the design space is drawn.
    static glanport::Vec2 framePixel(const glanport::Vec2& design) {
        return glanport::Director::getInstance()->getOpenGLView()->convertDesignToView(design);
    }
    static ::testing::AssertionResult tapNode(const std::string& name) {
        return zelktest::SceneTouches::tapNode(name);
    }

    // The timeline a layout root plays now ("" when none), and the last one it completed.
    static std::string runningTimeline(glanport::Node* node) {
        glanport::AnimationManager* manager = ZelkUtil::getAnimationManager(node);
        return manager ? manager->getRunningSequenceName() : std::string("(no timelines)");
    }
    static std::string completedTimeline(glanport::Node* node) {
        glanport::AnimationManager* manager = ZelkUtil::getAnimationManager(node);
        return manager ? manager->getLastCompletedSequenceName() : std::string("(no timelines)");
    }

    // Paths of one kind of sound call since the last clear, as the code named them: the sound manager plays
    // the pack's ".ogg" of a named ".mp3" by its full path.
    std::vector<std::string> sounds(const std::string& operation) const {
        std::vector<std::string> found;
        const std::string root = packDirectory() + "/";
        for (const glanport::AudioCall& call : _audio->getCalls()) {
            if (call.operation != operation) {
                continue;
            }
            std::string path = call.path;
            if (path.rfind(root, 0) == 0) {
                path = path.substr(root.size());
                if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0) {
                    path.replace(path.size() - 4, 4, ".mp3");
                }
            }
            found.push_back(path);
        }
        return found;
    }
    // The speech played, in order.
    std::vector<std::string> spoken(const std::string& prefix = "sound/word/word/") const {
        std::vector<std::string> found;
        for (const std::string& path : sounds("playEffect")) {
            if (path.rfind(prefix, 0) == 0) {
                found.push_back(path);
            }
        }
        return found;
    }
    void clearSounds() { _audio->clearCalls(); }

    bool logged(const std::string& text) const {
        for (const std::string& line : _log.lines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : hostCalls()) {
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    // Draws one frame and keeps it as build/screenshots/game/<name>-<screen>.png; returns the pixels, top row
    // first, as RGBA.
    std::vector<uint8_t> screenshot(const std::string& name) {
        _drawNextFrame = true;
        step();
        std::vector<uint8_t> bottomUp = _context->readPixels(0, 0, _screen.width, _screen.height);
        const size_t row = static_cast<size_t>(_screen.width) * 4;
        std::vector<uint8_t> topDown(bottomUp.size());
        for (int y = 0; y < _screen.height; ++y) {
            std::copy_n(bottomUp.begin() + static_cast<long>(row * (_screen.height - 1 - y)), row,
                        topDown.begin() + static_cast<long>(row * y));
        }
        std::filesystem::create_directories(screenshotDirectory());
        glanport::Image image;
        if (image.initWithRGBAData(topDown.data(), _screen.width, _screen.height, true, false)) {
            image.saveToPNG(screenshotDirectory() + "/" + name + "-" + _screen.name + ".png", false);
        }
        return topDown;
    }

    // The colour drawn at a point of the design space (y up) in a screenshot (top row first); a point off
    // the screen reads the nearest edge pixel.
    glanport::Color4B pixel(const std::vector<uint8_t>& rgba, const glanport::Vec2& at) const {
        const glanport::Vec2 frame = framePixel(at);
        const int x = std::clamp(static_cast<int>(frame.x), 0, _screen.width - 1);
        const int y = std::clamp(static_cast<int>(frame.y), 0, _screen.height - 1);
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(_screen.width) + static_cast<size_t>(x)) * 4;
        return glanport::Color4B(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }

    Screen _screen = kScreen720;
    std::unique_ptr<glanport::HeadlessGLContext> _context;
    glanport::Renderer* _renderer = nullptr;  // retained
    glanport::SilentAudioBackend* _audio = nullptr;
    int64_t _clockMicros = 0;
    static constexpr int kFramesPerDraw = 4;
    int _framesSinceDraw = 0;
    bool _drawNextFrame = false;
};

}  // namespace gametest
