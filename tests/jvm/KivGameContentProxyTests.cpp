/*
 * Covers the download proxy, which ties a URL to a tag and passes the host's progress reports on
 * to the listeners registered for that tag. A download records the tag, each report looks it up by
 * URL, and a final state forgets it, after which the URL counts as tag 0. The remaining tests deal
 * with cancelling by tag, duplicate registrations, null URLs, negative byte counts and changes to
 * the listener list during delivery. Handlers and URL tags live in a shared instance, so the
 * fixture clears both.
 */
#include <gtest/gtest.h>

#include <functional>

#include "bridge/KivGameContentProxy.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

struct DownloadListener : KivGameContentProxyHandler {
    std::vector<std::string> reports;
    // Called from within a report, so a test can unregister listeners while the proxy is still
    // delivering.
    std::function<void()> onReport;

    void onKivGameContentProxyDownloadState(const char* url, uint64_t downloaded, uint64_t total,
                                            DownloadState state) override {
        reports.push_back(std::string(url) + " " + std::to_string(downloaded) + "/" + std::to_string(total) +
                          " " + std::to_string(static_cast<int>(state)));
        if (onReport) {
            onReport();
        }
    }
};

constexpr const char* kClassPath = "wimblet/KivGameContentProxy";

}  // namespace

class KivGameContentProxyTest : public HostTest {
protected:
    void TearDown() override {
        // These tags and the URLs below are the ones the tests use. A test that brings in another
        // must add it here, or its registration would leak into the tests that follow.
        for (int tag : {0, 1, 5, 7}) {
            proxy()->removeHandler(&_listener, tag);
            proxy()->removeHandler(&_other, tag);
        }
        for (const char* url : {"u1", "u2", "u3", "u4"}) {
            proxy()->removeTagFromUrl(url);
        }
        HostTest::TearDown();
    }

    static KivGameContentProxy* proxy() { return KivGameContentProxy::sharedInstance(); }

    static void hostReports(const char* url, const char* downloaded, const char* total, int state) {
        jvmtest::host::deliver(kClassPath, "onKivGameContentProxyDownloadState",
                               {url, downloaded, total, std::to_string(state)});
        // Reports are queued like other host callbacks; draining here lets the tests check the
        // result right after the call.
        jvmtest::host::drainQueue();
    }

    DownloadListener _listener;
    DownloadListener _other;
};

TEST_F(KivGameContentProxyTest, NativeCallbackIsDeclaredByTheHostClass) {
    EXPECT_EQ(jvmtest::host::staticMethodKind(kClassPath, "onKivGameContentProxyDownloadState",
                                              "(Ljava/lang/String;JJI)V"),
              "static native");
}

struct StateCase {
    int state;
    bool keepsTag;
};

// The parameter interface is mixed in so that these cases share the fixture and its cleanup with
// the plain tests.
class DownloadStateTest : public KivGameContentProxyTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(DownloadStateTest, ReportReachesTheTagsListenersAndForgetsTheTagOnlyWhenFinal) {
    // The listener under tag 0 would catch the report if the URL's tag were dropped before
    // delivery instead of after it.
    proxy()->addHandler(&_listener, 5);
    proxy()->addHandler(&_other, 0);
    proxy()->download("u1", "sum", true, 5);
    hostReports("u1", "300", "1000", GetParam().state);
    EXPECT_EQ(_listener.reports, std::vector<std::string>{"u1 300/1000 " + std::to_string(GetParam().state)});
    EXPECT_TRUE(_other.reports.empty());
    // An unknown URL also reads as tag 0, so the download uses 5 to tell a kept tag from a
    // forgotten one.
    EXPECT_EQ(proxy()->getTagFromUrl("u1"), GetParam().keepsTag ? 5 : 0);
}

// States 2, 4 and 5 end a download and drop its tag; the others leave it in place for further
// reports.
INSTANTIATE_TEST_SUITE_P(States, DownloadStateTest,
                         ::testing::Values(StateCase{0, true}, StateCase{1, true}, StateCase{2, false},
                                           StateCase{3, true}, StateCase{4, false}, StateCase{5, false},
                                           StateCase{6, true}, StateCase{7, true}),
                         [](const auto& row) { return "State" + std::to_string(row.param.state); });

