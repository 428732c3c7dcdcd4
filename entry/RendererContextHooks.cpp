/*
 * Binds the three recovery slots to the engine, looking up the renderer and the notification
 * centre when a slot runs, not when it is installed.
 */
#include "entry/RendererContextHooks.h"

#include "engine/base/NotificationCenter.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "entry/ApplicationFactory.h"

void installRendererContextHooks(ApplicationFactory& factory) {
    ApplicationFactory::ContextLostHooks& hooks = factory.contextLost();
    hooks.reloadGLResources = [] {
        // Without a renderer this step does nothing, and the notification that follows is still
        // posted.
        if (glanport::Renderer* renderer = glanport::Director::getInstance()->getRenderer()) {
            renderer->reloadAfterContextLoss();
        }
    };
    hooks.postNotification = [](const char* name) {
        glanport::NotificationCenter::getInstance()->postNotification(name);
    };
    hooks.restoreGLDefaults = [] {
        if (glanport::Renderer* renderer = glanport::Director::getInstance()->getRenderer()) {
            renderer->restoreGLDefaults();
        }
    };
}
