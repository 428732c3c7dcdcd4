#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Starts the process's Java VM through the invocation API and loads the library into it the way a device
// does: through the host's System.load, so the library is entered through JNI_OnLoad and its natives bind
// to the host's class loader. Shared by the launcher and the JVM test harness.
struct JvmOptions {
    std::string classPath;
    // Added after the launcher's own (-Xss2m -Xrs), e.g. -Xcheck:jni.
    std::vector<std::string> extraOptions;
    // Where the VM prints its messages; null leaves them on standard error.
    jint(JNICALL* vfprintfHook)(FILE*, const char*, va_list) = nullptr;
};

class JvmHost {
public:
    // A VM can be created once per process; null (with the reason) when it cannot.
    static std::unique_ptr<JvmHost> start(const JvmOptions& options, std::string& error);
    // Destroys the VM (DestroyJavaVM waits for the host's non-daemon threads).
    ~JvmHost();
    JvmHost(const JvmHost&) = delete;
    JvmHost& operator=(const JvmHost&) = delete;

    JavaVM* vm() const { return _vm; }
    // The environment of the thread that created the VM, the engine thread.
    JNIEnv* env() const { return _env; }

    // throughHost: wimblet.Host.loadLibrary; otherwise java.lang.System.load directly (runs without host
    // classes).
    bool loadLibrary(const std::string& path, bool throughHost, std::string& error);
    // Turns a pending Java exception into text and clears it; false when none was pending.
    bool takeException(std::string& description);

    // Leaves the VM running past this object (a test harness that never shuts it down).
    void keepVmAlive() { _keepAlive = true; }

    // Hands the VM from the thread that created it to another (JvmStarter): the creating thread detaches
    // itself before it ends, and the taking thread attaches itself as the VM's "main" thread, whose
    // environment env() then is.
    bool detachThisThread();
    bool attachThisThread(std::string& error);

private:
    JvmHost(JavaVM* vm, JNIEnv* env) : _vm(vm), _env(env) {}

    JavaVM* _vm;
    JNIEnv* _env;
    bool _keepAlive = false;
};
