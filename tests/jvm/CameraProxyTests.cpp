/*
 * Checks that camera events sent by the Java host reach the handler registered with the camera
 * proxy, carrying the values the host gave. An event enters through deliver, which calls the
 * proxy's native method and then drains the queue, so the handler has run by the time a test reads
 * its records. The proxy is a shared instance holding a pointer to the fixture's handler, so the
 * pointer is set before a test and cleared after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/CameraProxy.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

constexpr const char* kClass = "wimblet/common/CameraProxy";

struct RecordingCameraHandler : CameraProxyHandler {
    void onCameraProxyState(int state) override { events.push_back("state " + std::to_string(state)); }
    void onCameraProxyCaptureComplete(const char* request, bool ok, const char* savedPath) override {
        // The texts are appended as C strings, which must not be null; the proxy therefore has to
        // hand over an empty text when the host sends null.
        events.push_back(std::string("capture ") + request + (ok ? " ok " : " failed ") + savedPath);
    }
    void onCameraProxyRegisterPhotoAlbumComplete(const char* path, int result) override {
        events.push_back(std::string("album ") + path + " " + std::to_string(result));
    }

    std::vector<std::string> events;
};

class CameraProxyTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        camera()->setHandler(&_layer);
    }
    void TearDown() override {
        // The handler is a member of the fixture, so the proxy must let go of it before the
        // fixture is destroyed.
        camera()->setHandler(nullptr);
        HostTest::TearDown();
    }

    static CameraProxy* camera() { return CameraProxy::sharedInstance(); }

    static void deliver(const char* nativeMethod, const jvmtest::Texts& args) {
        jvmtest::host::deliver(kClass, nativeMethod, args);
        jvmtest::host::drainQueue();
    }

    RecordingCameraHandler _layer;
};

TEST_F(CameraProxyTest, CameraEventsReachTheOwningLayerWithTheirValues) {
    // The constant is sent but the literal 6 is expected, which fixes the number agreed with the
    // host.
    deliver("nativeNotifyOnCameraProxyState", {std::to_string(CameraProxyHandler::kStateDenied)});
    deliver("nativeNotifyOnCameraProxyCaptureComplete", {"face_01", "true", "/data/caf\\u00E9/face_01.png"});
    deliver("nativeNotifyOnCameraProxyCaptureComplete", {"face_02", "false", ""});
    deliver("nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete", {"/data/face_01.png", "1"});
    EXPECT_EQ(_layer.events,
              (std::vector<std::string>{"state 6", "capture face_01 ok /data/caf\xC3\xA9/face_01.png",
                                        "capture face_02 failed ", "album /data/face_01.png 1"}));
}

TEST_F(CameraProxyTest, NullTextsFromTheHostArriveAsEmptyTexts) {
    deliver("nativeNotifyOnCameraProxyCaptureComplete", {std::nullopt, "false", std::nullopt});
    deliver("nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete", {std::nullopt, "0"});
    // The empty texts show as doubled or trailing spaces: "capture " + "" + " failed " + "".
    EXPECT_EQ(_layer.events, (std::vector<std::string>{"capture  failed ", "album  0"}));
}

TEST_F(CameraProxyTest, EventWhileNoLayerOwnsTheCameraIsDropped) {
    // With no handler set, the events must neither crash nor reach the former handler.
    camera()->setHandler(nullptr);
    deliver("nativeNotifyOnCameraProxyState", {"6"});
    deliver("nativeNotifyOnCameraProxyCaptureComplete", {"face_01", "true", "/data/face_01.png"});
    EXPECT_TRUE(_layer.events.empty());
}

}  // namespace
