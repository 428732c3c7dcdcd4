#pragma once

class ApplicationFactory;

// Fills the factory's context-loss slots with the engine's renderer: reload every GL resource, post the
// engine notification, put back the GL defaults.
void installRendererContextHooks(ApplicationFactory& factory);
