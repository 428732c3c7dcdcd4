#pragma once

// The host's parental gate, a check that an adult is present. Each gate gets a sequence id that the host
// hands back with the outcome, so the outcome reaches the screen that asked, with its reason. A screen that
// leaves calls removeCallbacks() so that a late outcome is dropped.

#include <string>

#include "bridge/KidsLockProxyHandler.h"
#include "bridge/KidsLockProxySeqId2Info.h"
#include "bridge/SequenceMap.h"

class KidsLockProxy {
public:
    static KidsLockProxy* sharedInstance();
    virtual ~KidsLockProxy() = default;

    void showKidsLock(std::string reason, KidsLockProxyHandler* handler);
    int registerHandler(KidsLockProxyHandler* handler, std::string reason);
    // {null, ""} when no gate is open under seq; take removes the entry.
    KidsLockProxySeqId2Info getSeqId2Info(int seq, bool take);
    void removeCallbacks(KidsLockProxyHandler* handler);

    // The host's outcome, on the engine thread. Each id is answered once; a repeated or unknown id does
    // nothing.
    void sendKidsLockResult(int seq, bool passed);

private:
    KidsLockProxy() = default;

    SequenceMap<KidsLockProxyHandler, std::string> _pending;
};

void STATICCALL_KidsLockProxy_showKidsLock(int seq);
