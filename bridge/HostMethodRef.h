#pragma once

// What one static call into the host needs once its method has been found. The class reference is the
// bridge's cached global one (lookups are kept for the process), so it is never deleted by the call.

#include <jni.h>

struct HostMethodRef {
    JNIEnv* env = nullptr;
    jclass classRef = nullptr;
    jmethodID methodId = nullptr;
};
