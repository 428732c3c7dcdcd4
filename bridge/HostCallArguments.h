#pragma once

// The arguments of one static call, turned into JNI values in signature order. C strings become new VM
// strings (standard UTF-8 made safe for the VM), and every local reference made here is deleted when the
// arguments go out of scope, so a long run of calls never fills the thread's local reference table. The JNI
// type letters of the arguments are collected as well: a call whose arguments do not match its method's
// signature is refused, since the VM would read garbage otherwise.

#include <jni.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class HostCallArguments {
public:
    explicit HostCallArguments(JNIEnv* env) : _env(env) {}
    HostCallArguments(const HostCallArguments&) = delete;
    HostCallArguments& operator=(const HostCallArguments&) = delete;
    ~HostCallArguments();

    template <typename T>
    void add(const T& value) {
        using Plain = std::decay_t<T>;
        if constexpr (std::is_same_v<Plain, bool>) {
            addBoolean(value);
        } else if constexpr (std::is_enum_v<Plain>) {
            addInt(static_cast<int32_t>(value));
        } else if constexpr (std::is_integral_v<Plain> && sizeof(Plain) <= sizeof(int32_t)) {
            addInt(static_cast<int32_t>(value));
        } else if constexpr (std::is_integral_v<Plain> && sizeof(Plain) == sizeof(int64_t)) {
            addLong(static_cast<int64_t>(value));
        } else if constexpr (std::is_same_v<Plain, float>) {
            addFloat(value);
        } else if constexpr (std::is_same_v<Plain, double>) {
            addDouble(value);
        } else if constexpr (std::is_same_v<Plain, std::string>) {
            addString(value);
        } else if constexpr (std::is_same_v<Plain, const char*> || std::is_same_v<Plain, char*>) {
            addCString(value);
        } else if constexpr (std::is_same_v<Plain, std::nullptr_t>) {
            addCString(nullptr);
        } else {
            static_assert(sizeof(Plain) == 0, "a host call takes booleans, numbers and strings only");
        }
    }

    // True when a string could not be made (the VM is out of memory and has an error pending).
    bool failed() const { return _failed; }
    const jvalue* values() const { return _values.data(); }
    // The JNI signature a method taking these arguments and returning returnType has, e.g.
    // "(Ljava/lang/String;I)Z".
    std::string signatureReturning(const char* returnType) const;

private:
    void addBoolean(bool value);
    void addInt(int32_t value);
    void addLong(int64_t value);
    void addFloat(float value);
    void addDouble(double value);
    void addString(const std::string& value);
    void addCString(const char* value);
    void addObject(jobject value);

    JNIEnv* _env;
    std::vector<jvalue> _values;
    std::vector<jobject> _localRefs;
    std::string _parameterTypes;
    bool _failed = false;
};
