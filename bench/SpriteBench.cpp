// Sprites drawn through the engine against a raw GL baseline that draws the same quads from one prebuilt
// vertex buffer, in the same headless context and the same run. Prints frames per second of both, their
// ratio, and the engine thread's CPU time per frame for a scene that does not change.
//
//   sprite_bench [frames]

#include <GLES2/gl2.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/image/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

using namespace glanport;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSpriteSize = 32;
constexpr float kFrame = 1.0f / 60.0f;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

Texture2D* makeTexture(Renderer& renderer, uint8_t shade) {
    std::vector<uint8_t> rgba;
    for (int i = 0; i < kSpriteSize * kSpriteSize; ++i) {
        rgba.insert(rgba.end(), {shade, static_cast<uint8_t>(255 - shade), 128, 200});
    }
    Image image;
    image.initWithRGBAData(rgba.data(), kSpriteSize, kSpriteSize, true, false);
    Texture2D* texture = Texture2D::createWithImage(renderer.getStateCache(), image, 1.0f, true);
    texture->retain();
    return texture;
}

struct Placement {
    Vec2 position;
    float rotation;
    size_t texture;
};

std::vector<Placement> placements(int count, size_t textureCount) {
    std::mt19937 random(42);
    std::uniform_real_distribution<float> x(0.0f, static_cast<float>(kWidth));
    std::uniform_real_distribution<float> y(0.0f, static_cast<float>(kHeight));
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::vector<Placement> result;
    for (int i = 0; i < count; ++i) {
        // Textures interleave sprite by sprite: the worst case for batching.
        result.push_back({Vec2(x(random), y(random)), angle(random), static_cast<size_t>(i) % textureCount});
    }
    return result;
}

struct Figures {
    double framesPerSecond;
    double cpuMillisecondsPerFrame;
    unsigned drawCalls;
};

Figures runEngine(HeadlessGLContext& context, Renderer& renderer, const std::vector<Texture2D*>& textures,
                  const std::vector<Placement>& layout, int frames) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    for (const Placement& p : layout) {
        Sprite* sprite = Sprite::createWithTexture(textures[p.texture]);
        sprite->setPosition(p.position);
        sprite->setRotation(p.rotation);
        scene->addChild(sprite);
    }
    if (director->getSceneStackSize() == 0) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    for (int warmUp = 0; warmUp < 5; ++warmUp) {
        director->mainLoop(kFrame);
        context.swapBuffers();
    }
    const double wallStart = wallSeconds();
    const double cpuStart = threadCpuSeconds();
    for (int frame = 0; frame < frames; ++frame) {
        director->mainLoop(kFrame);
        context.swapBuffers();
    }
    const double wall = wallSeconds() - wallStart;
    const double cpu = threadCpuSeconds() - cpuStart;
    return {frames / wall, cpu * 1000.0 / frames, renderer.getDrawCallCount()};
}

