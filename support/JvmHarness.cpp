/*
 * Starts one Java VM for the process, keeps it and the starting thread's environment in file-wide
 * globals, and runs static Java methods through them. startVm must come first, since the helpers
 * use g_env unchecked and it is null until then; that environment belongs to one thread, so the
 * helpers must be called there too. Most calls take the same path: C++ text becomes Java strings,
 * callHelper looks up the class and method and runs a lambda, and any leftover Java exception ends
 * the program. VM output comes in separately through a hook that shares a locked buffer with
 * vmOutput and clearVmOutput.
 */
#include "support/JvmHarness.h"

#include "support/LocalRefCounter.h"

#include "desktop/JvmHost.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace jvmtest {

namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

// Built on first use, which C++ makes thread-safe, so the hook finds the lock ready whichever VM
// thread prints first, even while the VM is still starting.
std::mutex& outputMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& output() {
    static std::string text;
    return text;
}

// The VM prints through this hook instead of stdout, so checked-JNI warnings can be asserted on.
jint JNICALL captureVmOutput(FILE* stream, const char* format, va_list args) {
    // The arguments are formatted twice, here and in the vfprintf below, and a va_list cannot be
    // reused once read, so the first pass works on a copy.
    va_list copy;
    va_copy(copy, args);
    char buffer[4096];
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    // vsnprintf returns the length the whole text would need, not what it stored. A message of
    // 5000 characters returns 5000 while the buffer holds 4095 and a terminator, so min keeps the
    // append to 4095. A negative result is a format error and appends nothing.
    if (length > 0) {
        std::lock_guard<std::mutex> lock(outputMutex());
        output().append(buffer, std::min(static_cast<size_t>(length), sizeof(buffer) - 1));
    }
    return std::vfprintf(stream, format, args);
}

// g_env is tested because startVm can fail before an environment exists. With a Java exception
// pending, its stack trace is printed before the abort.
[[noreturn]] void fatal(const char* what) {
    std::fprintf(stderr, "jvm harness: %s\n", what);
    if (g_env && g_env->ExceptionCheck()) {
        g_env->ExceptionDescribe();
    }
    std::abort();
}

void checkNoException(const char* what) {
    if (g_env->ExceptionCheck()) {
        fatal(what);
    }
}

// Takes the slash form of the name, such as wimblet/Host. The result is a local reference that the
// caller must delete.
jclass hostClass(const char* path) {
    jclass found = g_env->FindClass(path);
    if (!found) {
        fatal(path);
    }
    return found;
}

// The lookup needs the exact name and signature; a mismatch leaves a Java exception pending, which
// fatal prints. A method ID is not a reference, so there is nothing to delete.
jmethodID staticMethod(jclass owner, const char* name, const char* signature) {
    jmethodID method = g_env->GetStaticMethodID(owner, name, signature);
    if (!method) {
        fatal(name);
    }
    return method;
}

// Elements start as null, so a nullopt is simply skipped: {"a", nullopt} becomes an array of "a"
// and null. Once stored, a string is kept alive by the array, so its local reference is dropped
// inside the loop and long lists do not pile them up.
jobjectArray textArray(const Texts& texts) {
    jclass stringClass = g_env->FindClass("java/lang/String");
    jobjectArray array = g_env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i]) {
            jstring text = g_env->NewStringUTF(texts[i]->c_str());
            g_env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
            g_env->DeleteLocalRef(text);
        }
    }
    g_env->DeleteLocalRef(stringClass);
    return array;
}

// A null reference and the text "null" give the same result here. The characters are copied before
// they are released, because the pointer is invalid afterwards.
std::string ascii(jstring text) {
    if (!text) {
        return "null";
    }
    const char* chars = g_env->GetStringUTFChars(text, nullptr);
    std::string result(chars);
    g_env->ReleaseStringUTFChars(text, chars);
    return result;
}

