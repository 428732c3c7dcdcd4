// The library-load hook: the first native code the host runs.

#include <jni.h>

#include "engine/jni/JavaVMAccess.h"
#include "entry/AppStartup.h"

namespace {

// The host class whose loader also loaded every other host class; remembered so that a thread the library
// attaches later finds host classes too (such a thread otherwise sees only the system class loader).
constexpr const char* kLoaderAnchorClass = "wimblet/GlanportRenderer";

void rememberHostClassLoader(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), glanport::JavaVMAccess::kJniVersion) != JNI_OK) {
        return;
    }
    // Inside the load hook FindClass searches with the loader of the class that loaded the library.
    jclass anchor = env->FindClass(kLoaderAnchorClass);
    if (!anchor) {
        env->ExceptionClear();
    }
    glanport::JavaVMAccess::useClassLoaderOf(env, anchor);
    if (anchor) {
        env->DeleteLocalRef(anchor);
    }
}

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    glanport::JavaVMAccess::setJavaVM(vm);
    rememberHostClassLoader(vm);
    AppStartup::install();
    return glanport::JavaVMAccess::kJniVersion;
}
