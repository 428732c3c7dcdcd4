#pragma once

// The face camera's scenes as a device runs them: the menu scene fixture with the recording host, a
// writable folder of the test's own for the face pictures, the built resource pack as the resource root,
// and, for the tests that save or draw pictures, an off-screen GL context with a renderer.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/LocalUtil.h"
#include "bridge/CameraProxy.h"
#include "bridge/KivGamePermission.h"
#include "engine/base/RetainPtr.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "tests/menu/MenuSceneTestSupport.h"

namespace facetest {

constexpr const char* kCameraClass = "wimblet/common/CameraProxy";
constexpr const char* kPermissionClass = "wimblet/KivGamePermission";
constexpr int kCameraRequest = 4660;

class FaceCameraTest : public menutest::MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        glanport::FileUtils* files = glanport::FileUtils::getInstance();
        files->setResourceRoot(PHONICS_SOURCE_DIR "/build/assets");
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("face_camera_") + test->test_suite_name() + "_" + test->name();
        // Parameterised names carry a "/". Other checkouts may run the same test at the same time.
        for (char& c : name) {
            c = c == '/' ? '_' : c;
        }
        name += "_" + std::to_string(::getpid());
        _dataDir = std::filesystem::path(::testing::TempDir()) / name;
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        files->setWritablePath(_dataDir.string());
    }

    void TearDown() override {
        LocalUtil::hideLoading();
        glanport::Director::getInstance()->reset();
        glanport::AutoreleasePool::getInstance()->clear();
        // No request or handler is left for the next test.
        KivGamePermission::sharedInstance()->onRequestPermissionResult(kCameraRequest, false, false);
        CameraProxy::sharedInstance()->setHandler(nullptr);
        glanport::SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        if (_renderer.get() != nullptr) {
            _renderer.get()->getTextureCache().removeAllTextures();
        }
        _renderer = glanport::RetainPtr<glanport::Renderer>();
        _context.reset();
        glanport::FileUtils::getInstance()->setWritablePath("");
        std::error_code ignored;
        std::filesystem::remove_all(_dataDir, ignored);
        MenuSceneTest::TearDown();
    }

    // A window of this size with a renderer drawing into an off-screen target of it; the design space is
    // the given one, shown whole (letter-boxed when the shapes differ).
    void useGLWindow(int width, int height, int designWidth, int designHeight) {
        glanport::Director::getInstance()->reset();
        glanport::AutoreleasePool::getInstance()->clear();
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

    static void answerPermission(bool granted) {
        jvmtest::host::deliver(kPermissionClass, "nativeRequestPermissionResult",
                               {std::to_string(kCameraRequest), granted ? "true" : "false", "false"});
        jvmtest::host::drainQueue();
    }
    static void deliverCapture(bool ok, const std::string& path) {
        jvmtest::host::deliver(kCameraClass, "nativeNotifyOnCameraProxyCaptureComplete",
                               {"", ok ? "true" : "false", path});
        jvmtest::host::drainQueue();
    }
    static void deliverCameraState(int state) {
        jvmtest::host::deliver(kCameraClass, "nativeNotifyOnCameraProxyState", {std::to_string(state)});
        jvmtest::host::drainQueue();
    }

    // The tags of the message boxes shown so far (a box's last argument).
    std::vector<int> messageBoxTags() const {
        std::vector<int> tags;
        for (const std::string& call : callsStartingWith("KivGameMsgBox.showMsgBox(")) {
            tags.push_back(std::atoi(call.substr(call.rfind(',') + 1).c_str()));
        }
        return tags;
    }

    std::string dataPath(const std::string& name) const { return (_dataDir / name).string(); }

    template <class T>
    static T* runningAs() {
        return dynamic_cast<T*>(glanport::Director::getInstance()->getRunningScene());
    }

    std::filesystem::path _dataDir;
    std::unique_ptr<glanport::HeadlessGLContext> _context;
    glanport::RetainPtr<glanport::Renderer> _renderer;
};

}  // namespace facetest
