#include "entry/AppStartup.h"

#include <string>

#include "Classes/app/AppController.h"
#include "Classes/menu/Intro.h"
#include "engine/scene/Scene.h"
#include "entry/ApplicationFactory.h"
#include "entry/DirectorHooks.h"
#include "entry/EngineEventHooks.h"
#include "entry/RendererContextHooks.h"

namespace {

// The scene the app opens on.
glanport::Scene* createFirstScene() {
    return Intro::create();
}

// The renderer's first nativeInit: the application object lives until the process ends, as the host's
// activity does, and launches right before the renderer starts the main loop.
void createApplication(const std::string& environmentJson) {
    auto* app = new AppController();
    app->setFirstSceneFactory(&createFirstScene);
    app->setEnvJson(environmentJson);
    app->applicationDidFinishLaunching();
}

// Pausing and resuming go to the application object once it exists; before that there is nothing to pause.
void pauseApplication() {
    if (AppController* app = AppController::sharedApplication()) {
        app->applicationDidEnterBackground();
    }
}

void resumeApplication() {
    if (AppController* app = AppController::sharedApplication()) {
        app->applicationWillEnterForeground();
    }
}

}  // namespace

void AppStartup::install() {
    ApplicationFactory& factory = ApplicationFactory::it();
    EngineEventHooks& events = EngineEventHooks::it();
    // The engine first: GL view, frame loop, touches and keys go to the director.
    DirectorHooks::install(factory.firstInit(), events);
    installRendererContextHooks(factory);
    // Then the app on top: it is created on the first surface and adds its background and foreground steps
    // to the engine's. The engine's resume restarts the frame clock; without it the first frame after a long
    // time away would carry all of it as its time step, and every running animation would jump to its end.
    factory.setCreator(&createApplication);
    events.pause = [enginePause = events.pause] {
        enginePause();
        pauseApplication();
    };
    events.resume = [engineResume = events.resume] {
        engineResume();
        resumeApplication();
    };
}