// The same quads, transformed once up front, drawn from one static buffer with one draw call per run of
// equal texture: what a hand-written renderer would do for a scene it knows never changes.
Figures runBaseline(HeadlessGLContext& context, Renderer& renderer, const std::vector<Texture2D*>& textures,
                    const std::vector<Placement>& layout, int frames) {
    std::vector<QuadVertex> vertices;
    std::vector<GLushort> indices;
    struct Run {
        size_t texture;
        size_t first;
        size_t count;
    };
    std::vector<Run> runs;
    for (const Placement& p : layout) {
        Sprite* sprite = Sprite::createWithTexture(textures[p.texture]);
        sprite->setPosition(p.position);
        sprite->setRotation(p.rotation);
        const AffineTransform transform = sprite->nodeToParentTransform();
        const Quad quad = sprite->makeQuad();
        for (const QuadVertex* v : {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight}) {
            QuadVertex world = *v;
            const Vec2 point = transform.apply(Vec2(v->x, v->y));
            world.x = point.x;
            world.y = point.y;
            vertices.push_back(world);
        }
        if (runs.empty() || runs.back().texture != p.texture) {
            runs.push_back({p.texture, runs.empty() ? 0 : runs.back().first + runs.back().count, 0});
        }
        ++runs.back().count;
    }
    AutoreleasePool::getInstance()->clear();
    GLStateCache& state = renderer.getStateCache();
    state.flushPendingDrawing();
    state.invalidate();
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // Runs are drawn in pieces that 16-bit indices can address, as the engine's batch does.
    const size_t maxQuads = QuadBatch::kMaxQuadsPerDraw;
    for (size_t q = 0; q < std::min(layout.size(), maxQuads); ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        indices.insert(indices.end(), {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                       static_cast<GLushort>(base + 3), static_cast<GLushort>(base + 2),
                                       static_cast<GLushort>(base + 1)});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);

    GLProgram* program = renderer.getTexturedProgram();
    const Mat4 projection = Mat4::orthographic(0.0f, static_cast<float>(kWidth), 0.0f,
                                               static_cast<float>(kHeight), -1024.0f, 1024.0f);
    const auto drawFrame = [&] {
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
        unsigned calls = 0;
        for (const Run& run : runs) {
            glBindTexture(GL_TEXTURE_2D, textures[run.texture]->getName());
            for (size_t done = 0; done < run.count;) {
                const size_t count = std::min(run.count - done, maxQuads);
                const size_t first = run.first + done;
                const auto* base = reinterpret_cast<const char*>(first * 4 * sizeof(QuadVertex));
                glVertexAttribPointer(GLProgram::kAttributePosition, 2, GL_FLOAT, GL_FALSE,
                                      sizeof(QuadVertex), base + offsetof(QuadVertex, x));
                glVertexAttribPointer(GLProgram::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE,
                                      sizeof(QuadVertex), base + offsetof(QuadVertex, u));
                glVertexAttribPointer(GLProgram::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                                      sizeof(QuadVertex), base + offsetof(QuadVertex, color));
                glEnableVertexAttribArray(GLProgram::kAttributePosition);
                glEnableVertexAttribArray(GLProgram::kAttributeTexCoord);
                glEnableVertexAttribArray(GLProgram::kAttributeColor);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
                ++calls;
                done += count;
            }
        }
        context.swapBuffers();
        return calls;
    };
    for (int warmUp = 0; warmUp < 5; ++warmUp) {
        drawFrame();
    }
    unsigned calls = 0;
    const double wallStart = wallSeconds();
    const double cpuStart = threadCpuSeconds();
    for (int frame = 0; frame < frames; ++frame) {
        calls = drawFrame();
    }
    const double wall = wallSeconds() - wallStart;
    const double cpu = threadCpuSeconds() - cpuStart;
    glDeleteBuffers(2, buffers);
    state.invalidate();
    return {frames / wall, cpu * 1000.0 / frames, calls};
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    HeadlessGLContext context(kWidth, kHeight);
    if (!context.isValid() || !context.makeCurrent()) {
        std::fprintf(stderr, "no headless OpenGL ES 2.0 context\n");
        return 1;
    }
    Director* director = Director::getInstance();
    GLView* view = GLView::create();
    view->setFrameSize(kWidth, kHeight);
    view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ExactFit);
    director->setOpenGLView(view);
    Renderer* renderer = Renderer::create(&context);
    if (!renderer) {
        return 1;
    }
    renderer->retain();
    renderer->attachToDirector();
    director->startAnimation();
    std::vector<Texture2D*> textures;
    for (uint8_t shade : {40, 100, 160, 220}) {
        textures.push_back(makeTexture(*renderer, shade));
    }

    std::printf("%-8s %-9s %12s %12s %8s %14s %14s %10s\n", "sprites", "textures", "engine fps", "raw fps",
                "ratio", "engine cpu ms", "raw cpu ms", "calls e/r");
    for (int count : {100, 1000, 10000}) {
        for (size_t textureCount : {size_t{1}, size_t{4}}) {
            const std::vector<Placement> layout = placements(count, textureCount);
            const std::vector<Texture2D*> used(textures.begin(),
                                               textures.begin() + static_cast<long>(textureCount));
            const Figures engine = runEngine(context, *renderer, used, layout, frames);
            const Figures raw = runBaseline(context, *renderer, used, layout, frames);
            std::printf("%-8d %-9zu %12.1f %12.1f %8.3f %14.3f %14.3f %5u/%u\n", count, textureCount,
                        engine.framesPerSecond, raw.framesPerSecond,
                        raw.framesPerSecond / engine.framesPerSecond, engine.cpuMillisecondsPerFrame,
                        raw.cpuMillisecondsPerFrame, engine.drawCalls, raw.drawCalls);
        }
    }
    std::printf(
        "ratio = raw fps / engine fps (engine frame time over raw frame time); cpu = engine thread only\n");

    // Textures use the renderer's state cache, so they go before it.
    director->reset();
    AutoreleasePool::getInstance()->clear();
    for (Texture2D* texture : textures) {
        texture->release();
    }
    renderer->release();
    return 0;
}
