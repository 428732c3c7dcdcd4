/*
 * Runs one static Java method. begin() obtains the JNIEnv and resolves class and method into _ref,
 * checkArguments() compares the argument types with the signature, and an invoke function makes
 * the call and then looks for a Java exception. The order matters: the invoke functions use _ref
 * without testing it, so they need a successful begin and check first. Those with a result return
 * the caller's fallback when the host throws.
 */
#include "bridge/HostStaticCall.h"

#include "base/Log.h"
#include "engine/jni/JavaStrings.h"
#include "engine/jni/JavaVMAccess.h"

using glanport::JavaEnvStatus;
using glanport::JavaVMAccess;
using glanport::LogPriority;

namespace {

// There is no default case, so a compiler that checks switches over enums can point out a status
// added later.
void logEnvFailure(const char* tag, JavaEnvStatus status) {
    switch (status) {
        case JavaEnvStatus::Ok:
            break;
        case JavaEnvStatus::NoVM:
            glanport::log(LogPriority::Debug, tag, "Failed to get JNIEnv. Glanport::getJavaVM() is NULL");
            break;
        case JavaEnvStatus::VersionUnsupported:
            glanport::log(LogPriority::Debug, tag, "JNI interface version 1.4 not supported");
            glanport::log(LogPriority::Debug, tag, "Failed to get the environment using GetEnv()");
            break;
        case JavaEnvStatus::AttachFailed:
            glanport::log(LogPriority::Debug, tag,
                          "Failed to get the environment using AttachCurrentThread()");
            break;
        case JavaEnvStatus::GetEnvFailed:
            glanport::log(LogPriority::Debug, tag, "Failed to get the environment using GetEnv()");
            break;
    }
}

}  // namespace

// The result of begin() can be ignored: after a failure _ref stays empty, which marks the call as
// not usable.
HostStaticCall::HostStaticCall(const char* tag, HostMethodSite& site) : _tag(tag) {
    begin(site);
}

bool HostStaticCall::begin(HostMethodSite& site) {
    const char* classPath = site.classPath();
    // Cleared before the first early return, so a failed begin leaves no class or method of an
    // earlier call behind.
    _ref = HostMethodRef();
    _site = nullptr;
    _methodMissing = false;
    // Null names become "" because they are later printed with %s and parsed as a signature.
    _method = site.method() ? site.method() : "";
    _signature = site.signature() ? site.signature() : "";
    JNIEnv* env = nullptr;
    const JavaEnvStatus status = JavaVMAccess::acquireEnv(&env);
    if (status != JavaEnvStatus::Ok) {
        logEnvFailure(_tag, status);
        return false;
    }
    jclass classRef = nullptr;
    jmethodID methodId = site.resolve(env, &classRef);
    // The class is tested first, since resolve() reports it even when the method was not found. A
    // null class therefore means the class itself is missing.
    if (!classRef) {
        glanport::log(LogPriority::Debug, _tag, "Failed to find class of %s",
                      classPath ? classPath : "(null)");
        return false;
    }
    if (!methodId) {
        glanport::log(LogPriority::Debug, _tag, "Failed to find static method id of %s", _method);
        // Set only when the class exists but lacks the method. hostBatchCall relies on this
        // difference: it then asks key by key, whereas without a VM or class it fills in the
        // failed value.
        _methodMissing = true;
        return false;
    }
    _site = &site;
    _ref.env = env;
    _ref.classRef = classRef;
    _ref.methodId = methodId;
    return true;
}

bool HostStaticCall::beginWithEngineLookup(const char* classPath, const char* method, const char* signature) {
    _ref = HostMethodRef();
    // Without a site there is nowhere to remember a passed check, so checkArguments() compares the
    // signature on every call made this way.
    _site = nullptr;
    _method = method ? method : "";
    _signature = signature ? signature : "";
    const glanport::JavaStaticMethod found = JavaVMAccess::findStaticMethod(classPath, method, signature);
    if (!found) {
        return false;
    }
    _ref.env = found.env;
    _ref.classRef = found.classRef;
    _ref.methodId = found.methodId;
    return true;
}

// The type check is made once per site and shape: the first matching call marks the site, and
// later calls with the same shape skip the comparison. A site remembers one shape only, so a call
// with another shape is compared again.
bool HostStaticCall::checkArguments(const HostCallArguments& arguments, const char* returnType,
                                    const void* shape) const {
    if (!_site || !_site->checked(shape)) {
        if (!arguments.match(_signature, returnType)) {
            // For example, a float passed to a method of "(I)V" is logged as making "(F)V".
            glanport::log(LogPriority::Error, _tag, "Call of %s%s refused: its arguments make %s", _method,
                          _signature, arguments.signatureReturning(returnType).c_str());
            return false;
        }
        if (_site) {
            _site->markChecked(shape);
        }
    }
    // Tested on every call, also for a known shape, because it depends on the values and not on
    // their types. The pending Java error has to be cleared, since most JNI functions may not be
    // called while one is pending.
    if (arguments.failed()) {
        JavaVMAccess::clearException(_ref.env, _tag, "making the arguments");
        return false;
    }
    return true;
}

