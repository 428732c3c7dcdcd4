/*
 * Replaces entries of the VM's JNI function table with wrappers that forward to a saved copy of
 * the original and adjust one shared counter. install must run before a measurement; start and
 * stop then bracket the code to be measured. A wrapper changes the counter only while counting is
 * on, on the thread that called start, and for a caller outside the JDK's libraries. The state is
 * file-wide, so all LocalRefCounter objects share one measurement.
 */
#include "support/LocalRefCounter.h"

#include <dlfcn.h>
#include <jvmti.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace jvmtest {

namespace {

// The wrappers must forward through this copy: calling through env would reach the replaced table
// and recurse without end.
const JNINativeInterface_* g_original = nullptr;
std::atomic<bool> g_counting{false};
std::atomic<long> g_live{0};
// This and g_jdkLibraries are not atomic. start writes both before it raises g_counting, and
// counted reads them only after it has seen the flag.
std::thread::id g_countedThread;
std::string g_jdkLibraries;

// JDK natives that run inside a host call use the same table, and their references die with their native
// frame instead of being deleted; only calls from outside the JDK count. (Matching the library itself instead
// would miss the calls an optimiser turned into tail calls, which return straight to the library's caller.)
bool fromLibrary(void* returnAddress) {
    Dl_info info{};
    if (dladdr(returnAddress, &info) == 0 || !info.dli_fname) {
        return false;  // generated code of the VM
    }
    // Searching backwards from position 0 makes this a starts-with test. With the prefix
    // /jdk/lib/, /jdk/lib/libjava.so matches at 0 and is not counted, while /app/libphonics.so
    // gives npos and is. The harness's own calls count too.
    return std::string(info.dli_fname).rfind(g_jdkLibraries, 0) != 0;
}

// The cheap tests come first, so the address lookup and its string are paid for only on the
// measured thread while counting.
bool counted(void* returnAddress) {
    return g_counting.load() && std::this_thread::get_id() == g_countedThread && fromLibrary(returnAddress);
}

// A macro, so that the return address is taken inside the wrapper and names the wrapper's caller.
// Taken in a helper function, it could name the wrapper itself.
#define made(ref) countMade(ref, __builtin_return_address(0))

// A null result, such as a failed FindClass or no pending exception, made no reference and is not
// counted.
template <typename T>
T countMade(T ref, void* returnAddress) {
    if (ref && counted(returnAddress)) {
        ++g_live;
    }
    return ref;
}

jstring JNICALL newStringUTF(JNIEnv* env, const char* text) {
    return made(g_original->NewStringUTF(env, text));
}
jstring JNICALL newString(JNIEnv* env, const jchar* text, jsize length) {
    return made(g_original->NewString(env, text, length));
}
jclass JNICALL findClass(JNIEnv* env, const char* name) {
    return made(g_original->FindClass(env, name));
}
jclass JNICALL getObjectClass(JNIEnv* env, jobject object) {
    return made(g_original->GetObjectClass(env, object));
}
jthrowable JNICALL exceptionOccurred(JNIEnv* env) {
    return made(g_original->ExceptionOccurred(env));
}
jobject JNICALL newLocalRef(JNIEnv* env, jobject object) {
    return made(g_original->NewLocalRef(env, object));
}
jobject JNICALL getObjectArrayElement(JNIEnv* env, jobjectArray array, jsize index) {
    return made(g_original->GetObjectArrayElement(env, array, index));
}
// The C++ form of CallObjectMethod packs its arguments and calls this V entry, so wrapping V and A
// covers it as well; the static pair below works the same way.
jobject JNICALL callObjectMethodV(JNIEnv* env, jobject object, jmethodID method, va_list args) {
    return made(g_original->CallObjectMethodV(env, object, method, args));
}
jobject JNICALL callObjectMethodA(JNIEnv* env, jobject object, jmethodID method, const jvalue* args) {
    return made(g_original->CallObjectMethodA(env, object, method, args));
}
jobject JNICALL callStaticObjectMethodV(JNIEnv* env, jclass owner, jmethodID method, va_list args) {
    return made(g_original->CallStaticObjectMethodV(env, owner, method, args));
}
jobject JNICALL callStaticObjectMethodA(JNIEnv* env, jclass owner, jmethodID method, const jvalue* args) {
    return made(g_original->CallStaticObjectMethodA(env, owner, method, args));
}
// Deleting null changes nothing. A reference made before start but deleted during the count lowers
// the total, so the result can be negative.
void JNICALL deleteLocalRef(JNIEnv* env, jobject ref) {
    if (ref && counted(__builtin_return_address(0))) {
        --g_live;
    }
    g_original->DeleteLocalRef(env, ref);
}

}  // namespace

void LocalRefCounter::install(JavaVM* vm) {
    jvmtiEnv* jvmti = nullptr;
    jniNativeInterface* table = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&jvmti), JVMTI_VERSION_1_2) != JNI_OK ||
        jvmti->GetJNIFunctionTable(&table) != JVMTI_ERROR_NONE) {
        std::fprintf(stderr, "jvm harness: cannot wrap the JNI function table\n");
        std::abort();
    }
    // The original table is kept for the process: the wrappers forward to it.
    static JNINativeInterface_ original = *table;
    // Set before the new table goes live, since a wrapper may be called as soon as it does.
    g_original = &original;
    table->NewStringUTF = newStringUTF;
    table->NewString = newString;
    table->FindClass = findClass;
    table->GetObjectClass = getObjectClass;
    table->ExceptionOccurred = exceptionOccurred;
    table->NewLocalRef = newLocalRef;
    table->GetObjectArrayElement = getObjectArrayElement;
    table->CallObjectMethodV = callObjectMethodV;
    table->CallObjectMethodA = callObjectMethodA;
    table->CallStaticObjectMethodV = callStaticObjectMethodV;
    table->CallStaticObjectMethodA = callStaticObjectMethodA;
    table->DeleteLocalRef = deleteLocalRef;
    // JVMTI handed out a copy of the table, so the edits above take effect only here, for existing
    // threads as well as new ones. The VM copies the table again, which is why it can be freed
    // next.
    jvmti->SetJNIFunctionTable(table);
    jvmti->Deallocate(reinterpret_cast<unsigned char*>(table));
}

void LocalRefCounter::start() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&JNI_CreateJavaVM), &info) == 0 || !info.dli_fname) {
        std::fprintf(stderr, "jvm harness: cannot find libjvm\n");
        std::abort();
    }
    // .../lib/server/libjvm.so: every JDK library lives under .../lib/.
    const std::string jvmPath = info.dli_fname;
    // For /jdk/lib/server/libjvm.so the match is at 8, and the + 1 keeps the slash, giving
    // /jdk/lib/. Without that slash a sibling such as /jdk/lib64 would match too.
    g_jdkLibraries = jvmPath.substr(0, jvmPath.rfind("/server/") + 1);
    g_live = 0;
    g_countedThread = std::this_thread::get_id();
    // Raised last, so that a wrapper that sees it also sees the new prefix, thread and zeroed
    // count.
    g_counting = true;
}

// Three references made and two deleted give 1; a balanced run gives 0. The flag drops first, so
// later calls leave the total alone.
long LocalRefCounter::stop() {
    g_counting = false;
    return g_live.load();
}

}  // namespace jvmtest
