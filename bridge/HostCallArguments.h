#pragma once

// The arguments of one static call, turned into JNI values in signature order. C strings become new VM
// strings (standard UTF-8 made safe for the VM), lists of strings new String arrays, and every local
// reference made here is deleted when the arguments go out of scope, so a long run of calls never fills the
// thread's local reference table. The JNI type letters of the arguments are collected as well: a call whose
// arguments do not match its method's signature is refused, since the VM would read garbage otherwise. Host
// calls are made every frame, so the arguments live in the object itself and the check builds no string: a
// call allocates nothing here.

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class HostCallArguments {
public:
    // More than any host method takes.
    static constexpr size_t kMaxArguments = 8;

    explicit HostCallArguments(JNIEnv* env) : _env(env) {}
    HostCallArguments(const HostCallArguments&) = delete;
    HostCallArguments& operator=(const HostCallArguments&) = delete;
    ~HostCallArguments() {
        for (size_t i = 0; i < _localRefCount; ++i) {
            _env->DeleteLocalRef(_localRefs[i]);
        }
    }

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
        } else if constexpr (std::is_same_v<Plain, std::vector<std::string>>) {
            addStrings(value);
        } else {
            static_assert(sizeof(Plain) == 0,
                          "a host call takes booleans, numbers, strings and lists of strings only");
        }
    }

    // True when a string could not be made (the VM is out of memory and has an error pending).
    bool failed() const { return _failed; }
    const jvalue* values() const { return _values; }
    // Whether a method of this signature takes these arguments and returns returnType.
    bool match(const char* signature, const char* returnType) const;
    // The JNI signature a method taking these arguments and returning returnType has, e.g.
    // "(Ljava/lang/String;I)Z".
    std::string signatureReturning(const char* returnType) const;

private:
    // The numbers are made inline: a call with only numbers would otherwise spend more on calling these than
    // on what they do.
    void addBoolean(bool value) { push(valueOf(&jvalue::z, value ? JNI_TRUE : JNI_FALSE), "Z"); }
    void addInt(int32_t value) { push(valueOf(&jvalue::i, value), "I"); }
    void addLong(int64_t value) { push(valueOf(&jvalue::j, value), "J"); }
    void addFloat(float value) { push(valueOf(&jvalue::f, value), "F"); }
    void addDouble(double value) { push(valueOf(&jvalue::d, value), "D"); }
    // A jvalue with just the one member the argument's JNI type reads.
    template <typename Member, typename Value>
    static jvalue valueOf(Member jvalue::*member, Value value) {
        jvalue v;
        v.*member = value;
        return v;
    }
    void addString(const std::string& value);
    void addCString(const char* value);
    // A String[]; each element's local reference is dropped as soon as the array holds it.
    void addStrings(const std::vector<std::string>& values);
    void addObject(jobject value, const char* type);
    void push(jvalue value, const char* type) {
        if (_count == kMaxArguments) {
            _overflow = true;
            return;
        }
        _values[_count] = value;
        _types[_count] = type;
        ++_count;
    }

    JNIEnv* _env;
    // Only the first _count values and types and the first _localRefCount references are ever read, so the
    // arrays are left unset: clearing them costs a call with only numbers more than making its arguments.
    jvalue _values[kMaxArguments];
    // The JNI type of each argument, e.g. "I" or "Ljava/lang/String;".
    const char* _types[kMaxArguments];
    size_t _count = 0;
    // Set by an argument beyond kMaxArguments; no signature matches then.
    bool _overflow = false;
    jobject _localRefs[kMaxArguments];
    size_t _localRefCount = 0;
    bool _failed = false;
};
