/*
 * Keeps the process's VM in one atomic pointer and derives from it what a native caller needs to
 * call Java: an environment for its own thread, a class and a static method id. Lookups are passed
 * on to JavaClassCache, whose entries belong to one VM, so installing a different one empties it.
 * setJavaVM has to come before acquireEnv can succeed, and useClassLoaderOf before lookups that
 * need the host's own classes. A failed lookup comes back as an empty JavaStaticMethod, a failed
 * environment as a status.
 */
#include "engine/jni/JavaVMAccess.h"

#include <pthread.h>

#include <atomic>
#include <string>

#include "base/Log.h"
#include "engine/jni/JavaClassCache.h"
#include "engine/jni/JavaStrings.h"

namespace glanport {

namespace {

constexpr const char* kTag = "JavaVMAccess";

std::atomic<JavaVM*> g_javaVM{nullptr};

// Threads the library attached are detached when they end; the VM would otherwise keep a Java thread object
// for every native thread that ever called the host.
void detachOnThreadExit(void* vm) {
    // DetachCurrentThread acts on the thread that calls it, which is why this runs as a key
    // destructor on the ending thread itself.
    static_cast<JavaVM*>(vm)->DetachCurrentThread();
}

// One key serves all threads. The static's initialiser runs once even when two threads get here
// together, so no second key is made.
pthread_key_t attachedThreadKey() {
    static pthread_key_t key = [] {
        pthread_key_t created;
        pthread_key_create(&created, detachOnThreadExit);
        return created;
    }();
    return key;
}

// The exception must already be cleared, because JNI forbids lookups and method calls while one is
// pending. toString() is Java code and may throw in turn; that second exception is cleared here
// too.
std::string describeThrowable(JNIEnv* env, jthrowable throwable) {
    jclass throwableClass = env->GetObjectClass(throwable);
    jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(throwableClass);
    if (!toString) {
        env->ExceptionClear();
        return "(no description)";
    }
    auto text = static_cast<jstring>(env->CallObjectMethod(throwable, toString));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "(description failed)";
    }
    std::string description = JavaStrings::toUtf8(env, text);
    env->DeleteLocalRef(text);
    return description;
}

}  // namespace

// The first install finds no previous VM and setting the same one again changes nothing, so the
// cached ids survive both cases.
void JavaVMAccess::setJavaVM(JavaVM* vm) {
    JavaVM* previous = g_javaVM.exchange(vm);
    if (previous && previous != vm) {
        JavaClassCache::it().forget();
    }
}

JavaVM* JavaVMAccess::getJavaVM() {
    return g_javaVM.load();
}

// Leaves *env null for each status but Ok. The environment belongs to the calling thread and must
// not be handed to another.
JavaEnvStatus JavaVMAccess::acquireEnv(JNIEnv** env) {
    *env = nullptr;
    JavaVM* vm = getJavaVM();
    if (!vm) {
        return JavaEnvStatus::NoVM;
    }
    switch (vm->GetEnv(reinterpret_cast<void**>(env), kJniVersion)) {
        case JNI_OK:
            return JavaEnvStatus::Ok;
        case JNI_EVERSION:
            return JavaEnvStatus::VersionUnsupported;
        // Threads the host attached take the JNI_OK case and never get the key set, so the library
        // does not detach a thread it did not attach.
        case JNI_EDETACHED:
            if (vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr) != JNI_OK) {
                *env = nullptr;
                return JavaEnvStatus::AttachFailed;
            }
            // A key's destructor runs only for a non-null value, so storing the VM is what arms
            // the detach as well as what passes it along.
            pthread_setspecific(attachedThreadKey(), vm);
            return JavaEnvStatus::Ok;
        default:
            *env = nullptr;
            return JavaEnvStatus::GetEnvFailed;
    }
}

