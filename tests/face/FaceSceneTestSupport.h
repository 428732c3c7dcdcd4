#pragma once

// Face select and the costume strip as a device runs them (tests/game/GameSceneTestSupport.h: a real director
// and GL surface, the recording host, the silent audio backend, the built pack), with two additions: the
// host's property store keeps what the app writes (so a slot marked available reads back as available), and
// the app's writable directory, where the face photos live, is a fresh temporary directory.

#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Classes/app/UserDataManager.h"
#include "Classes/face/FaceSelect.h"
#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/TransitionScene.h"
#include "tests/engine/PlatformTestSupport.h"
#include "tests/game/GameSceneTestSupport.h"

namespace facetest {

using gametest::kPhone;
using gametest::kScreen720;
using gametest::kScreens;
using gametest::kTablet;
using gametest::Screen;

class FaceSceneTest : public gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        storeProperties(true);
        useDataDirectory();
        FaceSelect::setCameraFactory([this](int slot, const std::string& from) -> glanport::Scene* {
            _cameraAsks.emplace_back(slot, from);
            return nullptr;
        });
    }

    void TearDown() override {
        FaceSelect::setCameraFactory(nullptr);
        glanport::FileUtils::getInstance()->setWritablePath("");
        GameSceneTest::TearDown();
    }

    static void storeProperties(bool on) {
        jvalue flag;
        flag.z = on ? JNI_TRUE : JNI_FALSE;
        jvmtest::host::callStaticVoid("wimblet/recording/Recorder", "storeProperties", "(Z)V", {flag});
    }

    // A new screen resets the file utilities, the writable path among them.
    void openFaceScreen(const Screen& screen) {
        openScreen(screen);
        useDataDirectory();
    }
    void useDataDirectory() { glanport::FileUtils::getInstance()->setWritablePath(_dataDirectory.path()); }

    static UserDataManager* data() { return UserDataManager::it(); }

    // A photo of a smiling face (a skin-coloured oval with eyes and a mouth on a coloured ground) saved as
    // the slot's face picture, in the photos' 500 : 610 shape; the slot is marked available.
    static void givePhoto(int slot, uint8_t r = 90, uint8_t g = 160, uint8_t b = 230) {
        const int w = 250;
        const int h = 305;
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float dx = (x - w / 2.0f) / (w * 0.4f);
                const float dy = (y - h / 2.0f) / (h * 0.42f);
                const bool face = dx * dx + dy * dy < 1.0f;
                const auto near = [&](float cx, float cy, float radius) {
                    return (x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius;
                };
                const bool eye = near(w * 0.36f, h * 0.42f, 12) || near(w * 0.64f, h * 0.42f, 12);
                const bool mouth = y > h * 0.62f && y < h * 0.68f && x > w * 0.36f && x < w * 0.64f;
                uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
                if (face && (eye || mouth)) {
                    p[0] = 50, p[1] = 30, p[2] = 20;
                } else if (face) {
                    p[0] = 250, p[1] = 205, p[2] = 170;
                } else {
                    p[0] = r, p[1] = g, p[2] = b;
                }
                p[3] = 255;
            }
        }
        glanport::Image image;
        ASSERT_TRUE(image.initWithRGBAData(rgba.data(), w, h, true, false));
        ASSERT_TRUE(image.saveToPNG(data()->getFacePath(slot), false));
        data()->setFaceAvailable(slot, true);
    }

    static bool photoFileExists(int slot) { return std::filesystem::exists(data()->getFacePath(slot)); }

    FaceSelect* openFaceSelect(const std::string& from = "main") {
        FaceSelect* scene = FaceSelect::create(0, 0, from);
        EXPECT_NE(scene, nullptr);
        if (scene == nullptr) {
            return nullptr;
        }
        run(scene);
        step(2);
        clearSounds();
        return scene;
    }

    static glanport::Node* named(glanport::Node* root, const std::string& name) {
        return ZelkUtil::findFirstChildByTag(root, name, true);
    }

    // The sequence id of the last message box the host was asked to show with this tag ("" when none).
    std::string lastMessageBoxSeq(int tag) const {
        const std::vector<std::string> boxes = callsStartingWith("KivGameMsgBox.showMsgBox(");
        const std::string suffix = ", " + std::to_string(tag) + ")";
        for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
            if (box->size() < suffix.size() ||
                box->compare(box->size() - suffix.size(), suffix.size(), suffix)) {
                continue;
            }
            const size_t lastComma = box->rfind(',');
            const size_t seqStart = box->rfind(',', lastComma - 1) + 2;
            return box->substr(seqStart, lastComma - seqStart);
        }
        return "";
    }
    void answerMessageBox(int tag, int button) {
        const std::string seq = lastMessageBoxSeq(tag);
        ASSERT_FALSE(seq.empty()) << "no message box with tag " << tag;
        jvmtest::host::deliver("wimblet/KivGameMsgBox", "onKivGameMsgBoxResult",
                               {seq, std::to_string(button)});
        jvmtest::host::drainQueue();
    }
    static void answerPermission(int requestId, bool granted) {
        jvmtest::host::deliver("wimblet/KivGamePermission", "nativeRequestPermissionResult",
                               {std::to_string(requestId), granted ? "true" : "false", "false"});
        jvmtest::host::drainQueue();
    }
    size_t permissionRequests() const {
        return callsStartingWith("KivGamePermission.requestPermission(" +
                                 std::to_string(FaceSelect::kCameraRequestId))
            .size();
    }

    // Past the double-click guard, as a child's next tap a moment later is.
    void waitASecond() {
        _clockMicros += 1'100'000;
        step();
    }

    // Steps until the scene change has run (at most 2 s).
    void finishSceneChange() {
        for (int i = 0; i < 120; ++i) {
            step();
            if (dynamic_cast<glanport::TransitionScene*>(runningScene()) == nullptr) {
                break;
            }
        }
        step(2);
    }

    glanport::testsupport::TemporaryDirectory _dataDirectory;
    std::vector<std::pair<int, std::string>> _cameraAsks;
};

}  // namespace facetest
