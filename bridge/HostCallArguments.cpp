/*
 * Turns C++ strings and string lists into Java objects for one call and compares the collected
 * argument types with a method signature. Each add function pushes a value with its JNI type, even
 * when making the object failed, so the types stay in step with the signature and failed() alone
 * reports the loss.
 */
#include "bridge/HostCallArguments.h"

#include <string_view>

#include "engine/jni/JavaStrings.h"

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";
constexpr const char* kStringArrayType = "[Ljava/lang/String;";

// Takes prefix off the front of text when text starts with it.
bool consume(std::string_view& text, std::string_view prefix) {
    // substr shortens the count to what is left, so a prefix longer than the rest just compares
    // unequal.
    if (text.substr(0, prefix.size()) != prefix) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

}  // namespace

// Eats the signature from the left without building a string. For a string and an int against
// "(Ljava/lang/String;I)Z", the rest shrinks to "I)Z", then ")Z", then "Z", which must equal
// returnType exactly. A missing or extra parameter fails at ")".
bool HostCallArguments::match(const char* signature, const char* returnType) const {
    if (_overflow || !signature || !returnType) {
        return false;
    }
    std::string_view rest(signature);
    if (!consume(rest, "(")) {
        return false;
    }
    for (size_t i = 0; i < _count; ++i) {
        if (!consume(rest, _types[i])) {
            return false;
        }
    }
    return consume(rest, ")") && rest == returnType;
}

std::string HostCallArguments::signatureReturning(const char* returnType) const {
    std::string signature = "(";
    for (size_t i = 0; i < _count; ++i) {
        signature += _types[i];
    }
    // The dots show in the log that there were more arguments than kMaxArguments.
    return signature + (_overflow ? "..." : "") + ")" + returnType;
}

void HostCallArguments::addString(const std::string& value) {
    jstring string = glanport::JavaStrings::newString(_env, std::string_view(value));
    _failed = _failed || !string;
    addObject(string, kStringType);
}

void HostCallArguments::addCString(const char* value) {
    jstring string = glanport::JavaStrings::newString(_env, value);
    // A null pointer is a legitimate Java null; only a text that could not be converted counts as
    // failure.
    _failed = _failed || (value && !string);
    addObject(string, kStringType);
}

void HostCallArguments::addStrings(const std::vector<std::string>& values) {
    jobjectArray array = nullptr;
    jclass stringClass = _env->FindClass("java/lang/String");
    if (stringClass) {
        array = _env->NewObjectArray(static_cast<jsize>(values.size()), stringClass, nullptr);
        _env->DeleteLocalRef(stringClass);
    }
    for (size_t i = 0; array && i < values.size(); ++i) {
        jstring element = glanport::JavaStrings::newString(_env, std::string_view(values[i]));
        // One element that cannot be made gives up the whole array, so the host never receives a
        // list with gaps.
        if (!element) {
            _env->DeleteLocalRef(array);
            array = nullptr;
            break;
        }
        _env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        _env->DeleteLocalRef(element);
    }
    _failed = _failed || !array;
    addObject(array, kStringArrayType);
}

void HostCallArguments::addObject(jobject value, const char* type) {
    // Kept for deletion even when it cannot be passed, so no reference outlives the call.
    if (value && _localRefCount < kMaxArguments) {
        _localRefs[_localRefCount++] = value;
    }
    jvalue v;
    v.l = value;
    push(v, type);
}
