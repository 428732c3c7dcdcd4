/*
 * Looks up Java classes and static method IDs by name and caches them, so that repeated lookups
 * need no JNI search. A method lookup goes through findClass, which on a miss goes through
 * loadClass, using the class loader given to setClassLoader or else FindClass. Lookups let go of
 * _mutex while they search, so they check the cache again before storing. Cached classes are
 * global references belonging to the cache, and callers must not delete them.
 */
#include "engine/jni/JavaClassCache.h"

namespace glanport {

namespace {

// ClassLoader.loadClass expects dots where JNI uses slashes: "java/lang/String" becomes
// "java.lang.String".
std::string binaryName(const char* classPath) {
    std::string name(classPath);
    for (char& c : name) {
        if (c == '/') {
            c = '.';
        }
    }
    return name;
}

}  // namespace

size_t JavaClassCache::MethodNameHash::operator()(const MethodName& method) const {
    const std::hash<std::string_view> hash;
    size_t combined = hash(method.classPath);
    for (std::string_view part : {method.name, method.signature}) {
        // Mixing in shifted copies of the running value makes the order of the parts matter, so
        // equal texts in different places do not simply cancel out.
        combined ^= hash(part) + 0x9e3779b97f4a7c15ULL + (combined << 6) + (combined >> 2);
    }
    return combined;
}

// Copies the text into _names and returns a view of that copy, which is valid as long as the
// stored string stays in place.
std::string_view JavaClassCache::keep(std::string_view text) {
    return _names.emplace_back(text);
}

JavaClassCache& JavaClassCache::it() {
    // Never deleted, so it remains usable while static destructors run at exit.
    static JavaClassCache* cache = new JavaClassCache();
    return *cache;
}

void JavaClassCache::setClassLoader(JNIEnv* env, jobject loader) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The old loader goes first, so a null loader or a failure below leaves none set and loadClass
    // falls back to FindClass.
    if (_classLoader) {
        env->DeleteGlobalRef(_classLoader);
        _classLoader = nullptr;
        _loadClassMethod = nullptr;
    }
    if (!loader) {
        return;
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (!loaderClass) {
        env->ExceptionClear();
        return;
    }
    _loadClassMethod = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (!_loadClassMethod) {
        env->ExceptionClear();
        return;
    }
    // A local reference would end with the current native call; the global one serves later calls
    // and other threads.
    _classLoader = env->NewGlobalRef(loader);
}

// Returns a local reference that the caller must delete, or null with no exception left pending.
jclass JavaClassCache::loadClass(JNIEnv* env, const char* classPath) {
    jobject loader = nullptr;
    jmethodID loadClassMethod = nullptr;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        loader = _classLoader;
        loadClassMethod = _loadClassMethod;
    }
    jclass found = nullptr;
    if (loader) {
        jstring name = env->NewStringUTF(binaryName(classPath).c_str());
        if (name) {
            found = static_cast<jclass>(env->CallObjectMethod(loader, loadClassMethod, name));
            env->DeleteLocalRef(name);
        }
    } else {
        found = env->FindClass(classPath);
    }
    if (env->ExceptionCheck()) {
        // ClassNotFoundException or NoClassDefFoundError: the caller reports the missing class in its own
        // words.
        env->ExceptionClear();
        if (found) {
            env->DeleteLocalRef(found);
        }
        return nullptr;
    }
    return found;
}

// The lock is never held while the VM runs Java code: loading or initialising a class may run a static
// initialiser that calls back into the library on this same thread.
jclass JavaClassCache::findClass(JNIEnv* env, const char* classPath) {
    if (!env || !classPath) {
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto cached = _classes.find(classPath);
        if (cached != _classes.end()) {
            return cached->second;
        }
    }
    jclass local = loadClass(env, classPath);
    // Failures are not cached, so the next call searches again.
    if (!local) {
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    auto cached = _classes.find(classPath);
    if (cached != _classes.end()) {
        // Another thread found it meanwhile.
        env->DeleteGlobalRef(global);
        return cached->second;
    }
    // The key needs its own copy of the path, as the caller's text may not outlive this call.
    _classes.emplace(keep(classPath), global);
    return global;
}

jmethodID JavaClassCache::findStaticMethodId(JNIEnv* env, const char* classPath, const char* name,
                                             const char* signature, jclass* owner) {
    jclass unused = nullptr;
    jclass& classRef = owner ? *owner : unused;
    // Cleared first so that early returns leave no stale class. It may be set even when the method
    // is missing, so callers must judge by the returned ID.
    classRef = nullptr;
    if (!env || !classPath || !name || !signature) {
        return nullptr;
    }
    // This key only views the caller's strings, which is enough for searching; the stored key is
    // built from kept copies.
    const MethodName key{classPath, name, signature};
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto cached = _staticMethods.find(key);
        if (cached != _staticMethods.end()) {
            classRef = cached->second.owner;
            return cached->second.id;
        }
    }
    classRef = findClass(env, classPath);
    if (!classRef) {
        return nullptr;
    }
    jmethodID method = env->GetStaticMethodID(classRef, name, signature);
    if (!method) {
        // NoSuchMethodError, or the class's initialiser failed; either way there is nothing to call.
        env->ExceptionClear();
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    // Checked before keep runs, so that losing a race to another thread adds no unused strings to
    // _names.
    if (_staticMethods.count(key) == 0) {
        _staticMethods.emplace(MethodName{keep(key.classPath), keep(key.name), keep(key.signature)},
                               StaticMethod{classRef, method});
    }
    return method;
}

void JavaClassCache::forget() {
    std::lock_guard<std::mutex> lock(_mutex);
    _classLoader = nullptr;
    _loadClassMethod = nullptr;
    _classes.clear();
    _staticMethods.clear();
    // Cleared after the maps, because stored keys view this text.
    _names.clear();
    // After the entries are gone: whoever sees the new generation also sees the cache emptied.
    _generation.fetch_add(1, std::memory_order_release);
}

}  // namespace glanport
