#include "entry/AppStartup.h"

#include <string>

#include "Classes/app/AppController.h"
#include "Classes/menu/Intro.h"
#include "base/Log.h"
#include "engine/base/RetainPtr.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "entry/ApplicationFactory.h"
#include "entry/DirectorHooks.h"
#include "entry/EngineEventHooks.h"
#include "entry/HostGLContext.h"
#include "entry/RendererContextHooks.h"

namespace {

// The scene the app opens on: the intro, which also starts the data patcher that brings the catalogue.
glanport::Scene* createFirstScene() {
    return Intro::create();
}

// The renderer draws into the host's context for the rest of the process. Without a current context (the
// library started with no surface) the app runs and draws nothing.
void attachRenderer() {
    static glanport::RetainPtr<glanport::Renderer> renderer;
    if (glanport::Director::getInstance()->getRenderer() != nullptr) {
        return;
    }
    HostGLContext* context = HostGLContext::it();
    if (!context->isValid()) {
        glanport::log(glanport::LogPriority::Warn, "AppStartup",
                      "no GL context is current; nothing will be drawn");
        return;
    }
    context->captureScreenFramebuffer();
    renderer = glanport::RetainPtr<glanport::Renderer>(glanport::Renderer::create(context));
    if (renderer.get() != nullptr) {
        renderer.get()->attachToDirector();
    }
}

// The renderer's first nativeInit: the application object lives until the process ends, as the host's
// activity does, and launches right before the renderer starts the main loop.
void createApplication(const std::string& environmentJson) {
    attachRenderer();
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
    // A new context may come with a new screen framebuffer (an off-screen surface has one of its own).
    factory.contextLost().reloadGLResources = [reload = factory.contextLost().reloadGLResources] {
        HostGLContext::it()->captureScreenFramebuffer();
        reload();
    };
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
