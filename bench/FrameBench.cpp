// What an idle frame costs: the engine's frame of a scene that draws nothing (the director's step, the
// renderer's clear of the whole surface, the present), against a raw clear and present of the same surface.
// The cost that matters on a software rasteriser is the CPU of the whole process, since Mesa llvmpipe clears
// and draws on threads of its own; so each block of frames is timed by the process's CPU clock and by the
// wall clock, and ends in glFinish so that its frames' rasterising falls inside it.
//
// For reference it also runs the frame as the launcher drew it before: a clear of its own before the
// renderer's, and a glFinish in every present.
//
//   frame_bench [frames per block] [rounds]     (defaults 300 and 7)

#include <GLES2/gl2.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchStage.h"
#include "bench/Samples.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace glanport;

namespace {

// The launcher's default surface.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double wallMs() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

struct Way {
    const char* name;
    std::function<void()> frame;
    Samples cpu, wall;
};

void clearWholeSurface(HeadlessGLContext& context) {
    glBindFramebuffer(GL_FRAMEBUFFER, context.getDefaultFramebuffer());
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    BenchStage headless(kWidth, kHeight);
    if (!headless.isReady()) {
        return 1;
    }
    HeadlessGLContext& context = headless.context();
    Renderer* renderer = &headless.renderer();
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());

    std::vector<Way> ways;
    ways.push_back({"raw clear and present",
                    [&] {
                        clearWholeSurface(context);
                        context.swapBuffers();
                    },
                    {},
                    {}});
    ways.push_back({"engine idle frame",
                    [&] {
                        director->mainLoop(kFrame);
                        context.swapBuffers();
                    },
                    {},
                    {}});
    ways.push_back({"before: two clears, glFinish",
                    [&] {
                        clearWholeSurface(context);
                        renderer->getStateCache().invalidate();
                        director->mainLoop(kFrame);
                        context.swapBuffers();
                        glFinish();
                    },
                    {},
                    {}});
    for (Way& way : ways) {
        for (int warmUp = 0; warmUp < 30; ++warmUp) {
            way.frame();
        }
        glFinish();
    }
    // Rounds take the ways in turn, starting one later each round, so drift in the machine's load falls on
    // all.
    Samples ratio;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> cpuThisRound(ways.size());
        for (size_t step = 0; step < ways.size(); ++step) {
            const size_t index = (step + static_cast<size_t>(round)) % ways.size();
            Way& way = ways[index];
            const double cpuStart = processCpuMs();
            const double wallStart = wallMs();
            for (int frame = 0; frame < frames; ++frame) {
                way.frame();
            }
            glFinish();
            const double cpu = (processCpuMs() - cpuStart) / frames;
            way.cpu.add(cpu);
            way.wall.add((wallMs() - wallStart) / frames);
            cpuThisRound[index] = cpu;
        }
        ratio.add(cpuThisRound[1] / cpuThisRound[0]);
    }
    std::printf("%dx%d, %d rounds of %d frames per way; median (min to max, ±half the interquartile range)\n",
                kWidth, kHeight, rounds, frames);
    for (const Way& way : ways) {
        std::printf("%s\n  process CPU ms/frame  %s\n  wall ms/frame         %s\n", way.name,
                    way.cpu.describe("%.3f").c_str(), way.wall.describe("%.3f").c_str());
    }
    std::printf("engine idle frame / raw clear and present, process CPU: %s\n",
                ratio.describe("%.2f").c_str());
    return 0;
}
