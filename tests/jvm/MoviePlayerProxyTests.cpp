/*
 * Checks that movie player events from the host reach the one screen that currently holds the
 * player, with their values unchanged. The bridge keeps a single handler, which the fixture
 * registers before each test and clears afterwards; setting another replaces it. Simple events are
 * sent as text arguments, while screenshots go through a real Java byte array, because the tests
 * also check who owns those bytes. Each delivery drains the queue, so the recorded events can be
 * read straight away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/MoviePlayerProxy.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

constexpr const char* kClass = "wimblet/common/MoviePlayerProxy";

// Records each event as text with position before duration, for example "paused 42000/183000", so
// a swapped pair of numbers would be noticed.
struct RecordingPlayerHandler : MoviePlayerProxyHandler {
    void onMoviePlayerPrepared(bool ok, int position, int duration) override {
        events.push_back(std::string("prepared ") + (ok ? "ok " : "failed ") + std::to_string(position) +
                         "/" + std::to_string(duration));
    }
    void onMoviePlayerPlayingInfo(bool playing, int position, int duration) override {
        events.push_back(std::string(playing ? "playing " : "paused ") + std::to_string(position) + "/" +
                         std::to_string(duration));
    }
    void onMoviePlayerComplete() override { events.push_back("complete"); }
    void onMoviePlayerError() override { events.push_back("error"); }
    // The bytes are only lent for this call, so a handler that wants to keep them has to copy
    // them. The mark is written at index 0, so a test must send at least one byte.
    void onScreenShotReceived(void* bytes, int length) override {
        const auto* first = static_cast<const unsigned char*>(bytes);
        // Copied before the mark is written, so the copy keeps 0x11 while the host's array gets
        // 0xEE.
        screenshot.assign(first, first + length);
        // Marks the host's array, to show the bytes are handed back to it after this call.
        static_cast<unsigned char*>(bytes)[0] = 0xEE;
        events.push_back("screenshot " + std::to_string(length));
    }

    std::vector<std::string> events;
    std::vector<unsigned char> screenshot;
};

class MoviePlayerProxyTest : public HostTest {
protected:
    // The base class prepares the host first, and TearDown goes the other way round: the handler
    // is cleared before the base class finishes.
    void SetUp() override {
        HostTest::SetUp();
        player()->setHandler(&_screen);
    }
    void TearDown() override {
        player()->setHandler(nullptr);
        HostTest::TearDown();
    }

    static MoviePlayerProxy* player() { return MoviePlayerProxy::sharedInstance(); }

    static void deliver(const char* nativeMethod, const jvmtest::Texts& args) {
        jvmtest::host::deliver(kClass, nativeMethod, args);
        jvmtest::host::drainQueue();
    }

    RecordingPlayerHandler _screen;
};

TEST_F(MoviePlayerProxyTest, PlayerEventsReachTheOwningScreenWithTheirValues) {
    deliver("nativeNotifyOnPrepareComplete", {"true", "0", "183000"});
    deliver("nativeNotifyOnPlayingInfo", {"true", "41500", "183000"});
    deliver("nativeNotifyOnPlayingInfo", {"false", "42000", "183000"});
    deliver("nativeNotifyOnMoviePlayerComplete", {});
    deliver("nativeNotifyOnMoviePlayerError", {});
    EXPECT_EQ(_screen.events, (std::vector<std::string>{"prepared ok 0/183000", "playing 41500/183000",
                                                        "paused 42000/183000", "complete", "error"}));
}

TEST_F(MoviePlayerProxyTest, EventAfterTheScreenClearedTheHandlerReachesNobody) {
    // From here on events still arrive at the bridge but find no handler, and they must be dropped
    // without a call.
    player()->setHandler(nullptr);
    deliver("nativeNotifyOnMoviePlayerError", {});
    deliver("nativeNotifyOnPrepareComplete", {"false", "0", "0"});
    EXPECT_TRUE(_screen.events.empty());
}

TEST_F(MoviePlayerProxyTest, EventsGoOnlyToTheScreenThatTookThePlayerLast) {
    RecordingPlayerHandler next;
    // Taking the player needs no release by the earlier screen, which simply stops getting events.
    player()->setHandler(&next);
    deliver("nativeNotifyOnMoviePlayerComplete", {});
    EXPECT_TRUE(_screen.events.empty());
    EXPECT_EQ(next.events, std::vector<std::string>{"complete"});
}

TEST_F(MoviePlayerProxyTest, ScreenshotBytesAreLentForTheHandlerCallAndThenHandedBack) {
    JNIEnv* env = jvmtest::env();
    const jbyte image[] = {0x11, 0x22, 0x33, 0x44, 0x55};
    jbyteArray array = env->NewByteArray(5);
    env->SetByteArrayRegion(array, 0, 5, image);
    jvalue argument;
    // An object argument goes into the l member of the jvalue union. The deliver helper takes
    // texts only, so the array is passed through a direct call to a static method of the host
    // class.
    argument.l = array;
    jvmtest::host::callStaticVoid(kClass, "reportScreenShot", "([B)V", {argument});
    jvmtest::host::drainQueue();

    EXPECT_EQ(_screen.events, std::vector<std::string>{"screenshot 5"});
    EXPECT_EQ(_screen.screenshot, (std::vector<unsigned char>{0x11, 0x22, 0x33, 0x44, 0x55}));
    jbyte first = 0;
    // Reads the Java array itself, not the handler's copy. JNI may lend a copy of an array, and
    // then the mark is visible here only if the bytes were released with their changes written
    // back.
    env->GetByteArrayRegion(array, 0, 1, &first);
    // A jbyte is signed, so 0xEE is read as -18. The cast turns it back into 238, which is what
    // the expected value is.
    EXPECT_EQ(static_cast<unsigned char>(first), 0xEE);
    env->DeleteLocalRef(array);
}

TEST_F(MoviePlayerProxyTest, ScreenshotWithoutAnImageIsDroppedWithALogLine) {
    jvalue argument;
    // A null array offers no bytes to lend, so the handler must not be called at all; the log line
    // is the only trace.
    argument.l = nullptr;
    jvmtest::host::callStaticVoid(kClass, "reportScreenShot", "([B)V", {argument});
    jvmtest::host::drainQueue();
    EXPECT_TRUE(_screen.events.empty());
    EXPECT_TRUE(_log.contains("MoviePlayerProxy: Screenshot without an image dropped"))
        << ::testing::PrintToString(_log.lines());
}

}  // namespace
