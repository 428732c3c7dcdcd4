#pragma once

// Process-wide cache of host classes (as global references) and of static method ids. Lookups by name are
// slow and the bridge makes the same calls every frame; keeping the ids makes every call after the first free
// of lookups. Only successes are kept. Guarded by a mutex because a thread the library attached may call too.
// The maps' keys view names the cache keeps in _names, so a lookup that hits builds no string.

#include <jni.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace glanport {

class JavaClassCache {
public:
    static JavaClassCache& it();

    // The loader through which classes are found; null means JNIEnv::FindClass.
    void setClassLoader(JNIEnv* env, jobject loader);
    jclass findClass(JNIEnv* env, const char* classPath);
    // owner, when given, receives the class whenever the class was found, also when the method was not.
    jmethodID findStaticMethodId(JNIEnv* env, const char* classPath, const char* name, const char* signature,
                                 jclass* owner = nullptr);
    // Forgets everything without touching the VM: used when a different VM is installed, whose references the
    // old entries are not.
    void forget();
    // Counts the forget() calls, starting at 1: ids kept outside the cache are valid only while it has the
    // value it had when they were looked up.
    uint64_t generation() const { return _generation.load(std::memory_order_acquire); }

private:
    struct MethodName {
        std::string_view classPath;
        std::string_view name;
        std::string_view signature;
        bool operator==(const MethodName& other) const {
            return classPath == other.classPath && name == other.name && signature == other.signature;
        }
    };
    struct MethodNameHash {
        size_t operator()(const MethodName& method) const;
    };
    // The class comes with the id, so a call after the first needs one lookup.
    struct StaticMethod {
        jclass owner;
        jmethodID id;
    };

    jclass loadClass(JNIEnv* env, const char* classPath);
    // A copy of text that lives as long as the entries; called with the lock held.
    std::string_view keep(std::string_view text);

    std::mutex _mutex;
    jobject _classLoader = nullptr;
    jmethodID _loadClassMethod = nullptr;
    // A deque never moves its elements, so the views into them stay valid.
    std::deque<std::string> _names;
    std::unordered_map<std::string_view, jclass> _classes;
    std::unordered_map<MethodName, StaticMethod, MethodNameHash> _staticMethods;
    std::atomic<uint64_t> _generation{1};
};

}  // namespace glanport
