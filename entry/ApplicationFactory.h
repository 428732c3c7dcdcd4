#pragma once

// How the renderer's first nativeInit starts the app, and how later ones restore a lost GL context. The
// natives (GlanportRenderer) run these slots and know nothing of the app or the engine; the start-up
// (AppStartup) fills them when the library is loaded: the creator constructs the application object and hands
// it the environment JSON. A slot left empty is skipped.

#include <functional>
#include <string>

class ApplicationFactory {
public:
    using Creator = std::function<void(const std::string& environmentJson)>;

    struct FirstInitHooks {
        // True once the director has a GL view; without it the first call of nativeInit counts as the first.
        std::function<bool()> hasGLView;
        // Gives the GL view its frame size in pixels; runs before the application is created.
        std::function<void(float width, float height)> setFrameSize;
        // Starts the engine's main loop, which runs the application's launch step.
        std::function<void()> startMainLoop;
    };

    struct ContextLostHooks {
        // Invalidates the GL state cache and reloads shaders, primitive-drawing state and textures.
        std::function<void()> reloadGLResources;
        std::function<void(const char* name)> postNotification;
        std::function<void()> restoreGLDefaults;
    };

    static ApplicationFactory& it();

    void setCreator(Creator creator) { _creator = std::move(creator); }
    const Creator& creator() const { return _creator; }

    FirstInitHooks& firstInit() { return _firstInit; }
    ContextLostHooks& contextLost() { return _contextLost; }

private:
    ApplicationFactory() = default;

    Creator _creator;
    FirstInitHooks _firstInit;
    ContextLostHooks _contextLost;
};
