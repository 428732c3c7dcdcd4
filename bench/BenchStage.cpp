/*
 * Builds the benchmark stage step by step, gives up at the first step that fails, and takes the
 * stage down again. The director, the autorelease pool and the file lookup are shared instances,
 * so what is set on them here reaches beyond the one BenchStage object.
 */
#include "bench/BenchStage.h"

#include <cstdio>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

using namespace glanport;

BenchStage::BenchStage(int width, int height) : _context(width, height) {
    if (!_context.isValid() || !_context.makeCurrent()) {
        std::fprintf(stderr, "no headless OpenGL ES 2.0 context\n");
        // The constructor still ends normally here: _renderer stays null, which isReady() reports,
        // and the destructor will run.
        return;
    }
    Director* director = Director::getInstance();
    GLView* view = GLView::create();
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    _renderer.reset(Renderer::create(&_context));
    if (!_renderer) {
        std::fprintf(stderr, "no renderer on the headless context\n");
        return;
    }
    _renderer->attachToDirector();
    director->startAnimation();
}

BenchStage::~BenchStage() {
    Director::getInstance()->reset();
    AutoreleasePool::getInstance()->clear();
    // Members are destroyed after this body, so the stage drops its renderer while _context still
    // exists.
    _renderer.reset();
}

void BenchStage::readPack(const char* packDirectory, const char* menuTestLayouts) {
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(packDirectory);
    files->setSearchPaths({"", menuTestLayouts});
}
