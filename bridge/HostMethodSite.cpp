#include "bridge/HostMethodSite.h"

#include "engine/jni/JavaVMAccess.h"

using glanport::JavaVMAccess;

jmethodID HostMethodSite::resolve(JNIEnv* env, jclass* owner) {
    // Read before the lookup: should the cache forget everything meanwhile, what is found below is marked
    // with the older generation and looked up again on the next call, never the other way round.
    const uint64_t generation = JavaVMAccess::lookupGeneration();
    const Found* found = _found.load(std::memory_order_acquire);
    if (found && found->generation == generation) {
        *owner = found->owner;
        return found->id;
    }
    const jmethodID id = JavaVMAccess::findStaticMethodId(env, _classPath, _method, _signature, owner);
    if (!id) {
        return nullptr;
    }
    const Found* fresh = new Found{generation, *owner, id, found};
    if (!_found.compare_exchange_strong(found, fresh, std::memory_order_acq_rel)) {
        // Another thread published first; this record was never seen by anyone.
        delete fresh;
    }
    return id;
}