void JavaVMAccess::useClassLoaderOf(JNIEnv* env, jclass anchor) {
    jobject loader = nullptr;
    if (anchor) {
        jclass classClass = env->FindClass("java/lang/Class");
        jmethodID getClassLoader =
            env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        loader = env->CallObjectMethod(anchor, getClassLoader);
        env->DeleteLocalRef(classClass);
    } else {
        jclass loaderClass = env->FindClass("java/lang/ClassLoader");
        jmethodID getSystem =
            env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
        loader = env->CallStaticObjectMethod(loaderClass, getSystem);
        env->DeleteLocalRef(loaderClass);
    }
    // The cache takes a null loader to mean JNIEnv::FindClass, so a failure here falls back to
    // that and leaves no exception pending.
    if (clearException(env, kTag, "finding the host's class loader")) {
        loader = nullptr;
    }
    JavaClassCache::it().setClassLoader(env, loader);
    // A native thread has no Java frame whose return would free local references, so this one is
    // deleted by hand.
    if (loader) {
        env->DeleteLocalRef(loader);
    }
}

jclass JavaVMAccess::findClass(JNIEnv* env, const char* classPath) {
    return JavaClassCache::it().findClass(env, classPath);
}

jmethodID JavaVMAccess::findStaticMethodId(JNIEnv* env, const char* classPath, const char* name,
                                           const char* signature, jclass* owner) {
    return JavaClassCache::it().findStaticMethodId(env, classPath, name, signature, owner);
}

uint64_t JavaVMAccess::lookupGeneration() {
    return JavaClassCache::it().generation();
}

JavaStaticMethod JavaVMAccess::findStaticMethod(JNIEnv* env, const char* classPath, const char* name,
                                                const char* signature) {
    JavaStaticMethod method;
    if (!env) {
        log(LogPriority::Error, kTag, "No Java environment to look up %s.%s", classPath, name);
        return method;
    }
    jclass classRef = nullptr;
    jmethodID methodId = findStaticMethodId(env, classPath, name, signature, &classRef);
    // The cache fills classRef even when the method is missing, which is how the two failures get
    // separate log lines.
    if (!classRef) {
        log(LogPriority::Error, kTag, "Class not found: %s", classPath);
        return method;
    }
    if (!methodId) {
        log(LogPriority::Error, kTag, "Static method not found: %s.%s%s", classPath, name, signature);
        return method;
    }
    // The result carries this thread's environment, so it is for use on this thread, although the
    // class and the id are good on any.
    method.env = env;
    method.classRef = classRef;
    method.methodId = methodId;
    return method;
}

JavaStaticMethod JavaVMAccess::findStaticMethod(const char* classPath, const char* name,
                                                const char* signature) {
    JNIEnv* env = nullptr;
    switch (acquireEnv(&env)) {
        case JavaEnvStatus::Ok:
            return findStaticMethod(env, classPath, name, signature);
        case JavaEnvStatus::NoVM:
            log(LogPriority::Error, kTag, "No Java VM has been set");
            break;
        case JavaEnvStatus::VersionUnsupported:
            // The version in this text is that of kJniVersion; the two have to change together.
            log(LogPriority::Error, kTag, "The Java VM does not offer JNI version 1.4");
            break;
        case JavaEnvStatus::AttachFailed:
            log(LogPriority::Error, kTag, "Could not attach this thread to the Java VM");
            break;
        case JavaEnvStatus::GetEnvFailed:
            log(LogPriority::Error, kTag, "Could not get this thread's Java environment");
            break;
    }
    return JavaStaticMethod();
}

bool JavaVMAccess::clearException(JNIEnv* env, const char* tag, const char* during) {
    if (!env || !env->ExceptionCheck()) {
        return false;
    }
    jthrowable throwable = env->ExceptionOccurred();
    // Cleared before describing, since describeThrowable makes JNI calls that are not allowed with
    // an exception pending. The local reference keeps the throwable alive meanwhile.
    env->ExceptionClear();
    const std::string description = describeThrowable(env, throwable);
    env->DeleteLocalRef(throwable);
    log(LogPriority::Debug, tag, "Java exception while %s: %s", during, description.c_str());
    return true;
}

}  // namespace glanport