// Has to directly follow the Java call: it clears a thrown exception, which would otherwise still
// be pending at the next JNI call.
bool HostStaticCall::succeeded() const {
    return !JavaVMAccess::clearException(_ref.env, _tag, _method);
}

bool HostStaticCall::invokeVoid(const HostCallArguments& arguments) {
    // The VM reads each jvalue by the type in the method's signature, which is why the arguments
    // must have passed checkArguments() before this point.
    _ref.env->CallStaticVoidMethodA(_ref.classRef, _ref.methodId, arguments.values());
    return succeeded();
}

bool HostStaticCall::invoke(const HostCallArguments& arguments, bool fallback) {
    const jboolean result =
        _ref.env->CallStaticBooleanMethodA(_ref.classRef, _ref.methodId, arguments.values());
    return succeeded() ? result != JNI_FALSE : fallback;
}

int32_t HostStaticCall::invoke(const HostCallArguments& arguments, int32_t fallback) {
    const jint result = _ref.env->CallStaticIntMethodA(_ref.classRef, _ref.methodId, arguments.values());
    // After an exception the returned number means nothing, so it is dropped: with a fallback of
    // 160, a host method that throws gives 160.
    return succeeded() ? result : fallback;
}

int64_t HostStaticCall::invoke(const HostCallArguments& arguments, int64_t fallback) {
    const jlong result = _ref.env->CallStaticLongMethodA(_ref.classRef, _ref.methodId, arguments.values());
    return succeeded() ? result : fallback;
}

float HostStaticCall::invoke(const HostCallArguments& arguments, float fallback) {
    const jfloat result = _ref.env->CallStaticFloatMethodA(_ref.classRef, _ref.methodId, arguments.values());
    return succeeded() ? result : fallback;
}

double HostStaticCall::invoke(const HostCallArguments& arguments, double fallback) {
    const jdouble result =
        _ref.env->CallStaticDoubleMethodA(_ref.classRef, _ref.methodId, arguments.values());
    return succeeded() ? result : fallback;
}

std::string HostStaticCall::invoke(const HostCallArguments& arguments, const std::string& fallback) {
    auto result = static_cast<jstring>(
        _ref.env->CallStaticObjectMethodA(_ref.classRef, _ref.methodId, arguments.values()));
    if (!succeeded()) {
        return fallback;
    }
    if (!result) {
        // A host that answers null means "nothing"; callers get the empty string, never a null pointer.
        return fallback;
    }
    std::string text = glanport::JavaStrings::toUtf8(_ref.env, result);
    _ref.env->DeleteLocalRef(result);
    // Asked a second time because the conversion makes JNI calls of its own, and a text from a
    // failed conversion is not used.
    return succeeded() ? text : fallback;
}

std::vector<std::string> HostStaticCall::invoke(const HostCallArguments& arguments,
                                                const std::vector<std::string>& fallback) {
    auto result = static_cast<jobjectArray>(
        _ref.env->CallStaticObjectMethodA(_ref.classRef, _ref.methodId, arguments.values()));
    // Only a null array or an exception gives the fallback; an empty array gives an empty list.
    if (!succeeded() || !result) {
        return fallback;
    }
    std::vector<std::string> texts;
    const jsize count = _ref.env->GetArrayLength(result);
    texts.reserve(static_cast<size_t>(count));
    for (jsize i = 0; i < count; ++i) {
        auto element = static_cast<jstring>(_ref.env->GetObjectArrayElement(result, i));
        // A null element still adds an entry, so text i belongs to array element i.
        texts.push_back(glanport::JavaStrings::toUtf8(_ref.env, element));
        // Dropped in each round; otherwise an array of 1000 texts would hold 1000 local references
        // at once.
        if (element) {
            _ref.env->DeleteLocalRef(element);
        }
    }
    _ref.env->DeleteLocalRef(result);
    // An error while reading gives up the whole list, so callers do not get a partly read one.
    return succeeded() ? texts : fallback;
}

std::vector<int32_t> HostStaticCall::invoke(const HostCallArguments& arguments,
                                            const std::vector<int32_t>& fallback) {
    auto result = static_cast<jintArray>(
        _ref.env->CallStaticObjectMethodA(_ref.classRef, _ref.methodId, arguments.values()));
    if (!succeeded() || !result) {
        return fallback;
    }
    std::vector<int32_t> numbers(static_cast<size_t>(_ref.env->GetArrayLength(result)));
    // An empty vector may have a null data pointer, and there is nothing to copy.
    if (!numbers.empty()) {
        // Copies straight into the vector, so no array elements have to be released afterwards.
        _ref.env->GetIntArrayRegion(result, 0, static_cast<jsize>(numbers.size()), numbers.data());
    }
    _ref.env->DeleteLocalRef(result);
    return succeeded() ? numbers : fallback;
}