// Calls a static method of a recording helper with plain arguments, failing hard on a Java error: a helper
// that fails means the harness itself is broken.
template <typename Call>
auto callHelper(const char* classPath, const char* name, const char* signature, Call call) {
    jclass owner = hostClass(classPath);
    jmethodID method = staticMethod(owner, name, signature);
    // The lambda must return a value, because a void result cannot be stored; callers of void Java
    // methods therefore return 0.
    auto result = call(owner, method);
    // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending, so it
    // can run before the check. The check comes before the return, so no caller sees the result of
    // a call that threw.
    g_env->DeleteLocalRef(owner);
    checkNoException(name);
    return result;
}

}  // namespace

void startVm(const VmOptions& options) {
    // The first call decides the options for the whole process; a later call with other options
    // returns here and changes nothing.
    if (g_vm) {
        return;
    }
    JvmOptions jvmOptions{options.hostClasses ? PHONICS_HOST_JAR : "", {}, &captureVmOutput};
    if (options.checkJni) {
        jvmOptions.extraOptions.push_back("-Xcheck:jni");
    }
    std::string error;
    // The VM lives to the end of the test process, which never shuts it down.
    static std::unique_ptr<JvmHost> host = JvmHost::start(jvmOptions, error);
    if (!host) {
        fatal(error.c_str());
    }
    host->keepVmAlive();
    g_vm = host->vm();
    g_env = host->env();
    // Needs the running VM, and comes before the library is loaded so that JNI calls made during
    // loading already pass through the wrappers.
    if (options.countLocalRefs) {
        LocalRefCounter::install(g_vm);
    }
    if (!host->loadLibrary(PHONICS_LIBRARY_PATH, options.hostClasses, error)) {
        fatal(error.c_str());
    }
}

JavaVM* vm() {
    return g_vm;
}
JNIEnv* env() {
    return g_env;
}

// Returns a copy made under the lock, since a VM thread may append to the buffer at any moment.
std::string vmOutput() {
    std::lock_guard<std::mutex> lock(outputMutex());
    return output();
}

void clearVmOutput() {
    std::lock_guard<std::mutex> lock(outputMutex());
    output().clear();
}

namespace host {

namespace {

constexpr const char* kRecorder = "wimblet/recording/Recorder";

// A null values pointer selects the call with two strings, while an empty list still passes an
// array of length zero. The signature must agree with that choice, because the variadic JNI call
// does not check its arguments against it.
void recorderCall(const char* name, const char* signature, const std::string& hostClass,
                  const std::string& method, const Texts* values) {
    jstring classText = g_env->NewStringUTF(hostClass.c_str());
    jstring methodText = g_env->NewStringUTF(method.c_str());
    jobjectArray array = values ? textArray(*values) : nullptr;
    callHelper(kRecorder, name, signature, [&](jclass owner, jmethodID id) {
        if (array) {
            g_env->CallStaticVoidMethod(owner, id, classText, methodText, array);
        } else {
            g_env->CallStaticVoidMethod(owner, id, classText, methodText);
        }
        return 0;
    });
    if (array) {
        g_env->DeleteLocalRef(array);
    }
    // This thread has no Java frame whose return would free local references, so each one made
    // here is deleted by hand.
    g_env->DeleteLocalRef(methodText);
    g_env->DeleteLocalRef(classText);
}

}  // namespace

void installRecording() {
    callHelper(kRecorder, "install", "()V", [](jclass owner, jmethodID id) {
        g_env->CallStaticVoidMethod(owner, id);
        return 0;
    });
}

void uninstallAll() {
    callHelper("wimblet/Host", "uninstallAll", "()V", [](jclass owner, jmethodID id) {
        g_env->CallStaticVoidMethod(owner, id);
        return 0;
    });
}

// The array comes back as a local reference owned by this function. Each element adds another,
// deleted within the loop so that a long recording does not accumulate them.
std::vector<std::string> calls() {
    auto array = callHelper(kRecorder, "calls", "()[Ljava/lang/String;", [](jclass owner, jmethodID id) {
        return static_cast<jobjectArray>(g_env->CallStaticObjectMethod(owner, id));
    });
    std::vector<std::string> lines;
    const jsize count = g_env->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        auto line = static_cast<jstring>(g_env->GetObjectArrayElement(array, i));
        lines.push_back(ascii(line));
        g_env->DeleteLocalRef(line);
    }
    g_env->DeleteLocalRef(array);
    return lines;
}

