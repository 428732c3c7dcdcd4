#pragma once

// The engine's one handle on the host's Java VM. The library-load hook stores the VM here; all native code
// that calls into Java takes its thread's environment, its classes and its static methods from this class, so
// that a call works on any thread and not only on the one the host loaded the library from.

#include <jni.h>

#include <cstdint>

namespace glanport {

// Why an environment could not be had; callers that owe their own log wording map these to their texts.
enum class JavaEnvStatus { Ok, NoVM, VersionUnsupported, AttachFailed, GetEnvFailed };

// A static method found through the engine. The class reference is the process-wide cached one: callers must
// not delete it.
struct JavaStaticMethod {
    JNIEnv* env = nullptr;
    jclass classRef = nullptr;
    jmethodID methodId = nullptr;

    explicit operator bool() const { return env && classRef && methodId; }
};

class JavaVMAccess {
public:
    // The host hands the VM over at library load; the engine speaks JNI 1.4 with it.
    static constexpr jint kJniVersion = JNI_VERSION_1_4;

    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment. A thread the VM does not know yet is attached and stays attached
    // until it ends (it is detached then, so a finished thread never stays registered with the VM).
    static JavaEnvStatus acquireEnv(JNIEnv** env);

    // Classes are looked up through the class loader of the given host class, because a thread the library
    // attached itself would otherwise only see the system class loader. Without an anchor the system class
    // loader is used.
    static void useClassLoaderOf(JNIEnv* env, jclass anchor);

    // Cached lookups: the first success is kept for the life of the process, a failure is not kept and clears
    // the VM's pending error, so it is looked up again on the next call. No log line: callers log in their
    // own words.
    static jclass findClass(JNIEnv* env, const char* classPath);
    // owner, when given, receives the class whenever the class was found, also when the method was not.
    static jmethodID findStaticMethodId(JNIEnv* env, const char* classPath, const char* name,
                                        const char* signature, jclass* owner = nullptr);

    // Changes whenever the cached lookups are forgotten (a different VM was set). Whoever keeps a class or
    // method id from the lookups above compares this with the value read before looking them up.
    static uint64_t lookupGeneration();

    // The engine's own lookup of a static method, with the engine's own log lines on failure.
    static JavaStaticMethod findStaticMethod(JNIEnv* env, const char* classPath, const char* name,
                                             const char* signature);
    // Same, for the calling thread.
    static JavaStaticMethod findStaticMethod(const char* classPath, const char* name, const char* signature);

    // Logs a pending Java exception under tag together with what was being done, and clears it so the VM
    // stays usable. Returns whether there was one.
    static bool clearException(JNIEnv* env, const char* tag, const char* during);
};

}  // namespace glanport
