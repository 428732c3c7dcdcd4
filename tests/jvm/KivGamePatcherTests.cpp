/*
 * Drives the patcher bridge in both directions against a real JVM: the host asks which files need
 * an update and gets the answer through a future, and it reports progress, a closed popup and
 * completion to a registered handler. Each test hands the shared bridge object a recording
 * handler, calls the host class, drains the queue and then reads what was recorded. The drain has
 * to come before the expectations, because the work is queued for the engine thread. The shared
 * object outlives a fixture, so its handler is cleared after each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bridge/KivGamePatcher.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

constexpr const char* kClass = "wimblet/KivGamePatcher";

// Keeps events as text in arrival order and progress values in a separate list, so a test can
// compare whole sequences and also prove that nothing came.
struct RecordingPatcherHandler : KivGamePatcherHandler {
    const char* onKivPatcherCheckToBeUpdatedFile(const char* list) override {
        events.push_back(std::string("check ") + list);
        return answer;
    }
    void onKivPatcherEventPopupClosed(bool closed) override {
        events.push_back(closed ? "popup closed" : "popup not closed");
    }
    void onKivPatcherPatchComplete() override { events.push_back("complete"); }
    void onKivPatcherDownloadStatus(float percent) override { percents.push_back(percent); }

    const char* answer = "[]";
    std::vector<std::string> events;
    std::vector<float> percents;
};

class KivGamePatcherTest : public HostTest {
protected:
    // The bridge holds a bare pointer to a member of this fixture. It is cleared here, before the
    // fixture is destroyed, so that no later event can reach a dead handler.
    void TearDown() override {
        patcher()->setHandlerImpl(nullptr);
        HostTest::TearDown();
    }

    static KivGamePatcher* patcher() { return KivGamePatcher::sharedInstance(); }

    static void deliver(const char* nativeMethod, const jvmtest::Texts& args) {
        jvmtest::host::deliver(kClass, nativeMethod, args);
        jvmtest::host::drainQueue();
    }

    // JNI allows very few calls while an exception is pending, so it is cleared before the caller
    // goes on. It is described first, because clearing it would lose the message and stack trace.
    static bool failedWithException(JNIEnv* env) {
        if (!env->ExceptionCheck()) {
            return false;
        }
        env->ExceptionDescribe();
        env->ExceptionClear();
        return true;
    }

    // Asks the library as the host's patcher thread does: the question is queued for the engine thread and
    // the answer comes back through a future. Returns the answer as ASCII with non-ASCII as \uXXXX, or
    // "<none>".
    static std::string askFilesToBeUpdated(const char* list) {
        JNIEnv* env = jvmtest::env();
        jclass patcherClass = env->FindClass(kClass);
        jmethodID ask =
            env->GetStaticMethodID(patcherClass, "askFilesToBeUpdated",
                                   "(Ljava/lang/String;)Ljava/util/concurrent/CompletableFuture;");
        jstring listText = env->NewStringUTF(list);
        jobject future = env->CallStaticObjectMethod(patcherClass, ask, listText);
        if (failedWithException(env)) {
            return "<exception>";
        }
        // Runs the queued question, which completes the future. Without this step getNow below
        // would find the future unfinished.
        jvmtest::host::drainQueue();
        jclass futureClass = env->GetObjectClass(future);
        jmethodID getNow = env->GetMethodID(futureClass, "getNow", "(Ljava/lang/Object;)Ljava/lang/Object;");
        auto answer = static_cast<jstring>(env->CallObjectMethod(future, getNow, nullptr));
        if (failedWithException(env)) {
            return "<exception>";
        }
        std::string text = "<none>";
        if (answer) {
            const jchar* units = env->GetStringChars(answer, nullptr);
            text.clear();
            for (jsize i = 0; i < env->GetStringLength(answer); ++i) {
                // Backslash, u, four hex digits and the terminator take 7 bytes. A jchar has 16
                // bits, so four digits are enough for every unit.
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04X", units[i]);
                text += units[i] < 0x80 ? std::string(1, static_cast<char>(units[i])) : std::string(escaped);
            }
            env->ReleaseStringChars(answer, units);
            env->DeleteLocalRef(answer);
        }
        env->DeleteLocalRef(futureClass);
        env->DeleteLocalRef(future);
        env->DeleteLocalRef(listText);
        env->DeleteLocalRef(patcherClass);
        return text;
    }

    RecordingPatcherHandler _app;
};

TEST_F(KivGamePatcherTest, QuestionBeforeAnyHandlerIsAnsweredWithAnEmptyText) {
    EXPECT_EQ(askFilesToBeUpdated("{\"config\":[]}"), "");
}

TEST_F(KivGamePatcherTest, HandlerGetsTheListAndItsAnswerGoesBackToTheHost) {
    patcher()->setHandlerImpl(&_app);
    _app.answer = "[{\"url\":\"http://cdn/\xC3\xA9t\xC3\xA9.json\"}]";
    EXPECT_EQ(askFilesToBeUpdated("{\"config\":[1]}"), "[{\"url\":\"http://cdn/\\u00E9t\\u00E9.json\"}]");
    EXPECT_EQ(_app.events, std::vector<std::string>{"check {\"config\":[1]}"});
}

TEST_F(KivGamePatcherTest, NullAnswerOfTheHandlerReachesTheHostAsAnEmptyText) {
    patcher()->setHandlerImpl(&_app);
    _app.answer = nullptr;
    EXPECT_EQ(askFilesToBeUpdated("{}"), "");
}

TEST_F(KivGamePatcherTest, ProgressIsAPercentageAndNothingToFetchCountsAsDone) {
    patcher()->setHandlerImpl(&_app);
    // 50 of 200 gives 25 percent and 3 of 3 gives 100. For 0 of 0 there is no ratio to compute,
    // and the handler must be told 100.
    deliver("onNotiDownloadStatus", {"50", "200"});
    deliver("onNotiDownloadStatus", {"0", "0"});
    deliver("onNotiDownloadStatus", {"3", "3"});
    EXPECT_EQ(_app.percents, (std::vector<float>{25.0f, 100.0f, 100.0f}));
}

TEST_F(KivGamePatcherTest, PopupAndCompletionEventsReachTheHandler) {
    patcher()->setHandlerImpl(&_app);
    deliver("onEventPopupClosed", {"true"});
    deliver("onPatchComplete", {});
    EXPECT_EQ(_app.events, (std::vector<std::string>{"popup closed", "complete"}));
}

TEST_F(KivGamePatcherTest, EventsWithoutAHandlerDoNothing) {
    deliver("onEventPopupClosed", {"true"});
    deliver("onPatchComplete", {});
    deliver("onNotiDownloadStatus", {"1", "2"});
    EXPECT_TRUE(_app.events.empty());
    EXPECT_TRUE(_app.percents.empty());
}

TEST_F(KivGamePatcherTest, EachRegistrationReplacesTheHandler) {
    // This handler lives only for the test body, so it must not be the registered one when the
    // body ends. Registering the fixture's handler second takes care of that.
    RecordingPatcherHandler replaced;
    patcher()->setHandlerImpl(&replaced);
    patcher()->setHandlerImpl(&_app);
    deliver("onPatchComplete", {});
    EXPECT_TRUE(replaced.events.empty());
    EXPECT_EQ(_app.events, std::vector<std::string>{"complete"});
}

}  // namespace
