#pragma once

// The one way the bridge calls a static method of a host class. Every proxy uses it with its own log tag (the
// host class's simple name), so all of them find, call, convert, clean up and log alike:
//
//     static HostMethodSite site("wimblet/KivGameProperty", "getInt", "(Ljava/lang/String;I)I");
//     return HostStaticCall("KivGameProperty", site).callOr(-1, key, defaultValue);
//
// A call that cannot be made, or whose host method throws, logs why and returns the given fallback (the typed
// shortcuts use false, 0, 0.0 and ""). Arguments are bools, 32-bit and 64-bit integers, floats, doubles, C
// strings and std::strings, in signature order; their types are checked against the signature before the
// call. Lookups are cached for the process and every local reference is deleted, so calls cost no lookup
// after the first and any number of them can run in a row on one thread. A thread unknown to the VM is
// attached first. Through a site (see HostMethodSite) a call after the first also skips the cache's hashing
// and the argument check; through the engine's lookup, the arguments are checked on every call.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge/HostCallArguments.h"
#include "bridge/HostMethodRef.h"
#include "bridge/HostMethodSite.h"

class HostStaticCall {
public:
    explicit HostStaticCall(const char* tag) : _tag(tag) {}
    // Looks the method up at once (see begin).
    HostStaticCall(const char* tag, HostMethodSite& site);

    // Finds the calling thread's environment, the host class and the static method through what the site has
    // already found (the site must outlive this call); on failure logs the reason under the tag at debug
    // priority and returns false, and every later call returns its fallback.
    bool begin(HostMethodSite& site);
    // The same through the engine's own lookup, which logs in the engine's words (for the proxies that use
    // it).
    bool beginWithEngineLookup(const char* classPath, const char* method, const char* signature);
    bool ready() const { return _ref.methodId != nullptr; }
    // The VM and the host class were found, the method was not: a host of another version.
    bool methodMissing() const { return _methodMissing; }

    // True when the host method ran and returned normally, for callers that must undo what they prepared for
    // a call the host never received.
    template <typename... Args>
    bool callVoid(const Args&... args) {
        HostCallArguments arguments(_ref.env);
        return prepare<void>(arguments, "V", args...) && invokeVoid(arguments);
    }

    // R is one of bool, int32_t, int64_t, float, double, std::string, std::vector<std::string> (a
    // String[]) or std::vector<int32_t> (an int[]).
    template <typename R, typename... Args>
    R callOr(R fallback, const Args&... args) {
        HostCallArguments arguments(_ref.env);
        if (!prepare<R>(arguments, returnTypeOf(fallback), args...)) {
            return fallback;
        }
        return invoke(arguments, fallback);
    }
    template <typename... Args>
    std::string callOr(const char* fallback, const Args&... args) {
        return callOr(std::string(fallback ? fallback : ""), args...);
    }

    template <typename... Args>
    bool callBool(const Args&... args) {
        return callOr(false, args...);
    }
    template <typename... Args>
    int32_t callInt(const Args&... args) {
        return callOr(int32_t{0}, args...);
    }
    template <typename... Args>
    int64_t callLong(const Args&... args) {
        return callOr(int64_t{0}, args...);
    }
    template <typename... Args>
    float callFloat(const Args&... args) {
        return callOr(0.0f, args...);
    }
    template <typename... Args>
    double callDouble(const Args&... args) {
        return callOr(0.0, args...);
    }
    template <typename... Args>
    std::string callString(const Args&... args) {
        return callOr(std::string(), args...);
    }
    template <typename... Args>
    std::vector<std::string> callStringArray(const Args&... args) {
        return callOr(std::vector<std::string>(), args...);
    }

private:
    // Whether arguments match a signature depends on their types alone, so a site remembers the types it
    // found to match by the address of this variable, one per list of types: two lists never share it.
    // Writable, so that no linker folds two of them into one.
    template <typename Result, typename... Args>
    struct Shape {
        static inline char id = 0;
    };

    template <typename Result, typename... Args>
    bool prepare(HostCallArguments& arguments, const char* returnType, const Args&... args) {
        static_assert(sizeof...(Args) <= HostCallArguments::kMaxArguments,
                      "too many arguments for a host call");
        if (!ready()) {
            return false;
        }
        (arguments.add(args), ...);
        const void* shape = &Shape<Result, std::decay_t<Args>...>::id;
        if (_site && _site->checked(shape) && !arguments.failed()) {
            return true;
        }
        return checkArguments(arguments, returnType, shape);
    }

    static const char* returnTypeOf(bool) { return "Z"; }
    static const char* returnTypeOf(int32_t) { return "I"; }
    static const char* returnTypeOf(int64_t) { return "J"; }
    static const char* returnTypeOf(float) { return "F"; }
    static const char* returnTypeOf(double) { return "D"; }
    static const char* returnTypeOf(const std::string&) { return "Ljava/lang/String;"; }
    static const char* returnTypeOf(const std::vector<std::string>&) { return "[Ljava/lang/String;"; }
    static const char* returnTypeOf(const std::vector<int32_t>&) { return "[I"; }

    bool checkArguments(const HostCallArguments& arguments, const char* returnType, const void* shape) const;
    // After the call: logs and clears a pending exception; true when the result may be used.
    bool succeeded() const;

    bool invokeVoid(const HostCallArguments& arguments);
    bool invoke(const HostCallArguments& arguments, bool fallback);
    int32_t invoke(const HostCallArguments& arguments, int32_t fallback);
    int64_t invoke(const HostCallArguments& arguments, int64_t fallback);
    float invoke(const HostCallArguments& arguments, float fallback);
    double invoke(const HostCallArguments& arguments, double fallback);
    std::string invoke(const HostCallArguments& arguments, const std::string& fallback);
    std::vector<std::string> invoke(const HostCallArguments& arguments,
                                    const std::vector<std::string>& fallback);
    std::vector<int32_t> invoke(const HostCallArguments& arguments, const std::vector<int32_t>& fallback);

    const char* _tag;
    bool _methodMissing = false;
    const char* _method = "";
    const char* _signature = "";
    // Null when the method was given by name.
    HostMethodSite* _site = nullptr;
    HostMethodRef _ref;
};
