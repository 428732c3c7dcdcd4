/*
 * Calls the host's renderer class through JNI and checks what reaches the native side's callbacks,
 * and in which order. The fixture fills the shared ApplicationFactory and EngineEventHooks with
 * lambdas whose records go into one event list, so a test can compare a single sequence across
 * startup, drawing, touches and keys. Static helpers pack the JNI arguments and release the
 * references they create. Because the callbacks sit in singletons and capture the fixture, they
 * must be cleared before it is destroyed.
 */
#include <gtest/gtest.h>

#include "bridge/HostClientProxy.h"
#include "entry/ApplicationFactory.h"
#include "entry/EngineEventHooks.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

constexpr const char* kRenderer = "wimblet/GlanportRenderer";

// The casts drop the fraction, so id 1 at 10.5, 20 reads "1@10,20".
std::string describe(const glanport::TouchPoint& touch) {
    return std::to_string(touch.id) + "@" + std::to_string(static_cast<int>(touch.x)) + "," +
           std::to_string(static_cast<int>(touch.y));
}

}  // namespace

// The fixture is its own message handler, which puts host messages in the same list as the hooks.
// A test that wants them must register it with addHandler.
class EntryTest : public HostTest, public HostClientProxyHandler {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ApplicationFactory& factory = ApplicationFactory::it();
        factory.setCreator([this](const std::string& json) { _events.push_back("create " + json); });
        // This flag chooses the path a new surface takes. It is false until setFrameSize runs, so
        // the first surface goes through firstInit and the next through contextLost.
        factory.firstInit().hasGLView = [this] { return _hasGLView; };
        factory.firstInit().setFrameSize = [this](float w, float h) {
            _events.push_back("frame " + std::to_string(static_cast<int>(w)) + "x" +
                              std::to_string(static_cast<int>(h)));
            _hasGLView = true;
        };
        factory.firstInit().startMainLoop = [this] { _events.push_back("main loop"); };
        factory.contextLost().reloadGLResources = [this] { _events.push_back("reload"); };
        factory.contextLost().postNotification = [this](const char* name) {
            _events.push_back(std::string("notify ") + name);
        };
        factory.contextLost().restoreGLDefaults = [this] { _events.push_back("gl defaults"); };
        EngineEventHooks& hooks = EngineEventHooks::it();
        hooks.drawFrame = [this] { _events.push_back("draw"); };
        hooks.touchBegan = [this](const glanport::TouchPoint& t) {
            _events.push_back("began " + describe(t));
        };
        hooks.touchEnded = [this](const glanport::TouchPoint& t) {
            _events.push_back("ended " + describe(t));
        };
        hooks.touchesMoved = [this](const std::vector<glanport::TouchPoint>& touches) {
            record("moved", touches);
        };
        hooks.touchesCancelled = [this](const std::vector<glanport::TouchPoint>& touches) {
            record("cancelled", touches);
        };
        // The returned true travels back to the host as the result of onKeyDown, meaning that the
        // key was used.
        hooks.backPressed = [this] {
            _events.push_back("back");
            return true;
        };
        hooks.pause = [this] { _events.push_back("pause"); };
        hooks.resume = [this] { _events.push_back("resume"); };
    }

    // The singletons outlive the fixture and their lambdas hold its pointer, so a callback left in
    // place would reach a destroyed object in a later test. A hook newly set in SetUp needs its
    // reset here too.
    void TearDown() override {
        HostClientProxy::sharedInstance()->removeHandler(this);
        ApplicationFactory::it().setCreator(nullptr);
        ApplicationFactory::it().firstInit() = {};
        ApplicationFactory::it().contextLost() = {};
        EngineEventHooks& hooks = EngineEventHooks::it();
        hooks.drawFrame = nullptr;
        hooks.touchBegan = hooks.touchEnded = nullptr;
        hooks.touchesMoved = hooks.touchesCancelled = nullptr;
        hooks.backPressed = nullptr;
        hooks.pause = hooks.resume = nullptr;
        HostTest::TearDown();
    }

    void onHostClientProxy_OnMessageFromHost(const char* key, const char*) override {
        _events.push_back(std::string("message ") + key);
    }

    // Joins one batch into one line, in array order, so a test also sees that the touches came in
    // a single call.
    void record(const char* what, const std::vector<glanport::TouchPoint>& touches) {
        std::string line = what;
        for (const glanport::TouchPoint& touch : touches) {
            line += " " + describe(touch);
        }
        _events.push_back(line);
    }

    static void surfaceCreated(int width, int height, const char* json) {
        JNIEnv* env = jvmtest::env();
        jvalue args[3];
        args[0].i = width;
        args[1].i = height;
        args[2].l = env->NewStringUTF(json);
        jvmtest::host::callStaticVoid(kRenderer, "onSurfaceCreated", "(IILjava/lang/String;)V",
                                      {args[0], args[1], args[2]});
        // No return to Java frees local references at this point, so the helper drops its own.
        env->DeleteLocalRef(args[2].l);
    }

    // Each array gets its length from its own vector, which lets a test pass lists of different
    // lengths on purpose.
    static void touches(const char* method, std::vector<jint> ids, std::vector<jfloat> xs,
                        std::vector<jfloat> ys) {
        JNIEnv* env = jvmtest::env();
        jintArray idArray = env->NewIntArray(static_cast<jsize>(ids.size()));
        jfloatArray xArray = env->NewFloatArray(static_cast<jsize>(xs.size()));
        jfloatArray yArray = env->NewFloatArray(static_cast<jsize>(ys.size()));
        env->SetIntArrayRegion(idArray, 0, static_cast<jsize>(ids.size()), ids.data());
        env->SetFloatArrayRegion(xArray, 0, static_cast<jsize>(xs.size()), xs.data());
        env->SetFloatArrayRegion(yArray, 0, static_cast<jsize>(ys.size()), ys.data());
        jvalue args[3];
        args[0].l = idArray;
        args[1].l = xArray;
        args[2].l = yArray;
        jvmtest::host::callStaticVoid(kRenderer, method, "([I[F[F)V", {args[0], args[1], args[2]});
        env->DeleteLocalRef(idArray);
        env->DeleteLocalRef(xArray);
        env->DeleteLocalRef(yArray);
    }

    static void touch(const char* method, int id, float x, float y) {
        jvalue args[3];
        args[0].i = id;
        args[1].f = x;
        args[2].f = y;
        jvmtest::host::callStaticVoid(kRenderer, method, "(IFF)V", {args[0], args[1], args[2]});
    }

    static bool keyDown(int keyCode) {
        jvalue arg;
        arg.i = keyCode;
        return jvmtest::host::callStaticBoolean(kRenderer, "onKeyDown", "(I)Z", {arg});
    }

    // GoogleTest builds a new fixture for each test, so each one starts without a view.
    bool _hasGLView = false;
    std::vector<std::string> _events;
};

