/*
 * Calls static methods of the Java host classes through JNI on behalf of the launcher. bind() has
 * to succeed first, as it fills in the class references and method ids that the other methods use.
 * Each of those converts its arguments, makes the call and passes the outcome through check(),
 * which logs a Java exception and turns it into a plain result. Local references are deleted by
 * hand, because the VM frees them by itself only when native code returns to Java.
 */
#include "desktop/JavaHost.h"

#include "base/Log.h"
#include "desktop/JvmHost.h"

namespace {

constexpr const char* kTag = "Launcher";

}  // namespace

JavaHost::~JavaHost() {
    JNIEnv* env = _jvm.env();
    // A bind() that stopped early leaves some of these null. The VM still has to be running here.
    for (jclass global : {_launcher, _renderer, _string}) {
        if (global) {
            env->DeleteGlobalRef(global);
        }
    }
}

// A failed lookup leaves a Java exception pending, which is taken at once so that the next lookup
// can run. The missing method is appended to the error instead of ending the search, so one
// message names them all, such as "onPause()V, onResume()V".
jmethodID JavaHost::method(jclass owner, const char* name, const char* signature, std::string& error) {
    jmethodID id = _jvm.env()->GetStaticMethodID(owner, name, signature);
    if (!id) {
        std::string thrown;
        _jvm.takeException(thrown);
        error += std::string(error.empty() ? "" : ", ") + name + signature;
    }
    return id;
}

bool JavaHost::bind(std::string& error) {
    JNIEnv* env = _jvm.env();
    const auto globalClass = [&](const char* path) -> jclass {
        jclass local = env->FindClass(path);
        if (!local) {
            std::string thrown;
            _jvm.takeException(thrown);
            error = std::string("the host classes lack ") + path;
            return nullptr;
        }
        // The local reference would not outlast the native frame. The global one stays valid
        // across calls and keeps the class loaded, which the method ids depend on.
        auto global = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        return global;
    };
    // The chain stops at the first class not found, with the error already set by the lambda.
    // References made before that are released by the destructor.
    if (!(_launcher = globalClass("wimblet/Launcher")) ||
        !(_renderer = globalClass("wimblet/GlanportRenderer")) ||
        !(_string = globalClass("java/lang/String"))) {
        return false;
    }
    std::string missing;
    _installServices =
        method(_launcher, "installServices",
               "(Ljava/lang/String;IZZLjava/lang/String;Ljava/lang/String;)Ljava/lang/String;", missing);
    _onFrame = method(_launcher, "onFrame", "(D)Z", missing);
    _shutdown = method(_launcher, "shutdown", "()V", missing);
    _calls = method(_launcher, "calls", "()[Ljava/lang/String;", missing);
    _dataDirectory = method(_launcher, "dataDirectory", "()Ljava/lang/String;", missing);
    _answer = method(_launcher, "answer", "(Ljava/lang/String;[Ljava/lang/String;)Z", missing);
    _onSurfaceCreated = method(_renderer, "onSurfaceCreated", "(IILjava/lang/String;)V", missing);
    _onDrawFrame = method(_renderer, "onDrawFrame", "()V", missing);
    _onTouchBegin = method(_renderer, "onTouchBegin", "(IFF)V", missing);
    _onTouchesMove = method(_renderer, "onTouchesMove", "([I[F[F)V", missing);
    _onTouchEnd = method(_renderer, "onTouchEnd", "(IFF)V", missing);
    _onTouchesCancel = method(_renderer, "onTouchesCancel", "([I[F[F)V", missing);
    _onKeyDown = method(_renderer, "onKeyDown", "(I)Z", missing);
    _onPause = method(_renderer, "onPause", "()V", missing);
    _onResume = method(_renderer, "onResume", "()V", missing);
    // One test covers all the lookups above, since each failure adds text to missing.
    if (!missing.empty()) {
        error = "the host classes lack " + missing;
        return false;
    }
    return true;
}

// True when nothing was thrown. It has to follow every call into Java, because most JNI functions
// may not be used while an exception is pending.
bool JavaHost::check(const char* what) {
    std::string thrown;
    if (!_jvm.takeException(thrown)) {
        return true;
    }
    glanport::log(glanport::LogPriority::Error, kTag, "%s failed: %s", what, thrown.c_str());
    return false;
}

