// The home screen drawn through the engine (director frame: the scene's update, the walkers, the parallax,
// the strip's 30 panels with their on-screen culling, the batch) against a raw GLES2 program that draws the
// same quads with the same textures, recorded from the engine's own scene frame by frame, one upload and one
// draw call per run of equal texture. The strip sweeps from its start to its end and back, so panels come and
// go and all three parallax layers move. No Java VM: the bridge's host calls answer their defaults.
//
//   home_bench [frames]

#include <GLES2/gl2.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Classes/menu/MainMenuList.h"
#include "Classes/menu/MainMenuScene.h"
#include "bench/BenchStage.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/QuadBatch.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkMaskSprite.h"
#include "framework/ZelkOnlyInScreenDrawNode.h"
#include "framework/ZelkScrollView.h"

using namespace glanport;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;
// Frames of one sweep from the strip's start to its end and back.
constexpr int kSweepFrames = 600;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

struct Run {
    GLuint texture;
    size_t first;
    size_t count;
};

// What one frame of the engine drew: the quads in drawing order, in window points, and their texture runs.
struct FrameQuads {
    std::vector<QuadVertex> vertices;
    std::vector<Run> runs;
};

const Rect kWindow(0, 0, kWidth, kHeight);

// Sprites in drawing order (negative z first, then the node, then the rest), skipping hidden subtrees and
// panels the culling wrapper leaves out.
void collect(Node* node, FrameQuads& out) {
    if (!node->isVisible()) {
        return;
    }
    if (auto* wrapper = dynamic_cast<ZelkOnlyInScreenDrawNode*>(node); wrapper && !wrapper->isOnScreen()) {
        return;
    }
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children.at(i)->getZOrder() < 0; ++i) {
        collect(children.at(i), out);
    }
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite != nullptr && sprite->getTexture() != nullptr &&
        dynamic_cast<ZelkMaskSprite*>(node) == nullptr && sprite->getDisplayedOpacity() > 0) {
        const AffineTransform transform = sprite->nodeToWorldTransform();
        const Size size = sprite->getContentSize();
        if (transform.apply(Rect(0, 0, size.width, size.height)).intersectsRect(kWindow)) {
            const Quad quad = sprite->makeQuad();
            for (const QuadVertex* v : {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight}) {
                QuadVertex world = *v;
                const Vec2 point = transform.apply(Vec2(v->x, v->y));
                world.x = point.x;
                world.y = point.y;
                out.vertices.push_back(world);
            }
            const GLuint name = sprite->getTexture()->getName();
            if (out.runs.empty() || out.runs.back().texture != name) {
                out.runs.push_back({name, out.vertices.size() / 4 - 1, 0});
            }
            ++out.runs.back().count;
        }
    }
    for (; i < children.size(); ++i) {
        collect(children.at(i), out);
    }
}

// The strip's offset at a frame: from its start to its end and back along a cosine.
void sweep(MainMenuScene* scene, int frame) {
    MainMenuList* list = scene->getList();
    const float range = list->getContentWidth() - kWidth;
    const float phase = static_cast<float>(frame % kSweepFrames) / kSweepFrames;
    list->getScrollView()->setContentOffset(Vec2(-range * 0.5f * (1.0f - std::cos(phase * 6.2831853f)), 0),
                                            false);
}

struct Figures {
    double framesPerSecond;
    double cpuMillisecondsPerFrame;
    double drawCallsPerFrame;
    double quadsPerFrame;
};

Figures runEngine(HeadlessGLContext& context, Renderer& renderer, MainMenuScene* scene, int frames) {
    Director* director = Director::getInstance();
    double calls = 0;
    const double wallStart = wallSeconds();
    const double cpuStart = threadCpuSeconds();
    for (int frame = 0; frame < frames; ++frame) {
        sweep(scene, frame);
        director->mainLoop(kFrame);
        context.swapBuffers();
        // Every frame is finished before the next, as the figures assume.
        glFinish();
        calls += renderer.getDrawCallCount();
    }
    const double wall = wallSeconds() - wallStart;
    const double cpu = threadCpuSeconds() - cpuStart;
    return {frames / wall, cpu * 1000.0 / frames, calls / frames, 0};
}