TEST_F(EntryTest, RendererNativesAreDeclaredByTheHostClass) {
    // JNI links a native method by exact name and signature, so a change on one side alone breaks
    // the link. As an example, (IFF)V takes an int and two floats and returns nothing, while (I)Z
    // returns a boolean.
    const std::pair<const char*, const char*> natives[] = {{"nativeInit", "(IILjava/lang/String;)V"},
                                                           {"nativeRender", "()V"},
                                                           {"nativeTouchesBegin", "(IFF)V"},
                                                           {"nativeTouchesMove", "([I[F[F)V"},
                                                           {"nativeTouchesEnd", "(IFF)V"},
                                                           {"nativeTouchesCancel", "([I[F[F)V"},
                                                           {"nativeKeyDown", "(I)Z"},
                                                           {"nativeOnPause", "()V"},
                                                           {"nativeOnResume", "()V"}};
    for (const auto& [name, signature] : natives) {
        EXPECT_EQ(jvmtest::host::staticMethodKind(kRenderer, name, signature), "static native") << name;
    }
}

TEST_F(EntryTest, FirstSurfaceStartsTheAppAndLaterOnesRestoreTheContext) {
    // The text holds a backslash escape of six characters, not the letter itself, and must reach
    // the creator undecoded.
    surfaceCreated(2340, 1080, "{\"publishstore\":\"googlemarket\",\"name\":\"\\u00e9\"}");
    surfaceCreated(2340, 1080, "{}");
    // The second surface adds only the last three events: nothing is created again, and its "{}"
    // is not passed on.
    EXPECT_EQ(_events,
              (std::vector<std::string>{
                  "frame 2340x1080", "create {\"publishstore\":\"googlemarket\",\"name\":\"\\u00e9\"}",
                  "main loop", "reload", "notify event_come_to_foreground", "gl defaults"}));
    EXPECT_EQ(_log.lines(),
              (std::vector<std::string>{"main: nativeInit : first..", "main: nativeInit : second.."}));
}

