#include "bridge/HostCallArguments.h"

#include "engine/jni/JavaStrings.h"

namespace {

constexpr const char* kStringType = "Ljava/lang/String;";

}  // namespace

HostCallArguments::~HostCallArguments() {
    for (jobject ref : _localRefs) {
        _env->DeleteLocalRef(ref);
    }
}

std::string HostCallArguments::signatureReturning(const char* returnType) const {
    return "(" + _parameterTypes + ")" + returnType;
}

void HostCallArguments::addBoolean(bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    _values.push_back(v);
    _parameterTypes += 'Z';
}

void HostCallArguments::addInt(int32_t value) {
    jvalue v;
    v.i = value;
    _values.push_back(v);
    _parameterTypes += 'I';
}

void HostCallArguments::addLong(int64_t value) {
    jvalue v;
    v.j = value;
    _values.push_back(v);
    _parameterTypes += 'J';
}

void HostCallArguments::addFloat(float value) {
    jvalue v;
    v.f = value;
    _values.push_back(v);
    _parameterTypes += 'F';
}

void HostCallArguments::addDouble(double value) {
    jvalue v;
    v.d = value;
    _values.push_back(v);
    _parameterTypes += 'D';
}

void HostCallArguments::addString(const std::string& value) {
    jstring string = glanport::JavaStrings::newString(_env, std::string_view(value));
    _failed = _failed || !string;
    addObject(string);
}

void HostCallArguments::addCString(const char* value) {
    jstring string = glanport::JavaStrings::newString(_env, value);
    _failed = _failed || (value && !string);
    addObject(string);
}

void HostCallArguments::addObject(jobject value) {
    jvalue v;
    v.l = value;
    _values.push_back(v);
    if (value) {
        _localRefs.push_back(value);
    }
    _parameterTypes += kStringType;
}