Figures runBaseline(HeadlessGLContext& context, Renderer& renderer, const std::vector<FrameQuads>& recorded) {
    GLStateCache& state = renderer.getStateCache();
    state.flushPendingDrawing();
    state.invalidate();
    size_t mostQuads = 0;
    for (const FrameQuads& frame : recorded) {
        mostQuads = std::max(mostQuads, frame.vertices.size() / 4);
    }
    std::vector<GLushort> indices;
    for (size_t q = 0; q < mostQuads; ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        indices.insert(indices.end(), {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                       static_cast<GLushort>(base + 3), static_cast<GLushort>(base + 2),
                                       static_cast<GLushort>(base + 1)});
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    GLProgram* program = renderer.getTexturedProgram();
    const Mat4 projection = Mat4::orthographic(0.0f, kWidth, 0.0f, kHeight, -1024.0f, 1024.0f);
    double calls = 0;
    double quads = 0;
    const double wallStart = wallSeconds();
    const double cpuStart = threadCpuSeconds();
    for (const FrameQuads& frame : recorded) {
        glBindFramebuffer(GL_FRAMEBUFFER, context.getDefaultFramebuffer());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(program->getName());
        glUniformMatrix4fv(glGetUniformLocation(program->getName(), GLProgram::kUniformMVPMatrix), 1,
                           GL_FALSE, projection.m.data());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(QuadVertex)),
                     frame.vertices.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(GLProgram::kAttributePosition, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                              reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
        glVertexAttribPointer(GLProgram::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                              reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
        glVertexAttribPointer(GLProgram::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                              reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
        glEnableVertexAttribArray(GLProgram::kAttributePosition);
        glEnableVertexAttribArray(GLProgram::kAttributeTexCoord);
        glEnableVertexAttribArray(GLProgram::kAttributeColor);
        for (const Run& run : frame.runs) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(run.first * 6 * sizeof(GLushort)));
            ++calls;
        }
        quads += static_cast<double>(frame.vertices.size()) / 4;
        context.swapBuffers();
        // Every frame is finished before the next, as the figures assume.
        glFinish();
    }
    const double wall = wallSeconds() - wallStart;
    const double cpu = threadCpuSeconds() - cpuStart;
    glDeleteBuffers(2, buffers);
    state.invalidate();
    const auto frames = static_cast<double>(recorded.size());
    return {frames / wall, cpu * 1000.0 / frames, calls / frames, quads / frames};
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : kSweepFrames;
    BenchStage headless(kWidth, kHeight);
    if (!headless.isReady()) {
        return 1;
    }
    HeadlessGLContext& context = headless.context();
    Renderer* renderer = &headless.renderer();
    Director* director = Director::getInstance();
    BenchStage::readPack(PHONICS_PACK_DIR, PHONICS_MENU_TEST_LAYOUTS);

    MainMenuScene* scene = MainMenuScene::create(0, false);
    if (scene == nullptr) {
        std::fprintf(stderr, "no home screen (is the pack built? ./dev assets)\n");
        return 1;
    }
    director->runWithScene(scene);
    for (int warmUp = 0; warmUp < 90; ++warmUp) {
        director->mainLoop(kFrame);
        context.swapBuffers();
        // Every frame is finished before the next, as the figures assume.
        glFinish();
    }
    // One recording pass: the quads the engine's scene holds on screen at each frame of the sweep.
    std::vector<FrameQuads> recorded;
    for (int frame = 0; frame < frames; ++frame) {
        sweep(scene, frame);
        director->mainLoop(kFrame);
        context.swapBuffers();
        // Every frame is finished before the next, as the figures assume.
        glFinish();
        recorded.emplace_back();
        collect(scene, recorded.back());
        AutoreleasePool::getInstance()->clear();
    }
    const Figures engine = runEngine(context, *renderer, scene, frames);
    const Figures raw = runBaseline(context, *renderer, recorded);
    std::printf("home screen %dx%d, %d frames, strip swept start to end and back every %d frames\n", kWidth,
                kHeight, frames, kSweepFrames);
    std::printf("| | fps | CPU ms/frame | draw calls/frame | quads/frame |\n|---|---:|---:|---:|---:|\n");
    std::printf("| engine | %.1f | %.2f | %.1f | |\n", engine.framesPerSecond, engine.cpuMillisecondsPerFrame,
                engine.drawCallsPerFrame);
    std::printf("| raw GLES2 | %.1f | %.2f | %.1f | %.1f |\n", raw.framesPerSecond,
                raw.cpuMillisecondsPerFrame, raw.drawCallsPerFrame, raw.quadsPerFrame);
    std::printf("raw/engine fps: %.2f\n", raw.framesPerSecond / engine.framesPerSecond);
    return 0;
}
