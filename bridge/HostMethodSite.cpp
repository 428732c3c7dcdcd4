#include "bridge/HostMethodSite.h"

jmethodID HostMethodSite::lookUp(JNIEnv* env, jclass* owner, uint64_t generation, const Found* published) {
    const jmethodID id =
        glanport::JavaVMAccess::findStaticMethodId(env, _classPath, _method, _signature, owner);
    if (!id) {
        return nullptr;
    }
    const Found* fresh = new Found{generation, *owner, id, published};
    if (!_found.compare_exchange_strong(published, fresh, std::memory_order_acq_rel)) {
        // Another thread published first; this record was never seen by anyone.
        delete fresh;
    }
    return id;
}