TEST_F(EntryTest, EnvironmentTextArrivesAsUtf8) {
    JNIEnv* env = jvmtest::env();
    // These are UTF-16 units. 0xD83D and 0xDE00 form a surrogate pair for the single character
    // U+1F600, so five units make four characters.
    const jchar text[] = {'{', 0xD55C, 0xD83D, 0xDE00, '}'};
    // NewString takes UTF-16 directly. The surfaceCreated helper would not do here, since
    // NewStringUTF expects modified UTF-8.
    jstring json = env->NewString(text, 5);
    jvalue args[3];
    args[0].i = 800;
    args[1].i = 600;
    args[2].l = json;
    jvmtest::host::callStaticVoid(kRenderer, "onSurfaceCreated", "(IILjava/lang/String;)V",
                                  {args[0], args[1], args[2]});
    env->DeleteLocalRef(json);
    // Stops the test on a wrong count, so that the index below cannot run past the end.
    ASSERT_EQ(_events.size(), 3u);
    // The pair must become one four-byte sequence. JNI's modified UTF-8 would write it as two
    // three-byte halves and fail this comparison.
    EXPECT_EQ(_events[1], "create {\xED\x95\x9C\xF0\x9F\x98\x80}");
}

TEST_F(EntryTest, FrameRunsTheHostQueueBeforeDrawing) {
    HostClientProxy::sharedInstance()->addHandler(this);
    jvmtest::host::deliver("wimblet/common/HostClientProxy", "nativeSendMessageToClient", {"toast", ""});
    jvmtest::host::callStaticVoid(kRenderer, "onDrawFrame", "()V", {});
    // The message must come first; handled after the draw, it could affect only the next frame.
    EXPECT_EQ(_events, (std::vector<std::string>{"message toast", "draw"}));
    EXPECT_EQ(jvmtest::host::pendingWork(), 0);
}

TEST_F(EntryTest, TouchesArriveWithIdsAndFramePositions) {
    touch("onTouchBegin", 1, 10.5f, 20.f);
    // Touch 2 moves and is later cancelled without a begin, and is still passed on, so the hooks
    // cannot count on seeing a begin first.
    touches("onTouchesMove", {1, 2}, {11.f, 300.f}, {21.f, 400.f});
    touch("onTouchEnd", 1, 12.f, 22.f);
    touches("onTouchesCancel", {2}, {301.f}, {401.f});
    EXPECT_EQ(_events, (std::vector<std::string>{"began 1@10,20", "moved 1@11,21 2@300,400", "ended 1@12,22",
                                                 "cancelled 2@301,401"}));
}

TEST_F(EntryTest, TouchArraysOfDifferentLengthsGiveTheTouchesAllDescribe) {
    // The shortest list sets the count: with lengths 3, 2 and 3, two touches remain and id 3 is
    // dropped, though it has a y.
    touches("onTouchesMove", {1, 2, 3}, {1.f, 2.f}, {5.f, 6.f, 7.f});
    EXPECT_EQ(_events, std::vector<std::string>{"moved 1@1,5 2@2,6"});
    EXPECT_TRUE(_log.contains("main: Touch arrays differ in length; using the first 2 touches"));
}

TEST_F(EntryTest, OnlyTheBackKeyIsUsed) {
    EXPECT_TRUE(keyDown(4));
    EXPECT_FALSE(keyDown(66));
    // With no hook set, the back key must count as unused, so the native side has to check the
    // hook before calling it.
    EngineEventHooks::it().backPressed = nullptr;
    EXPECT_FALSE(keyDown(4));
    // One entry for three presses: key 66 and the press without a hook leave no trace.
    EXPECT_EQ(_events, std::vector<std::string>{"back"});
}

TEST_F(EntryTest, PauseAndResumeReachTheEngine) {
    // Neither call needs a surface to have been created first.
    jvmtest::host::callStaticVoid(kRenderer, "onPause", "()V", {});
    jvmtest::host::callStaticVoid(kRenderer, "onResume", "()V", {});
    EXPECT_EQ(_events, (std::vector<std::string>{"pause", "resume"}));
}