// Returns a local reference, which the caller has to delete.
jstring JavaHost::text(const std::string& value) {
    return _jvm.env()->NewStringUTF(value.c_str());
}

// Copies the characters before giving the VM's buffer back. Both a null reference and a failed
// read give an empty string. The reference itself stays with the caller.
std::string JavaHost::utf8(jstring value) {
    if (!value) {
        return {};
    }
    JNIEnv* env = _jvm.env();
    const char* chars = env->GetStringUTFChars(value, nullptr);
    std::string result = chars ? chars : "";
    if (chars) {
        env->ReleaseStringUTFChars(value, chars);
    }
    return result;
}

jobjectArray JavaHost::textArray(const std::vector<std::string>& texts) {
    JNIEnv* env = _jvm.env();
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), _string, nullptr);
    // The loop is skipped when the array could not be created, and null is returned.
    for (size_t i = 0; array && i < texts.size(); ++i) {
        jstring item = text(texts[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), item);
        // The array holds its own reference to the item, so the local one can go at once;
        // otherwise a long list would pile up one local reference per element.
        env->DeleteLocalRef(item);
    }
    return array;
}

bool JavaHost::installServices(const HostSetup& setup) {
    JNIEnv* env = _jvm.env();
    jstring choice = text(setup.services);
    jstring dataDir = text(setup.dataDir);
    jstring contentDir = text(setup.contentDir);
    auto installed = static_cast<jstring>(
        env->CallStaticObjectMethod(_launcher, _installServices, choice, static_cast<jint>(setup.device.dpi),
                                    static_cast<jboolean>(setup.device.tablet),
                                    static_cast<jboolean>(setup.headless), dataDir, contentDir));
    // DeleteLocalRef is among the few JNI functions allowed while an exception is pending, so
    // cleaning up before check() is fine here and in the methods below.
    for (jstring local : {choice, dataDir, contentDir}) {
        env->DeleteLocalRef(local);
    }
    // A null result counts as a failure just like an exception. The returned text itself is not
    // read, only its presence.
    if (!check("installing the host services") || !installed) {
        return false;
    }
    env->DeleteLocalRef(installed);
    return true;
}

bool JavaHost::onFrame(double dt) {
    // After an exception this value means nothing, and check() overrides it: a throwing step
    // returns true, and only a step that completes and answers false ends the run.
    const bool goOn =
        _jvm.env()->CallStaticBooleanMethod(_launcher, _onFrame, static_cast<jdouble>(dt)) != JNI_FALSE;
    // A failing frame step is logged and the run goes on: the services' time is not worth the app's run.
    return !check("the services' frame step") || goOn;
}

void JavaHost::shutdown() {
    _jvm.env()->CallStaticVoidMethod(_launcher, _shutdown);
    check("shutting the services down");
}

std::string JavaHost::dataDirectory() {
    auto directory = static_cast<jstring>(_jvm.env()->CallStaticObjectMethod(_launcher, _dataDirectory));
    // An exception and a null answer both come back as an empty path; only the exception is
    // logged.
    if (!check("asking for the data directory") || !directory) {
        return "";
    }
    std::string path = utf8(directory);
    _jvm.env()->DeleteLocalRef(directory);
    return path;
}

std::optional<std::vector<std::string>> JavaHost::calls() {
    JNIEnv* env = _jvm.env();
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(_launcher, _calls));
    // A null array gives nullopt, while an empty array gives an empty list, so callers can tell
    // "not recorded" from "no calls yet".
    if (!check("reading the host-call log") || !array) {
        return std::nullopt;
    }
    std::vector<std::string> lines;
    const jsize count = env->GetArrayLength(array);
    for (jsize i = 0; i < count; ++i) {
        auto line = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        lines.push_back(utf8(line));
        // Dropping each line inside the loop keeps the number of local references constant however
        // long the log is.
        env->DeleteLocalRef(line);
    }
    env->DeleteLocalRef(array);
    return lines;
}

bool JavaHost::answer(const std::string& kind, const std::vector<std::string>& values) {
    JNIEnv* env = _jvm.env();
    jstring kindText = text(kind);
    jobjectArray valueArray = textArray(values);
    const bool taken = env->CallStaticBooleanMethod(_launcher, _answer, kindText, valueArray) != JNI_FALSE;
    env->DeleteLocalRef(valueArray);
    env->DeleteLocalRef(kindText);
    // check() stands first so that it runs in every case. With the operands swapped, a false
    // answer would skip it and leave an exception pending for the next call.
    return check("a scripted answer") && taken;
}

