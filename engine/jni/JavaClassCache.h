#pragma once

// Process-wide cache of host classes (as global references) and of static method ids. Lookups by name are
// slow and the bridge makes the same calls every frame; keeping the ids makes every call after the first free
// of lookups. Only successes are kept. Guarded by a mutex because a thread the library attached may call too.

#include <jni.h>

#include <mutex>
#include <string>
#include <unordered_map>

namespace glanport {

class JavaClassCache {
public:
    static JavaClassCache& it();

    // The loader through which classes are found; null means JNIEnv::FindClass.
    void setClassLoader(JNIEnv* env, jobject loader);
    jclass findClass(JNIEnv* env, const char* classPath);
    jmethodID findStaticMethodId(JNIEnv* env, const char* classPath, const char* name, const char* signature);
    // Forgets everything without touching the VM: used when a different VM is installed, whose references the
    // old entries are not.
    void forget();

private:
    jclass loadClass(JNIEnv* env, const char* classPath);

    std::mutex _mutex;
    jobject _classLoader = nullptr;
    jmethodID _loadClassMethod = nullptr;
    std::unordered_map<std::string, jclass> _classes;
    std::unordered_map<std::string, jmethodID> _staticMethods;
};

}  // namespace glanport
