#pragma once

#include <memory>
#include <string>
#include <thread>

#include "desktop/JvmHost.h"

// Starts the Java VM on a thread of its own, so the caller can open its surface meanwhile (each takes about
// as long as the other); take() waits for the VM and makes the calling thread the VM's engine thread.
class JvmStarter {
public:
    explicit JvmStarter(JvmOptions options);
    // Waits for the start; a VM that was never taken is destroyed.
    ~JvmStarter();
    JvmStarter(const JvmStarter&) = delete;
    JvmStarter& operator=(const JvmStarter&) = delete;

    // The started VM, attached to the calling thread; null (with the reason) when it did not start. Once
    // only.
    std::unique_ptr<JvmHost> take(std::string& error);

private:
    void waitForTheStart();

    std::unique_ptr<JvmHost> _jvm;
    std::string _error;
    std::thread _thread;
};
