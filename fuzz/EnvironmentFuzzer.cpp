// Feeds arbitrary bytes as the host's environment JSON to the application object, as nativeInit hands it
// over. Reading it never throws out or crashes, and the edition queries stay consistent: at most one store.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/app/AppController.h"
#include "engine/base/AutoreleasePool.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::silenceLogs();
    // One application object for the run, as on a device; each input is one more environment it is given.
    static AppController* const app = new AppController();
    app->setEnvJson(std::string(reinterpret_cast<const char*>(data), size));
    const int stores = int(app->isForGoogle()) + int(app->isForAppstore()) + int(app->isForAmazon()) +
                       int(app->isForBrennik());
    FUZZ_CHECK(stores <= 1);
    static_cast<void>(app->isForFlindle());
    static_cast<void>(app->isForMembership());
    glanport::AutoreleasePool::getInstance()->clear();
    return 0;
}
