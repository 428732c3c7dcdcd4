#pragma once

// Counts the local references the calling thread makes and deletes through JNI while counting, by wrapping
// the VM's JNI function table (through JVMTI). The VM itself does not report a leak on a thread that has no
// Java frames, which is where the library's calls from the engine thread run. Calls made by the JDK's own
// natives and by the VM's generated code do not count. Covers every JNI function the bridge uses that returns
// a new local reference.

#include <jni.h>

namespace jvmtest {

class LocalRefCounter {
public:
    // Installs the wrapping table; done once, right after the VM starts.
    static void install(JavaVM* vm);

    void start();
    // References made minus references deleted since start().
    long stop();
};

}  // namespace jvmtest
