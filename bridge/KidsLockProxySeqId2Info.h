#pragma once

// Who is waiting for the outcome of one open parental gate, and why it was opened.

#include <string>

class KidsLockProxyHandler;

struct KidsLockProxySeqId2Info {
    KidsLockProxyHandler* handler = nullptr;
    std::string reason;
};
