// The frame time of a scene drawn over a playing 854x480 video, against the same scene without one: the
// engine's frame (visit, batch, flush) with the launcher's media drawn under it, the picture uploaded as the
// decoder made it. See README.md.

#include <GLES2/gl2.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchStage.h"
#include "desktop/media/LauncherMedia.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layer/LayerColor.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

extern "C" {
#include <libavutil/frame.h>
}

using namespace glanport;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Director and media are both stepped by this fixed time, however long a frame really takes, so
// 300 frames step them by five seconds.
constexpr double kFrame = 1.0 / 60.0;

// Counts only the calling thread, so time spent on decoder or rasteriser threads is missing from
// it.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the lesson player's screen draws over its video: a bar at the top and one at the bottom with buttons.
Scene* controlsScene() {
    Scene* scene = Scene::create();
    for (float y : {0.0f, kHeight - 100.0f}) {
        LayerColor* bar = LayerColor::create(Color4B(20, 20, 60, 160), kWidth, 100);
        bar->setPosition(0, y);
        scene->addChild(bar);
        for (int i = 0; i < 8; ++i) {
            LayerColor* button = LayerColor::create(Color4B(250, 200, 40, 255), 70, 70);
            // The buttons are children of the scene and not of the bar, so y has to be added here;
            // 70 high in a bar of 100, each leaves 15 free above and below.
            button->setPosition(40.0f + i * 150.0f, y + 15.0f);
            scene->addChild(button);
        }
    }
    return scene;
}

struct Figures {
    double meanMs = 0;
    double p95Ms = 0;
    double maxMs = 0;
    double cpuMs = 0;
    long pictures = 0;
};

// Times each frame from the director's step to the present and keeps every time, since the
// percentile needs the sorted list. A null media measures the scene alone. The frame count must be
// above zero, because the sums are divided by it and the last element of the list is read.
Figures run(HeadlessGLContext& context, LauncherMedia* media, int frames) {
    Director* director = Director::getInstance();
    std::vector<double> times;
    long pictures = 0;
    int64_t lastPts = -1;
    const double cpuStart = threadCpuSeconds();
    for (int frame = 0; frame < frames; ++frame) {
        const double start = wallSeconds();
        director->mainLoop(static_cast<float>(kFrame));
        if (media) {
            media->advance(kFrame);
            media->player().takeEvents();
            const AVFrame* picture = media->player().picture();
            // One picture can stay current over several frames, so only a change of its time stamp
            // counts as a new one.
            if (picture && picture->pts != lastPts) {
                lastPts = picture->pts;
                ++pictures;
            }
        }
        // Waits for the queued drawing, so that its cost falls inside this frame's time.
        glFinish();
        context.swapBuffers();
        times.push_back((wallSeconds() - start) * 1000.0);
        // Runs after the frame's time has been taken, so the release counts in cpuMs but not in
        // the mean, p95 or maximum.
        AutoreleasePool::getInstance()->clear();
    }
    Figures figures;
    figures.cpuMs = (threadCpuSeconds() - cpuStart) * 1000.0 / frames;
    for (double t : times) {
        figures.meanMs += t / frames;
    }
    std::sort(times.begin(), times.end());
    // The index rounds down: of 300 sorted times it takes number 285 counted from zero, which
    // leaves 14 after it.
    figures.p95Ms = times[static_cast<size_t>(frames * 0.95)];
    figures.maxMs = times.back();
    figures.pictures = pictures;
    return figures;
}

void print(const char* name, const Figures& figures) {
    std::printf("%-34s %9.2f %9.2f %9.2f %9.2f %9ld\n", name, figures.meanMs, figures.p95Ms, figures.maxMs,
                figures.cpuMs, figures.pictures);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is no number gives 0 from atoi and so ends up as 20 frames, which keeps the
    // divisions and the percentile's index in run valid.
    const int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 300;
    const std::string movie = argc > 2 ? argv[2] : PHONICS_BENCH_MOVIE;
    BenchStage headless(kWidth, kHeight);
    if (!headless.isReady()) {
        return 1;
    }
    HeadlessGLContext& context = headless.context();
    Renderer* renderer = &headless.renderer();
    Director* director = Director::getInstance();
    director->runWithScene(controlsScene());
    // An untimed frame, so the scene's first step is not charged to the first case.
    director->mainLoop(static_cast<float>(kFrame));

    std::printf("%d frames of 1/60 s, %dx%d, video %s\n", frames, kWidth, kHeight, movie.c_str());
    std::printf("%-34s %9s %9s %9s %9s %9s\n", "case", "mean ms", "p95 ms", "max ms", "cpu ms", "pictures");
    print("scene alone", run(context, nullptr, frames));
    struct Case {
        const char* name;
        bool waitForPictures;
        bool paused;
    };
    for (const Case& c : {Case{"scene over video (window run)", false, false},
                          Case{"scene over video (each picture)", true, false},
                          Case{"scene over a paused video", true, true}}) {
        LauncherMedia media(c.waitForPictures);
        media.attach(renderer, &context);
        media.player().start();
        media.player().setViewMode(5);
        media.player().loadFile(movie);
        media.player().play();
        if (c.paused) {
            director->mainLoop(static_cast<float>(kFrame));
            media.player().pause();
        }
        print(c.name, run(context, &media, frames));
        // The media is destroyed at the end of this pass while the renderer lives on, so the
        // underlay is cleared first.
        renderer->setUnderlay(nullptr);
    }
    std::printf("cpu = the engine thread's own time per frame (decoding runs on the decoder's threads)\n");
    return 0;
}
