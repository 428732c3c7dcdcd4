/*
 * Proves that a callback the host makes on its own thread is handed over to the engine thread
 * instead of running in place. The test thread adopts the engine role and draws frames while a
 * second thread attaches to the VM and fires the callback 2000 times, and a handler notes the
 * thread of each delivery. An atomic flag ends the frame loop. The results are read after the join
 * and one last frame, when no more calls can arrive.
 */
#include <gtest/gtest.h>

#include <jni.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bridge/HostClientProxy.h"
#include "engine/base/EngineThread.h"
#include "engine/scene/Director.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

constexpr int kCalls = 2000;

struct ThreadRecordingHandler : HostClientProxyHandler {
    std::vector<std::thread::id> threads;

    void onHostClientProxy_OnMessageFromHost(const char*, const char*) override {
        // The unlocked vector relies on deliveries staying on one thread, which is what the test
        // asserts.
        threads.push_back(std::this_thread::get_id());
    }
};

// A host that breaks the contract: its own thread calls a native callback directly, many times, while the
// engine thread draws frames.
void hammerFromAHostThread(std::atomic<bool>& done) {
    JNIEnv* env = nullptr;
    if (jvmtest::vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        // The flag has to be set on this early exit too, or the test's frame loop would never end.
        done = true;
        return;
    }
    jclass proxy = env->FindClass("wimblet/common/HostClientProxy");
    jmethodID send = proxy ? env->GetStaticMethodID(proxy, "nativeSendMessageToClient",
                                                    "(Ljava/lang/String;Ljava/lang/String;)V")
                           : nullptr;
    for (int i = 0; send && i < kCalls; ++i) {
        jstring key = env->NewStringUTF("hammer");
        jstring value = env->NewStringUTF(std::to_string(i).c_str());
        env->CallStaticVoidMethod(proxy, send, key, value);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        }
        // References made on an attached native thread last until it detaches, so without these
        // deletes 2000 rounds would pile up 4000 strings.
        env->DeleteLocalRef(key);
        env->DeleteLocalRef(value);
    }
    if (proxy) {
        env->DeleteLocalRef(proxy);
    }
    jvmtest::vm()->DetachCurrentThread();
    done = true;
}

class ForeignThreadCallbackTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        glanport::EngineThread::adoptCurrent();
        HostClientProxy::sharedInstance()->addHandler(&_handler);
    }
    void TearDown() override {
        HostClientProxy::sharedInstance()->removeHandler(&_handler);
        glanport::EngineThread::reset();
        HostTest::TearDown();
    }

    ThreadRecordingHandler _handler;
};

}  // namespace

TEST_F(ForeignThreadCallbackTest, CallsFromAHostThreadRunOnTheEngineThreadAtTheNextFrame) {
    std::atomic<bool> done{false};
    std::thread host(hammerFromAHostThread, std::ref(done));
    while (!done) {
        glanport::Director::getInstance()->mainLoop(1.0f / 60);
    }
    host.join();
    // A call made after the loop's last frame is still queued; this frame delivers it, so the
    // count below can be exact.
    glanport::Director::getInstance()->mainLoop(1.0f / 60);

    ASSERT_EQ(_handler.threads.size(), static_cast<size_t>(kCalls));
    for (const std::thread::id& thread : _handler.threads) {
        ASSERT_EQ(thread, std::this_thread::get_id()) << "a callback ran on the host's thread";
    }
    bool said = false;
    for (const std::string& line : _log.lines()) {
        said = said || line.find("came from another thread than the engine's") != std::string::npos;
    }
    EXPECT_TRUE(said) << "the engine thread did not log the calls it took over";
}
