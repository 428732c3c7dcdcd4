#pragma once

// Runs the library the way a device does: a real Java VM (created once per process through the invocation
// API) with host.jar on its class path, the library loaded by the host's System.load, calls into the host
// classes and native callbacks delivered through the host's engine-thread queue. The helpers here talk to
// Java with raw JNI and ASCII text only, so they do not rely on the bridge code under test.

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

namespace jvmtest {

struct VmOptions {
    // Put host.jar on the class path; without it the library is loaded with java.lang.System.load directly.
    bool hostClasses = true;
    // Run with -Xcheck:jni: JNI misuse and local references left behind are reported (see vmOutput).
    bool checkJni = true;
    // Wrap the JNI function table so LocalRefCounter works; a measurement leaves it off, since the wrapping
    // adds its own cost to every JNI call.
    bool countLocalRefs = true;
};

// Starts the VM and loads libphonics.so; fails the program when that cannot be done, since no test could run.
void startVm(const VmOptions& options);
JavaVM* vm();
// The main thread's environment (the one that created the VM).
JNIEnv* env();

// What the VM printed (checked-JNI warnings among it) since the last clear.
std::string vmOutput();
void clearVmOutput();

using Texts = std::vector<std::optional<std::string>>;

// The recording host services (wimblet.recording).
namespace host {

// Serves every host service by a fresh recorder: no calls recorded, no answers scripted.
void installRecording();
// Removes every service, so each host call throws.
void uninstallAll();
// Each call as "HostClass.method(arg, ...)", strings quoted with non-ASCII as \uXXXX escapes.
std::vector<std::string> calls();
// Answers of one host method: one text, or several in turn (the last one repeats); nullopt answers null.
void answer(const std::string& hostClass, const std::string& method, const Texts& values);
void answerThrow(const std::string& hostClass, const std::string& method);
// Queues the static native callback of a host class, as a host thread does; the texts may carry \uXXXX
// escapes.
void deliver(const std::string& classPath, const std::string& nativeMethod, const Texts& args);
// Runs the engine-thread queue; returns how many items ran.
int drainQueue();
int pendingWork();
// "public static", "static native", "other" or "missing" (from reflection over the host class).
std::string staticMethodKind(const std::string& classPath, const std::string& method,
                             const std::string& signature);
// Calls a static method of a host class as the launcher does (the test makes any string arguments itself).
void callStaticVoid(const char* classPath, const char* method, const char* signature,
                    const std::vector<jvalue>& args);
bool callStaticBoolean(const char* classPath, const char* method, const char* signature,
                       const std::vector<jvalue>& args);

}  // namespace host

}  // namespace jvmtest
