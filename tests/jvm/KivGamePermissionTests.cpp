/*
 * Follows permission requests from the native side to the host and back. A request is stored under
 * its id, passed to the host and ended by the host's answer, which goes to the handler that came
 * with the request. The tests cover what happens around that pending state: an id used twice, a
 * handler that leaves early, an unknown id and a host that cannot be reached. The pending requests
 * live in a shared object, so each test has to end with none left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/KivGamePermission.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

constexpr const char* kClass = "wimblet/KivGamePermission";
constexpr int kCameraRequest = 4660;

// Writes each answer as one line, such as "4660 type 1 text photo granted second". An empty text
// leaves two spaces in a row, which is why some expected lines read "text  refused".
struct RecordingPermissionHandler : KivGamePermissionHandler {
    void onRequestPermissionResult(KivRequestPermissionParam param, bool granted, bool second) override {
        answers.push_back(std::to_string(param.requestId) + " type " +
                          std::to_string(static_cast<int>(param.type)) + " text " + param.text +
                          (granted ? " granted" : " refused") + (second ? " second" : ""));
        // Kept as a pointer to show that the request comes back with the same handler it was made
        // with.
        handlers.push_back(param.handler);
    }

    std::vector<std::string> answers;
    std::vector<KivGamePermissionHandler*> handlers;
};

class KivGamePermissionTest : public HostTest {
protected:
    void TearDown() override {
        // Leaves no request pending for the next test.
        for (int id : {kCameraRequest, kCameraRequest + 1}) {
            // Both ids used by these tests are answered, whether pending or not, since an answer
            // to an id that is not pending is ignored. A request still pending here may call its
            // handler, which is fine because the fixture's members live until TearDown has
            // returned.
            permission()->onRequestPermissionResult(id, false, false);
        }
        HostTest::TearDown();
    }

    static KivGamePermission* permission() { return KivGamePermission::sharedInstance(); }

    // Plays the user's reply from the host side. The drain makes sure the handler has been told,
    // and the request ended, before the test goes on.
    static void answer(int requestId, bool granted, bool second) {
        jvmtest::host::deliver(
            kClass, "nativeRequestPermissionResult",
            {std::to_string(requestId), granted ? "true" : "false", second ? "true" : "false"});
        jvmtest::host::drainQueue();
    }

    RecordingPermissionHandler _camera;
    RecordingPermissionHandler _other;
};

TEST_F(KivGamePermissionTest, RequestReachesTheHostWithIdTypeTextAndFlag) {
    KivRequestPermissionParam param(kCameraRequest, KivRequestPermissionType::Camera, &_camera);
    param.text = "to take your photo";
    param.flag = true;
    permission()->requestPermission(param);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{
                               "KivGamePermission.requestPermission(4660, 1, \"to take your photo\", true)"});
    EXPECT_TRUE(permission()->isPending(kCameraRequest));
}

TEST_F(KivGamePermissionTest, AnswerHandsTheHandlerItsOwnRequestBackAndEndsIt) {
    KivRequestPermissionParam param(kCameraRequest, KivRequestPermissionType::Camera, &_camera);
    param.text = "photo";
    permission()->requestPermission(param);
    answer(kCameraRequest, true, true);
    EXPECT_EQ(_camera.answers, std::vector<std::string>{"4660 type 1 text photo granted second"});
    EXPECT_EQ(_camera.handlers, std::vector<KivGamePermissionHandler*>{&_camera});
    EXPECT_FALSE(permission()->isPending(kCameraRequest));

    // The first answer ended the request, so a repeated one finds nothing under this id and the
    // count stays at 1.
    answer(kCameraRequest, false, false);
    EXPECT_EQ(_camera.answers.size(), 1u);
}

TEST_F(KivGamePermissionTest, SecondRequestUnderAPendingIdIsIgnoredAndTheFirstGetsTheAnswer) {
    permission()->requestPermission(
        KivRequestPermissionParam(kCameraRequest, KivRequestPermissionType::Camera, &_camera));
    permission()->requestPermission(
        KivRequestPermissionParam(kCameraRequest, KivRequestPermissionType::Camera, &_other));
    // The second request is stopped on the native side: the host is asked once, and the stored
    // handler is not replaced by the newer one.
    EXPECT_EQ(hostCalls().size(), 1u);
    answer(kCameraRequest, false, false);
    EXPECT_EQ(_camera.answers, std::vector<std::string>{"4660 type 1 text  refused"});
    EXPECT_TRUE(_other.answers.empty());
}

TEST_F(KivGamePermissionTest, ScreenThatLeftWhileItsRequestWasPendingReceivesNothing) {
    permission()->requestPermission(
        KivRequestPermissionParam(kCameraRequest, KivRequestPermissionType::Camera, &_camera));
    permission()->requestPermission(
        KivRequestPermissionParam(kCameraRequest + 1, KivRequestPermissionType::Camera, &_other));
    // Takes away the handler but not the request. The id stays in use until the host answers,
    // since the host still has the question open; that answer then ends the request and is told to
    // nobody.
    permission()->removeCallbacks(&_camera);
    EXPECT_TRUE(permission()->isPending(kCameraRequest));

    answer(kCameraRequest, true, false);
    answer(kCameraRequest + 1, true, false);
    EXPECT_TRUE(_camera.answers.empty());
    // The request under 4661 belongs to another handler, so removing the first handler must leave
    // it untouched.
    EXPECT_EQ(_other.answers, std::vector<std::string>{"4661 type 1 text  granted"});
    EXPECT_FALSE(permission()->isPending(kCameraRequest));
}

TEST_F(KivGamePermissionTest, RemoveCallbacksWithoutAHandlerChangesNothing) {
    permission()->requestPermission(
        KivRequestPermissionParam(kCameraRequest, KivRequestPermissionType::Camera, &_camera));
    // A null handler must not count as a match for any request, so the pending one still gets its
    // answer below.
    permission()->removeCallbacks(nullptr);
    answer(kCameraRequest, true, false);
    EXPECT_EQ(_camera.answers.size(), 1u);
}

TEST_F(KivGamePermissionTest, AnswerForAnUnknownIdIsIgnored) {
    permission()->requestPermission(
        KivRequestPermissionParam(kCameraRequest, KivRequestPermissionType::Camera, &_camera));
    // Only the id decides which request an answer belongs to: 4661 must not end the request
    // pending under 4660.
    answer(kCameraRequest + 1, true, false);
    EXPECT_TRUE(_camera.answers.empty());
    EXPECT_TRUE(permission()->isPending(kCameraRequest));
}

TEST_F(KivGamePermissionTest, RequestTheHostFailsOnIsDroppedSoTheNextOneGoesThrough) {
    struct Failure {
        const char* name;
        // Lambdas that capture nothing convert to this plain function pointer, so each row can
        // carry its own way of breaking the host.
        void (*makeHostFail)();
    };
    const Failure failures[] = {
        {"host method throws", [] { jvmtest::host::answerThrow("KivGamePermission", "requestPermission"); }},
        {"host has no service", [] { jvmtest::host::uninstallAll(); }},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        failure.makeHostFail();
        // The failing request carries a different handler from the one that follows, so an answer
        // sent to the dropped request's handler would be noticed.
        permission()->requestPermission(
            KivRequestPermissionParam(kCameraRequest, KivRequestPermissionType::Camera, &_other));
        EXPECT_FALSE(permission()->isPending(kCameraRequest));
        EXPECT_TRUE(_log.contains("KivGamePermission: Request 4660 did not reach the host and was dropped"))
            << ::testing::PrintToString(_log.lines());

        // Puts a working host back with an empty call list, so the expectation below sees just the
        // request made after the failure.
        jvmtest::host::installRecording();
        permission()->requestPermission(
            KivRequestPermissionParam(kCameraRequest, KivRequestPermissionType::Camera, &_camera));
        EXPECT_EQ(hostCalls(),
                  std::vector<std::string>{"KivGamePermission.requestPermission(4660, 1, \"\", false)"});
        answer(kCameraRequest, true, false);
        EXPECT_EQ(_camera.answers, std::vector<std::string>{"4660 type 1 text  granted"});
        EXPECT_TRUE(_other.answers.empty());
        // Both lists are emptied for the next row. Otherwise the old log line would satisfy that
        // row's check even if its own failure logged nothing.
        _camera.answers.clear();
        _log.clear();
    }
}

}  // namespace
