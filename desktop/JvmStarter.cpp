/*
 * Creates the Java VM on a background thread and hands it over through take(). That thread writes
 * _jvm and _error without a lock, so both may be read only after waitForTheStart() has joined it.
 */
#include "desktop/JvmStarter.h"

#include <utility>

JvmStarter::JvmStarter(JvmOptions options)
    : _thread([this, options = std::move(options)] {
          _jvm = JvmHost::start(options, _error);
          // A thread that ends attached would be waited for by DestroyJavaVM for ever.
          if (_jvm && !_jvm->detachThisThread()) {
              _error = "the Java VM's starting thread cannot leave it";
              _jvm->keepVmAlive();
              _jvm.reset();
          }
      }) {}

JvmStarter::~JvmStarter() {
    waitForTheStart();
}

void JvmStarter::waitForTheStart() {
    if (_thread.joinable()) {
        _thread.join();
    }
}

std::unique_ptr<JvmHost> JvmStarter::take(std::string& error) {
    waitForTheStart();
    // No VM and no error text means that an earlier take() moved it out.
    if (!_jvm) {
        error = _error.empty() ? "the Java VM was already taken" : _error;
        return nullptr;
    }
    if (!_jvm->attachThisThread(error)) {
        return nullptr;
    }
    return std::move(_jvm);
}
