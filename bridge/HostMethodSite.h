#pragma once

// One place in the bridge that calls one host method, kept by its wrapper as a function-local static:
//
//     static HostMethodSite site(kClassPath, "showKidsLock", "(I)V");
//     HostStaticCall(kTag, site).callVoid(seq);
//
// The process-wide lookup cache hashes class, method and signature under a lock on every call, which costs
// more than a call with only numbers does itself. A site remembers what its first successful lookup found,
// so later calls read it with two atomic loads; a lookup that failed is not remembered and is tried (and
// logged by the caller) again next time. What a site found belongs to the lookup cache's generation it was
// found in: once the cache forgets everything (another VM), the site looks up again instead of handing out
// ids of a VM that is gone.
//
// A site also remembers the one argument list that was found to match its signature, so that check, whose
// outcome depends only on the argument types, is made once instead of on every call.
//
// Sites are meant to live as long as the process: the constructor is constexpr (a function-local static needs
// no guard then) and the destructor is trivial, so a call made while the process exits still finds its site.

#include <jni.h>

#include <atomic>
#include <cstdint>

#include "engine/jni/JavaVMAccess.h"

class HostMethodSite {
public:
    constexpr HostMethodSite(const char* classPath, const char* method, const char* signature)
        : _classPath(classPath), _method(method), _signature(signature) {}
    HostMethodSite(const HostMethodSite&) = delete;
    HostMethodSite& operator=(const HostMethodSite&) = delete;

    const char* classPath() const { return _classPath; }
    const char* method() const { return _method; }
    const char* signature() const { return _signature; }

    // Like JavaVMAccess::findStaticMethodId: owner receives the class whenever it was found, also when the
    // method was not. Inline up to the lookup, which a call after the first never gets to.
    jmethodID resolve(JNIEnv* env, jclass* owner) {
        // Read before the lookup: should the cache forget everything meanwhile, what is found is marked with
        // the older generation and looked up again on the next call, never the other way round.
        const uint64_t generation = glanport::JavaVMAccess::lookupGeneration();
        const Found* found = _found.load(std::memory_order_acquire);
        if (found && found->generation == generation) {
            *owner = found->owner;
            return found->id;
        }
        return lookUp(env, owner, generation, found);
    }

    // shape identifies one list of argument types (see HostStaticCall); true once that list was found to
    // match the signature.
    bool checked(const void* shape) const { return _checkedShape.load(std::memory_order_relaxed) == shape; }
    void markChecked(const void* shape) { _checkedShape.store(shape, std::memory_order_relaxed); }

private:
    // Never changed once published, so a reader that loaded the pointer sees a class and an id that belong
    // together, whichever thread published them. A record replaced after the cache forgot everything is kept
    // behind the new one rather than freed: another thread may still be reading it, and there is one per
    // lookup-cache generation at most.
    struct Found {
        uint64_t generation;
        jclass owner;
        jmethodID id;
        const Found* previous;
    };

    // published is what resolve() found here, null or of an older generation.
    jmethodID lookUp(JNIEnv* env, jclass* owner, uint64_t generation, const Found* published);

    const char* _classPath;
    const char* _method;
    const char* _signature;
    std::atomic<const Found*> _found{nullptr};
    std::atomic<const void*> _checkedShape{nullptr};
};