TEST_F(KivGameContentProxyTest, ProgressKeepsReachingTheSameListenersUntilCompletion) {
    proxy()->addHandler(&_listener, 7);
    proxy()->addHandler(&_other, 0);
    proxy()->download("u2", "sum", true, 7);
    hostReports("u2", "10", "100", 1);
    hostReports("u2", "100", "100", 2);
    // The first report with state 2 still goes to tag 7 and then forgets the URL. This repeat
    // finds no tag, falls back to 0 and so reaches the other listener.
    hostReports("u2", "100", "100", 2);
    EXPECT_EQ(_listener.reports, (std::vector<std::string>{"u2 10/100 1", "u2 100/100 2"}));
    EXPECT_EQ(_other.reports, std::vector<std::string>{"u2 100/100 2"});
}

TEST_F(KivGameContentProxyTest, ReportForAnUnknownUrlGoesToTagZero) {
    proxy()->addHandler(&_listener, 0);
    proxy()->addHandler(&_other, 1);
    hostReports("u3", "1", "2", 1);
    EXPECT_EQ(_listener.reports, std::vector<std::string>{"u3 1/2 1"});
    EXPECT_TRUE(_other.reports.empty());
}

TEST_F(KivGameContentProxyTest, CancelAllCancelsOnlyTheUrlsOfThatTag) {
    proxy()->download("u1", "", true, 0);
    proxy()->download("u2", "", true, 1);
    proxy()->download("u3", "", true, 0);
    // Starts a new recording, so the three download calls above do not show up among the cancels.
    jvmtest::host::installRecording();
    EXPECT_TRUE(proxy()->cancelAllDownloads(0));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"KivGameContentProxy.cancelDownload(\"u1\")",
                                                     "KivGameContentProxy.cancelDownload(\"u3\")"}));
}

TEST_F(KivGameContentProxyTest, PairAddedTwiceAndRemovedOnceIsGone) {
    proxy()->addHandler(&_listener, 0);
    proxy()->addHandler(&_listener, 0);
    proxy()->addHandler(&_listener, 1);
    // Handler and tag together identify an entry: the repeated pair with tag 0 is stored once,
    // while the same handler under tag 1 is an entry of its own.
    ASSERT_EQ(proxy()->getHandlerList().size(), 2u);
    proxy()->removeHandler(&_listener, 0);
    ASSERT_EQ(proxy()->getHandlerList().size(), 1u);
    EXPECT_EQ(proxy()->getHandlerList()[0].tag, 1);
}

TEST_F(KivGameContentProxyTest, NullUrlIsNotRecordedButStillAsked) {
    EXPECT_FALSE(proxy()->download(nullptr, "sum", true, 5));
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"KivGameContentProxy.download(null, \"sum\", true)"});
    // Had the null URL been stored as an empty one, this would return 5.
    EXPECT_EQ(proxy()->getTagFromUrl(""), 0);
}

TEST_F(KivGameContentProxyTest, ListenerMayUnregisterAnotherDuringDelivery) {
    proxy()->addHandler(&_listener, 1);
    proxy()->addHandler(&_other, 1);
    // Relies on listeners being served in the order they were added: the first removes the second,
    // which must then be skipped in the delivery already under way.
    _listener.onReport = [this] { proxy()->removeHandler(&_other, 1); };
    proxy()->download("u4", "", true, 1);
    hostReports("u4", "1", "2", 1);
    EXPECT_EQ(_listener.reports.size(), 1u);
    EXPECT_TRUE(_other.reports.empty());
}

TEST_F(KivGameContentProxyTest, NegativeByteCountsFromTheHostReadAsZero) {
    proxy()->addHandler(&_listener, 1);
    proxy()->download("u4", "", true, 1);
    // Java's long is signed but the listener takes uint64_t; a plain cast would turn -1 into
    // 18446744073709551615, so negative counts have to become 0.
    hostReports("u4", "-1", "-5", 1);
    EXPECT_EQ(_listener.reports, std::vector<std::string>{"u4 0/0 1"});
}
