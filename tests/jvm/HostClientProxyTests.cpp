/*
 * Exercises the message channel between host and client in both directions. Host messages are
 * delivered through the Java native callback, wait in a queue and reach the registered handlers
 * when that queue is drained; client messages are checked against the recorded host calls. The
 * proxy is one shared instance, so handlers a test registers must be taken off again before the
 * fixture goes away.
 */
#include <gtest/gtest.h>

#include <functional>

#include "bridge/HostClientProxy.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

struct RecordingHandler : HostClientProxyHandler {
    std::vector<std::string> received;
    // Runs inside the delivery, which lets a test change the handler list while the proxy is going
    // through it.
    std::function<void()> onMessage;

    void onHostClientProxy_OnMessageFromHost(const char* key, const char* value) override {
        received.push_back(std::string(key) + "=" + value);
        if (onMessage) {
            onMessage();
        }
    }
};

}  // namespace

class HostClientProxyTest : public HostTest {
protected:
    void TearDown() override {
        // The handlers are members of the fixture, and the shared proxy outlives it; a pointer
        // left behind would dangle in the next test. Some tests add one handler or none, so
        // removing an unregistered one has to be harmless.
        proxy()->removeHandler(&_first);
        proxy()->removeHandler(&_second);
        HostTest::TearDown();
    }

    static HostClientProxy* proxy() { return HostClientProxy::sharedInstance(); }

    static void hostSends(const char* key, const char* value) {
        jvmtest::host::deliver("wimblet/common/HostClientProxy", "nativeSendMessageToClient", {key, value});
        jvmtest::host::drainQueue();
    }

    RecordingHandler _first;
    RecordingHandler _second;
};

TEST_F(HostClientProxyTest, NativeCallbackIsDeclaredByTheHostClass) {
    EXPECT_EQ(jvmtest::host::staticMethodKind("wimblet/common/HostClientProxy", "nativeSendMessageToClient",
                                              "(Ljava/lang/String;Ljava/lang/String;)V"),
              "static native");
}

TEST_F(HostClientProxyTest, HostMessageReachesEveryHandlerOnceOnlyWhenTheQueueRuns) {
    proxy()->addHandler(&_first);
    proxy()->addHandler(&_second);
    jvmtest::host::deliver("wimblet/common/HostClientProxy", "nativeSendMessageToClient",
                           {"check_permission", "SUCCESS_ALL"});
    // Delivering only queues the message; handlers see nothing until the drain below.
    EXPECT_TRUE(_first.received.empty());
    jvmtest::host::drainQueue();
    EXPECT_EQ(_first.received, std::vector<std::string>{"check_permission=SUCCESS_ALL"});
    EXPECT_EQ(_second.received, std::vector<std::string>{"check_permission=SUCCESS_ALL"});
}

TEST_F(HostClientProxyTest, HandlerAddedTwiceAndRemovedOnceIsUnregistered) {
    proxy()->addHandler(&_first);
    proxy()->addHandler(&_first);
    hostSends("a", "1");
    proxy()->removeHandler(&_first);
    hostSends("b", "2");
    // A single "a=1" shows that the second add made no second entry, and the missing "b=2" that
    // one removal was enough.
    EXPECT_EQ(_first.received, std::vector<std::string>{"a=1"});
}

TEST_F(HostClientProxyTest, NonAsciiAndNullTextsArriveAsUtf8AndEmpty) {
    proxy()->addHandler(&_first);
    // The doubled backslashes pass the escapes on as text for the harness to turn into Java
    // characters. The surrogate pair D83D DE00 must arrive as the one four-byte sequence F0 9F 98
    // 80, not as two three-byte ones. In the second message both strings are null and read as
    // empty, which leaves just "=".
    jvmtest::host::deliver("wimblet/common/HostClientProxy", "nativeSendMessageToClient",
                           {"toast", "\\uD55C\\uAE00 \\uD83D\\uDE00"});
    jvmtest::host::deliver("wimblet/common/HostClientProxy", "nativeSendMessageToClient",
                           {std::nullopt, std::nullopt});
    jvmtest::host::drainQueue();
    EXPECT_EQ(_first.received,
              (std::vector<std::string>{"toast=\xED\x95\x9C\xEA\xB8\x80 \xF0\x9F\x98\x80", "="}));
}

TEST_F(HostClientProxyTest, HandlerMayRemoveItselfAndAnotherDuringDelivery) {
    proxy()->addHandler(&_first);
    proxy()->addHandler(&_second);
    RecordingHandler* handlers[] = {&_first, &_second};
    for (RecordingHandler* handler : handlers) {
        handler->onMessage = [this] {
            proxy()->removeHandler(&_first);
            proxy()->removeHandler(&_second);
        };
    }
    hostSends("k", "v");
    // Whichever handler is served first removes both, so the other must be skipped within the same
    // delivery. Summing the sizes keeps the test independent of the order of handlers.
    EXPECT_EQ(_first.received.size() + _second.received.size(), 1u);
    hostSends("k", "again");
    EXPECT_EQ(_first.received.size() + _second.received.size(), 1u);
}

TEST_F(HostClientProxyTest, MessageToTheHostCarriesKeyAndValue) {
    proxy()->sendMessageToHost("movie_mode", "true");
    EXPECT_EQ(hostCalls(),
              std::vector<std::string>{"HostClientProxy.onMessageFromClient(\"movie_mode\", \"true\")"});
}
