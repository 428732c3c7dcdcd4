/*
 * Creates the process's Java VM and keeps the JNI environment of the one thread that works with
 * it. start() makes the calling thread that owner, and detachThisThread() followed by
 * attachThisThread() on another thread moves the ownership. loadLibrary() and takeException() go
 * through the stored _env, so they must run on the owning thread. loadLibrary() ends its Java
 * calls with takeException(), so a failed load comes back as text and leaves no exception pending.
 */
#include "desktop/JvmHost.h"

std::unique_ptr<JvmHost> JvmHost::start(const JvmOptions& options, std::string& error) {
    std::vector<std::string> texts{"-Djava.class.path=" + options.classPath, "-Xss2m",
                                   // Interrupts and termination stay with the program; the VM would
                                   // otherwise take SIGINT and SIGTERM over.
                                   "-Xrs"};
    texts.insert(texts.end(), options.extraOptions.begin(), options.extraOptions.end());
    // The texts must be complete before this loop: each option keeps a pointer into one of the
    // strings, and a later insert could move them and leave it dangling.
    std::vector<JavaVMOption> vmOptions;
    for (const std::string& text : texts) {
        vmOptions.push_back(JavaVMOption{const_cast<char*>(text.c_str()), nullptr});
    }
    if (options.vfprintfHook) {
        vmOptions.push_back(
            JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(options.vfprintfHook)});
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the creation fail instead of being skipped, so a
    // mistyped extra option is reported below.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    const jint result = JNI_CreateJavaVM(&vm, &env, &args);
    if (result != JNI_OK) {
        error = "the Java VM did not start (JNI_CreateJavaVM returned " + std::to_string(result) + ")";
        return nullptr;
    }
    return std::unique_ptr<JvmHost>(new JvmHost(vm, static_cast<JNIEnv*>(env)));
}

bool JvmHost::detachThisThread() {
    // A JNIEnv belongs to one thread, so the pointer is dropped here and env() stays null until
    // attachThisThread() stores the new one.
    _env = nullptr;
    return _vm->DetachCurrentThread() == JNI_OK;
}

bool JvmHost::attachThisThread(std::string& error) {
    JavaVMAttachArgs args{JNI_VERSION_1_8, const_cast<char*>("main"), nullptr};
    void* env = nullptr;
    const jint result = _vm->AttachCurrentThread(&env, &args);
    if (result != JNI_OK) {
        error = "the engine thread cannot join the Java VM (AttachCurrentThread returned " +
                std::to_string(result) + ")";
        return false;
    }
    _env = static_cast<JNIEnv*>(env);
    return true;
}

JvmHost::~JvmHost() {
    if (!_keepAlive) {
        _vm->DestroyJavaVM();
    }
}

bool JvmHost::takeException(std::string& description) {
    jthrowable thrown = _env->ExceptionOccurred();
    if (!thrown) {
        return false;
    }
    // JNI permits few calls while an exception is pending, so it is cleared before the lookups
    // below; thrown still refers to the object.
    _env->ExceptionClear();
    description = "a Java exception";
    jclass objectClass = _env->FindClass("java/lang/Object");
    jmethodID toString =
        objectClass ? _env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
    auto text = toString ? static_cast<jstring>(_env->CallObjectMethod(thrown, toString)) : nullptr;
    // toString() can itself throw or return null; the description then keeps its generic text, and
    // the second ExceptionClear removes the new exception.
    if (text && !_env->ExceptionCheck()) {
        const char* chars = _env->GetStringUTFChars(text, nullptr);
        if (chars) {
            description = chars;
            _env->ReleaseStringUTFChars(text, chars);
        }
    }
    _env->ExceptionClear();
    // A native thread has no return to Java that would free its local references, so they would
    // pile up with each exception taken.
    for (jobject local :
         {static_cast<jobject>(text), static_cast<jobject>(objectClass), static_cast<jobject>(thrown)}) {
        if (local) {
            _env->DeleteLocalRef(local);
        }
    }
    return true;
}

bool JvmHost::loadLibrary(const std::string& path, bool throughHost, std::string& error) {
    const char* className = throughHost ? "wimblet/Host" : "java/lang/System";
    const char* methodName = throughHost ? "loadLibrary" : "load";
    jclass owner = _env->FindClass(className);
    jmethodID method = owner ? _env->GetStaticMethodID(owner, methodName, "(Ljava/lang/String;)V") : nullptr;
    std::string thrown;
    if (!method) {
        // A failed lookup leaves its own exception pending; taking it clears the VM and gives the
        // message its reason.
        takeException(thrown);
        error = std::string("no ") + className + "." + methodName + " (" + thrown + ")";
        if (owner) {
            _env->DeleteLocalRef(owner);
        }
        return false;
    }
    jstring pathText = _env->NewStringUTF(path.c_str());
    _env->CallStaticVoidMethod(owner, method, pathText);
    // DeleteLocalRef is one of the calls JNI allows while an exception is pending, so the cleanup
    // can come before the check.
    _env->DeleteLocalRef(pathText);
    _env->DeleteLocalRef(owner);
    if (takeException(thrown)) {
        error = "loading " + path + " failed: " + thrown;
        return false;
    }
    return true;
}
