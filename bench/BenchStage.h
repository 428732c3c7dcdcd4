#pragma once

#include "engine/base/RetainPtr.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/Renderer.h"

// The headless stage the engine benchmarks draw on: an off-screen OpenGL ES 2.0 surface made current, the
// director on a view whose frame and design are the surface's size, and a renderer attached to it and
// started. Its end resets the director, empties the autorelease pool and lets the renderer go, in that order.
class BenchStage {
public:
    BenchStage(int width, int height);
    ~BenchStage();
    BenchStage(const BenchStage&) = delete;
    BenchStage& operator=(const BenchStage&) = delete;

    // False (said on stderr) when there is no context or no renderer: the benchmark cannot run.
    bool isReady() const { return _renderer.get() != nullptr; }
    glanport::HeadlessGLContext& context() { return _context; }
    glanport::Renderer& renderer() { return *_renderer; }

    // Resources from the built pack, with the menu tests' stand-in layouts (the walker's character until
    // the pack has it) behind it.
    static void readPack(const char* packDirectory, const char* menuTestLayouts);

private:
    glanport::HeadlessGLContext _context;
    glanport::RetainPtr<glanport::Renderer> _renderer;
};
