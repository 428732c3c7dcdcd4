#pragma once

// The home screen as a device runs it, drawn for real: the menu scene fixture with an off-screen GL context
// and a renderer, so pictures have their sizes, the built resource pack as the resource root (layouts the
// pack does not have yet come from tests/menu/layouts), a catalogue made by the test, and routes that record
// which screen a tap asked for instead of opening it.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/menu/MainMenuItem.h"
#include "Classes/menu/MainMenuList.h"
#include "Classes/menu/MainMenuRoutes.h"
#include "Classes/menu/MainMenuScene.h"
#include "bridge/KivGameContentProxy.h"
#include "data/DataManager.h"
#include "engine/base/RetainPtr.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/ZelkScrollView.h"
#include "tests/data/CatalogueText.h"
#include "tests/menu/MenuSceneTestSupport.h"

namespace menutest {

class MainMenuTest : public MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        useWindow(1024, 768);
        glanport::FileUtils* files = glanport::FileUtils::getInstance();
        files->setResourceRoot(PHONICS_SOURCE_DIR "/build/assets");
        files->setSearchPaths({"", PHONICS_SOURCE_DIR "/tests/menu/layouts"});
        DataManager::shareInstance()->reset();
        KivGameContentProxy::sharedInstance()->addHandler(DataManager::shareInstance(), 0);
        MainMenuScene::resetProcessFlags();
        MainMenuRoutes routes;
        routes.game = [this](int kind, int index) {
            return record("game " + std::to_string(kind) + " " + std::to_string(index));
        };
        routes.moviePlayer = [this](const std::vector<int>& playlist, int start) {
            std::string text = "movie";
            for (int i : playlist) {
                text += " " + std::to_string(i);
            }
            return record(text + " at " + std::to_string(start));
        };
        routes.faceSelect = [this] { return record("face"); };
        routes.settings = [this](MainMenuScene*) -> ZelkPopupScene* {
            routed.push_back("settings");
            return nullptr;
        };
        routes.accountSettings = [this](MainMenuScene*, bool available) -> ZelkPopupScene* {
            routed.push_back(std::string("account settings ") + (available ? "available" : "unavailable"));
            return nullptr;
        };
        MainMenuScene::setRoutes(routes);
    }

    void TearDown() override {
        MainMenuScene::setRoutes(MainMenuRoutes::standard());
        glanport::Director::getInstance()->reset();
        glanport::AutoreleasePool::getInstance()->clear();
        KivGameContentProxy::sharedInstance()->removeHandler(DataManager::shareInstance(), 0);
        DataManager::shareInstance()->reset();
        glanport::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        if (_renderer.get() != nullptr) {
            _renderer.get()->getTextureCache().removeAllTextures();
        }
        _renderer = glanport::RetainPtr<glanport::Renderer>();
        MainMenuScene::resetProcessFlags();
        MenuSceneTest::TearDown();
    }

    // A window of this size (design space = frame) with a renderer drawing into an off-screen target of it.
    void useWindow(int width, int height) { useWindow(width, height, width, height); }
    // The same with a design space of its own, shown whole in the frame (letter-boxed when the shapes
    // differ).
    void useWindow(int width, int height, int designWidth, int designHeight) {
        glanport::Director::getInstance()->reset();
        glanport::AutoreleasePool::getInstance()->clear();
        if (_renderer.get() != nullptr) {
            _renderer.get()->getTextureCache().removeAllTextures();
        }
        _renderer = glanport::RetainPtr<glanport::Renderer>();
        setWindow(static_cast<float>(width), static_cast<float>(height));
        if (designWidth != width || designHeight != height) {
            glanport::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
                static_cast<float>(designWidth), static_cast<float>(designHeight),
                glanport::ResolutionPolicy::ShowAll);
        }
        _context = std::make_unique<glanport::HeadlessGLContext>(width, height);
        ASSERT_TRUE(_context->isValid()) << "no headless OpenGL ES 2.0 context";
        ASSERT_TRUE(_context->makeCurrent());
        _renderer = glanport::RetainPtr<glanport::Renderer>(glanport::Renderer::create(_context.get()));
        ASSERT_NE(_renderer.get(), nullptr);
        _renderer.get()->attachToDirector();
        glanport::Director::getInstance()->startAnimation();
    }

    // Albums 1..24 in the catalogue; those listed are on the device, the others missing (10-byte packs).
    static void loadCatalogue(const std::vector<int>& downloaded) {
        jvmtest::host::answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
        std::vector<std::string> albums;
        for (int id = 1; id <= 24; ++id) {
            const bool there = std::find(downloaded.begin(), downloaded.end(), id) != downloaded.end();
            albums.push_back(
                there ? datatest::album(id, "intro.mp4", 0, "")
                      : datatest::album(id, "u" + std::to_string(id), 10, "a" + std::to_string(id)));
        }
        DataManager::shareInstance()->parseData(datatest::catalogue(albums));
    }

    MainMenuScene* runMenu(int index = 0) {
        MainMenuScene* scene = MainMenuScene::create(index, false);
        if (scene == nullptr) {
            ADD_FAILURE() << "no home screen";
            return nullptr;
        }
        run(scene);
        step();
        return scene;
    }

    // A finger on a point of the node (its own space; the centre when none is given), in frame pixels.
    static glanport::Vec2 framePointOf(glanport::Node* node) {
        const glanport::Size size = node->getContentSize();
        return framePointOf(node, glanport::Vec2(size.width / 2, size.height / 2));
    }
    static glanport::Vec2 framePointOf(glanport::Node* node, const glanport::Vec2& local) {
        return glanport::Director::getInstance()->getOpenGLView()->convertDesignToView(
            node->convertToWorldSpace(local));
    }
    static glanport::TouchDispatcher* fingers() {
        return glanport::Director::getInstance()->getTouchDispatcher();
    }
    static void tapAt(const glanport::Vec2& at) {
        fingers()->touchesBegan(0, at.x, at.y);
        fingers()->touchesEnded(0, at.x, at.y);
    }

    // The button of a lesson panel by its layout name ("spWord", "spGame", "spMovie").
    static glanport::Node* panelButton(MainMenuScene* scene, int lessonIndex, const std::string& name) {
        MainMenuItem* item = scene->getList()->getLesson(lessonIndex);
        return item == nullptr ? nullptr : ZelkUtil::findFirstChildByTag(item, name, true);
    }

    // Scrolls the strip so the lesson's panel is on screen.
    static void showLesson(MainMenuScene* scene, int lessonIndex) {
        MainMenuItem* item = scene->getList()->getLesson(lessonIndex);
        ZelkScrollView* view = scene->getList()->getScrollView();
        view->setContentOffset(glanport::Vec2(-item->getParent()->getPosition().x + 100, 0), false);
        step();
    }

    glanport::Scene* record(const std::string& what) {
        routed.push_back(what);
        return nullptr;
    }

    std::vector<std::string> routed;
    std::unique_ptr<glanport::HeadlessGLContext> _context;
    glanport::RetainPtr<glanport::Renderer> _renderer;
};

}  // namespace menutest