void answer(const std::string& hostClass, const std::string& method, const Texts& values) {
    recorderCall("answer", "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V", hostClass, method,
                 &values);
}

void answerThrow(const std::string& hostClass, const std::string& method) {
    recorderCall("answerThrow", "(Ljava/lang/String;Ljava/lang/String;)V", hostClass, method, nullptr);
}

// The callback waits in the engine-thread queue until drainQueue runs it, so a test has to drain
// before it checks the effect.
void deliver(const std::string& classPath, const std::string& nativeMethod, const Texts& args) {
    jstring classText = g_env->NewStringUTF(classPath.c_str());
    jstring methodText = g_env->NewStringUTF(nativeMethod.c_str());
    jobjectArray array = textArray(args);
    callHelper("wimblet/recording/Callbacks", "post",
               "(Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)V", [&](jclass owner, jmethodID id) {
                   g_env->CallStaticVoidMethod(owner, id, classText, methodText, array);
                   return 0;
               });
    g_env->DeleteLocalRef(array);
    g_env->DeleteLocalRef(methodText);
    g_env->DeleteLocalRef(classText);
}

// An exception that escapes from the Java drainQueue method ends the program in callHelper, so a
// returned count means the call completed normally.
int drainQueue() {
    return callHelper("wimblet/Host", "drainQueue", "()I",
                      [](jclass owner, jmethodID id) { return g_env->CallStaticIntMethod(owner, id); });
}

int pendingWork() {
    return callHelper("wimblet/Host", "pendingWork", "()I",
                      [](jclass owner, jmethodID id) { return g_env->CallStaticIntMethod(owner, id); });
}

// classPath travels as text to the Java helper and is not looked up by hostClass, so an unknown
// class can be reported as a result instead of ending the program.
std::string staticMethodKind(const std::string& classPath, const std::string& method,
                             const std::string& signature) {
    jstring classText = g_env->NewStringUTF(classPath.c_str());
    jstring methodText = g_env->NewStringUTF(method.c_str());
    jstring signatureText = g_env->NewStringUTF(signature.c_str());
    auto kind = callHelper("wimblet/recording/HostContract", "staticMethodKind",
                           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                           [&](jclass owner, jmethodID id) {
                               return static_cast<jstring>(g_env->CallStaticObjectMethod(
                                   owner, id, classText, methodText, signatureText));
                           });
    // The text is copied out first, as kind may not be used once its reference is deleted.
    std::string result = ascii(kind);
    g_env->DeleteLocalRef(kind);
    g_env->DeleteLocalRef(signatureText);
    g_env->DeleteLocalRef(methodText);
    g_env->DeleteLocalRef(classText);
    return result;
}

// args must hold one jvalue per parameter, in signature order: JNI reads as many as the signature
// names and cannot see the vector's size. References inside args stay the caller's to delete.
void callStaticVoid(const char* classPath, const char* method, const char* signature,
                    const std::vector<jvalue>& args) {
    callHelper(classPath, method, signature, [&](jclass owner, jmethodID id) {
        g_env->CallStaticVoidMethodA(owner, id, args.data());
        return 0;
    });
}

bool callStaticBoolean(const char* classPath, const char* method, const char* signature,
                       const std::vector<jvalue>& args) {
    return callHelper(classPath, method, signature, [&](jclass owner, jmethodID id) {
        return g_env->CallStaticBooleanMethodA(owner, id, args.data()) != JNI_FALSE;
    });
}

}  // namespace host

}  // namespace jvmtest