// True means that the Java method returned without throwing; it has no result of its own.
bool JavaHost::onSurfaceCreated(int width, int height, const std::string& environmentJson) {
    JNIEnv* env = _jvm.env();
    jstring json = text(environmentJson);
    env->CallStaticVoidMethod(_renderer, _onSurfaceCreated, static_cast<jint>(width),
                              static_cast<jint>(height), json);
    env->DeleteLocalRef(json);
    return check("onSurfaceCreated");
}

bool JavaHost::onDrawFrame() {
    _jvm.env()->CallStaticVoidMethod(_renderer, _onDrawFrame);
    return check("onDrawFrame");
}

void JavaHost::onTouchBegin(int id, float x, float y) {
    // The floats are widened to double by the variadic call, which is the form JNI expects for an
    // F parameter, so they need no cast.
    _jvm.env()->CallStaticVoidMethod(_renderer, _onTouchBegin, static_cast<jint>(id), x, y);
    check("onTouchBegin");
}

void JavaHost::onTouchEnd(int id, float x, float y) {
    _jvm.env()->CallStaticVoidMethod(_renderer, _onTouchEnd, static_cast<jint>(id), x, y);
    check("onTouchEnd");
}

// Copies the touches into three Java arrays, lends them to the given call and deletes them
// afterwards. The count comes from ids alone, so xs and ys must hold at least as many elements:
// for ids {0, 2}, two values are read from each.
template <typename Call>
void JavaHost::withTouchArrays(const std::vector<int>& ids, const std::vector<float>& xs,
                               const std::vector<float>& ys, Call call) {
    JNIEnv* env = _jvm.env();
    const auto count = static_cast<jsize>(ids.size());
    jintArray idArray = env->NewIntArray(count);
    jfloatArray xArray = env->NewFloatArray(count);
    jfloatArray yArray = env->NewFloatArray(count);
    // When an array cannot be allocated the call is skipped, and the pending exception is reported
    // by the caller's check().
    if (idArray && xArray && yArray) {
        // The ids are copied into jint elements, the type SetIntArrayRegion takes; jfloat is
        // float, so the positions go over directly.
        std::vector<jint> idValues(ids.begin(), ids.end());
        env->SetIntArrayRegion(idArray, 0, count, idValues.data());
        env->SetFloatArrayRegion(xArray, 0, count, xs.data());
        env->SetFloatArrayRegion(yArray, 0, count, ys.data());
        call(idArray, xArray, yArray);
    }
    for (jobject array :
         {static_cast<jobject>(idArray), static_cast<jobject>(xArray), static_cast<jobject>(yArray)}) {
        if (array) {
            env->DeleteLocalRef(array);
        }
    }
}

void JavaHost::onTouchesMove(const std::vector<int>& ids, const std::vector<float>& xs,
                             const std::vector<float>& ys) {
    withTouchArrays(ids, xs, ys, [&](jintArray i, jfloatArray x, jfloatArray y) {
        _jvm.env()->CallStaticVoidMethod(_renderer, _onTouchesMove, i, x, y);
    });
    // Placed after the helper returns, this covers both filling the arrays and the Java call.
    check("onTouchesMove");
}

void JavaHost::onTouchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                               const std::vector<float>& ys) {
    withTouchArrays(ids, xs, ys, [&](jintArray i, jfloatArray x, jfloatArray y) {
        _jvm.env()->CallStaticVoidMethod(_renderer, _onTouchesCancel, i, x, y);
    });
    check("onTouchesCancel");
}

bool JavaHost::onKeyDown(int keyCode) {
    const bool used =
        _jvm.env()->CallStaticBooleanMethod(_renderer, _onKeyDown, static_cast<jint>(keyCode)) != JNI_FALSE;
    // As in answer(), check() goes first so that the exception is cleared whatever the result. A
    // handler that throws counts as not having used the key.
    return check("onKeyDown") && used;
}

// An exception from Java is logged here and not passed on, so the caller cannot tell that pausing
// failed; onResume() behaves the same.
void JavaHost::onPause() {
    _jvm.env()->CallStaticVoidMethod(_renderer, _onPause);
    check("onPause");
}

void JavaHost::onResume() {
    _jvm.env()->CallStaticVoidMethod(_renderer, _onResume);
    check("onResume");
}
