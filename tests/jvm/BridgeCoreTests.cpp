/*
 * Tests the layer that carries calls and text between native code and the Java host: method
 * lookup, argument checks, thread attachment, local references and string conversion. A test
 * scripts the host's replies with answer, calls through a bridge class or a HostStaticCall, then
 * compares the result with the recorded host calls and the log. Two tests turn on the harness
 * itself, provoking a JNI misuse and a leaked reference to show that both are noticed. One table
 * of strings is run in both directions, towards the host and back.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <thread>

#include "bridge/GlanportHelper.h"
#include "bridge/HostMethodSite.h"
#include "bridge/HostStaticCall.h"
#include "bridge/KivGameProperty.h"
#include "bridge/KivGameUtils.h"
#include "engine/jni/JavaStrings.h"
#include "engine/jni/JavaVMAccess.h"
#include "support/LocalRefCounter.h"
#include "tests/jvm/harness/HostTest.h"

using jvmtest::host::answer;

class BridgeCoreTest : public HostTest {};

TEST_F(BridgeCoreTest, LibraryLoadHandedTheHostVmToTheEngine) {
    EXPECT_EQ(glanport::JavaVMAccess::getJavaVM(), jvmtest::vm());
}

TEST_F(BridgeCoreTest, VmReportsJniMisuseToTheTests) {
    // Proves the misuse check every test ends with can fail: a JNI call with an exception pending.
    JNIEnv* env = jvmtest::env();
    env->FindClass("wimblet/NoSuchClass");
    jstring text = env->NewStringUTF("call with an exception pending");
    // The failed FindClass left its exception pending on this thread; it is cleared so that later
    // JNI calls do not run into it.
    env->ExceptionClear();
    env->DeleteLocalRef(text);
    EXPECT_NE(jvmtest::vmOutput().find("WARNING in native method"), std::string::npos);
    // The warning was wanted here; left in the output, it would fail the misuse check made at the
    // end of the test.
    jvmtest::clearVmOutput();
}

TEST_F(BridgeCoreTest, LocalReferenceCounterSeesALeakOfTheLibrary) {
    jvmtest::LocalRefCounter counter;
    counter.start();
    // A string the library makes and deliberately never deletes.
    jstring leaked = glanport::JavaStrings::newString(jvmtest::env(), "leak");
    EXPECT_EQ(counter.stop(), 1);
    // The reference is released only after the count was taken, so the leak is seen and yet does
    // not outlive the test.
    jvmtest::env()->DeleteLocalRef(leaked);
}

TEST_F(BridgeCoreTest, TenThousandCallsInARowLeaveNoLocalReference) {
    // The reply holds a two-byte character and a surrogate pair, so the loop covers conversion
    // beyond plain ASCII in both directions.
    answer("KivGameProperty", "getString", {"\\u00E9t\\u00E9 \\uD83D\\uDE00"});
    answer("GlanportHelper", "getPreferredLanguageAndRegions", {"ko-KR,en-US"});
    // A throwing host method is part of the loop because its exception must be cleared before the
    // next round; otherwise the following JNI calls would run with it pending.
    jvmtest::host::answerThrow("KivGameUtils", "getNetworkState");
    jvmtest::LocalRefCounter counter;
    // Counting begins after the replies are scripted, so references made for the scripting are not
    // part of the result.
    counter.start();
    std::string last;
    for (int i = 0; i < 10000; ++i) {
        last = KivGameProperty::sharedInstance()->getString("caf\xC3\xA9", "d\xF0\x9F\x98\x80");
        KivGameProperty::sharedInstance()->setInt("count", i);
        GlanportHelper::getPreferredLanguageAndRegions();
        KivGameUtils::sharedInstance()->getNetworkState();
    }
    EXPECT_EQ(counter.stop(), 0);
    EXPECT_EQ(last, "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80");
    // Four host calls a round times 10000 rounds; the call that throws is recorded as well.
    EXPECT_EQ(hostCalls().size(), 40000u);
}

TEST_F(BridgeCoreTest, MissingMethodGivesTheFallbackAndCallsNothing) {
    static HostMethodSite site("wimblet/KivGameUtils", "getNetworkStatus", "()I");
    HostStaticCall call("KivGameUtils", site);
    EXPECT_FALSE(call.ready());
    // The fallback is -5 rather than 0 so that it cannot be confused with a default result.
    EXPECT_EQ(call.callOr(-5), -5);
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(BridgeCoreTest, MethodOfTheWrongSignatureIsNotFound) {
    // Only the return type is wrong. JNI matches the whole descriptor, so asking for a long finds
    // nothing even though the name exists.
    static HostMethodSite site("wimblet/KivGameUtils", "getNetworkState", "()J");
    HostStaticCall call("KivGameUtils", site);
    EXPECT_FALSE(call.ready());
    EXPECT_TRUE(_log.contains("KivGameUtils: Failed to find static method id of getNetworkState"));
}

TEST_F(BridgeCoreTest, ArgumentsThatDoNotMatchTheSignatureAreRefusedBeforeTheCall) {
    answer("KivGameUtils", "getElapsedTimeInSec", {"99"});
    static HostMethodSite site("wimblet/KivGameUtils", "getElapsedTimeInSec",
                               "(Ljava/lang/String;Ljava/lang/String;)I");
    HostStaticCall call("KivGameUtils", site);
    ASSERT_TRUE(call.ready());
    // An int as second argument makes (String, int), which does not fit the site, so the result is
    // 0 and not the scripted 99.
    EXPECT_EQ(call.callInt("20240301090500", 5), 0);
    EXPECT_FALSE(call.callBool("a", "b"));
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(
        _log.contains("KivGameUtils: Call of getElapsedTimeInSec(Ljava/lang/String;Ljava/lang/String;)I "
                      "refused: its arguments make (Ljava/lang/String;I)I"))
        << ::testing::PrintToString(_log.lines());
    // The same call object still works after two refusals, once arguments and result match.
    EXPECT_EQ(call.callInt("a", "b"), 99);
}

TEST_F(BridgeCoreTest, NullStringArgumentReachesTheHostAsNull) {
    KivGameUtils::sharedInstance()->openWebPage(nullptr);
    // The recorder puts strings in quotes, so a bare null shows that the host received a Java null
    // and not the text "null" or an empty string.
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"KivGameUtils.openWebPage(null)"});
}

TEST_F(BridgeCoreTest, ThreadUnknownToTheVmIsAttachedAndCanCallTheHost) {
    answer("KivGameUtils", "getNetworkState", {"2"});
    int fromThread = 0;
    // Starts as JNI_OK so that the check below fails unless the worker really stored a detached
    // status.
    jint statusBefore = JNI_OK;
    std::thread worker([&] {
        JNIEnv* unused = nullptr;
        // The status is read before the bridge is used, which shows that the attachment was made
        // by the bridge call on the next line.
        statusBefore = jvmtest::vm()->GetEnv(reinterpret_cast<void**>(&unused), JNI_VERSION_1_4);
        fromThread = KivGameUtils::sharedInstance()->getNetworkState();
    });
    // The join orders the worker's writes before the reads below.
    worker.join();
    EXPECT_EQ(statusBefore, JNI_EDETACHED);
    EXPECT_EQ(fromThread, 2);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"KivGameUtils.getNetworkState()"});
}

TEST_F(BridgeCoreTest, EngineLookupFindsHostMethodsAndNamesWhatIsMissing) {
    const glanport::JavaStaticMethod found =
        glanport::JavaVMAccess::findStaticMethod("wimblet/GlanportHelper", "isPadSize", "()Z");
    EXPECT_TRUE(found);
    EXPECT_FALSE(glanport::JavaVMAccess::findStaticMethod("wimblet/NoSuchHelper", "isPadSize", "()Z"));
    EXPECT_FALSE(glanport::JavaVMAccess::findStaticMethod("wimblet/GlanportHelper", "isPadSized", "()Z"));
    // The whole log is compared, which also shows that the successful lookup wrote nothing.
    EXPECT_EQ(_log.lines(), (std::vector<std::string>{
                                "JavaVMAccess: Class not found: wimblet/NoSuchHelper",
                                "JavaVMAccess: Static method not found: wimblet/GlanportHelper.isPadSized()Z",
                            }));
}

TEST_F(BridgeCoreTest, CallThroughTheEngineLookupWorksLikeAnyOther) {
    answer("GlanportHelper", "isPadSize", {"true"});
    HostStaticCall call("GlanportHelper");
    ASSERT_TRUE(call.beginWithEngineLookup("wimblet/GlanportHelper", "isPadSize", "()Z"));
    EXPECT_TRUE(call.callBool());
}

struct StringCase {
    const char* name;
    // A std::string and not a C string, because one row has a NUL in the middle and would be cut
    // short there.
    std::string native;
    // What the host holds, as UTF-16 escapes.
    const char* host;
    // What comes back from the host when it returns that text; the same as native unless native was
    // malformed.
    std::string back;
};

// GoogleTest finds this overload by argument type and prints the row's name in place of its raw
// bytes.
void PrintTo(const StringCase& value, std::ostream* out) {
    *out << value.name;
}

class StringTest : public HostTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(StringTest, TextReachesTheHostAsTheSameCharacters) {
    KivGameProperty::sharedInstance()->setString("k", GetParam().native);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{std::string("KivGameProperty.setString(\"k\", \"") +
                                                    GetParam().host + "\")"});
}

TEST_P(StringTest, TextFromTheHostArrivesAsStandardUtf8) {
    answer("KivGameProperty", "getString", {GetParam().host});
    EXPECT_EQ(KivGameProperty::sharedInstance()->getString("k", ""), GetParam().back);
}

// The malformed rows pin how many replacement characters appear. A truncated E2 82 gives one, an
// encoded surrogate ED A0 80 gives one, but the overlong C0 80 gives two, since C0 can start no
// valid sequence and 80 is then a stray byte. In the InvalidByte row the literal is split after
// \xFF because a hex escape would otherwise take the following b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringTest,
    ::testing::Values(StringCase{"Ascii", "plain", "plain", "plain"},
                      StringCase{"Latin", "caf\xC3\xA9", "caf\\u00E9", "caf\xC3\xA9"},
                      StringCase{"Hangul", "\xED\x95\x9C", "\\uD55C", "\xED\x95\x9C"},
                      StringCase{"FourByteEmoji", "a\xF0\x9F\x98\x80z", "a\\uD83D\\uDE00z",
                                 "a\xF0\x9F\x98\x80z"},
                      StringCase{"EmbeddedNul", std::string("a\0b", 3), "a\\u0000b", std::string("a\0b", 3)},
                      StringCase{"InvalidByte",
                                 "a\xFF"
                                 "b",
                                 "a\\uFFFDb",
                                 "a\xEF\xBF\xBD"
                                 "b"},
                      StringCase{"TruncatedSequence", "x\xE2\x82", "x\\uFFFD", "x\xEF\xBF\xBD"},
                      StringCase{"OverlongNul", "\xC0\x80", "\\uFFFD\\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                      StringCase{"EncodedSurrogate", "\xED\xA0\x80", "\\uFFFD", "\xEF\xBF\xBD"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(BridgeCoreTest, LoneSurrogateFromTheHostBecomesAReplacementCharacter) {
    // The high surrogate is followed by x and the low one has nothing before it to pair with, so
    // each becomes its own U+FFFD, which is EF BF BD in UTF-8.
    answer("KivGameProperty", "getString", {"\\uD800x\\uDC00"});
    EXPECT_EQ(KivGameProperty::sharedInstance()->getString("k", ""), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}
