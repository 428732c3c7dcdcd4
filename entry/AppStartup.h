#pragma once

// The one place where the library is put together: it connects the renderer's natives to the engine and the
// app, once, when the host loads the library. Nothing registers itself.
class AppStartup {
public:
    static void install();
};
