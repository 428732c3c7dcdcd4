// Sprites drawn through the engine against a raw GL baseline that draws the same quads from one prebuilt
// vertex buffer, in the same headless context and the same run. Prints frames per second of both, their
// ratio, and the engine thread's CPU time per frame for a scene that does not change.
//
//   sprite_bench [frames per block] [rounds]     (defaults 100 and 7)
//
// The engine and the raw program take turns in blocks of frames, several rounds over every case, and each
// figure is the median of its blocks with their spread.

#include <GLES2/gl2.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchStage.h"
#include "bench/Samples.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RetainPtr.h"
#include "engine/image/Image.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Director.h"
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

// One block of frames: how fast, and what the engine thread spent on each.
struct Figures {
    double framesPerSecond;
    double cpuMillisecondsPerFrame;
    unsigned drawCalls;
};

template <typename DrawFrame>
Figures timeFrames(int frames, const DrawFrame& drawFrame) {
    unsigned calls = 0;
    const double wallStart = wallSeconds();
    const double cpuStart = threadCpuSeconds();
    for (int frame = 0; frame < frames; ++frame) {
        calls = drawFrame();
    }
    const double wall = wallSeconds() - wallStart;
    const double cpu = threadCpuSeconds() - cpuStart;
    return {frames / wall, cpu * 1000.0 / frames, calls};
}

// The engine's side of a case: a scene of the sprites, run by the director whenever the case's turn comes.
class EngineDraw {
public:
    EngineDraw(const std::vector<Texture2D*>& textures, const std::vector<Placement>& layout) {
        _scene.reset(Scene::create());
        for (const Placement& p : layout) {
            Sprite* sprite = Sprite::createWithTexture(textures[p.texture]);
            sprite->setPosition(p.position);
            sprite->setRotation(p.rotation);
            _scene->addChild(sprite);
        }
    }

    Figures run(HeadlessGLContext& context, Renderer& renderer, int frames) {
        Director* director = Director::getInstance();
        if (director->getSceneStackSize() == 0) {
            director->runWithScene(_scene);
        } else {
            director->replaceScene(_scene);
        }
        const auto drawFrame = [&] {
            director->mainLoop(kFrame);
            context.swapBuffers();
            // Every frame is finished before the next, as the figures assume.
            glFinish();
            return renderer.getDrawCallCount();
        };
        // The first frames switch to the scene; only steady frames count.
        for (int warmUp = 0; warmUp < 5; ++warmUp) {
            drawFrame();
        }
        return timeFrames(frames, drawFrame);
    }

private:
    RetainPtr<Scene> _scene;
};

// The raw side of a case: the same quads, transformed once up front, drawn from one static buffer with one
// draw call per run of equal texture: what a hand-written renderer would do for a scene it knows never
// changes.
class RawDraw {
public:
    RawDraw(const std::vector<Texture2D*>& textures, const std::vector<Placement>& layout)
        : _textures(textures) {
        std::vector<QuadVertex> vertices;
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
            if (_runs.empty() || _runs.back().texture != p.texture) {
                _runs.push_back({p.texture, _runs.empty() ? 0 : _runs.back().first + _runs.back().count, 0});
            }
            ++_runs.back().count;
        }
        AutoreleasePool::getInstance()->clear();
        // Runs are drawn in pieces that 16-bit indices can address, as the engine's batch does.
        std::vector<GLushort> indices;
        for (size_t q = 0; q < std::min(layout.size(), kMaxQuads); ++q) {
            const auto base = static_cast<GLushort>(q * 4);
            indices.insert(indices.end(), {base, static_cast<GLushort>(base + 1),
                                           static_cast<GLushort>(base + 2), static_cast<GLushort>(base + 3),
                                           static_cast<GLushort>(base + 2), static_cast<GLushort>(base + 1)});
        }
        glGenBuffers(2, _buffers);
        glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ~RawDraw() { glDeleteBuffers(2, _buffers); }
    RawDraw(const RawDraw&) = delete;
    RawDraw& operator=(const RawDraw&) = delete;

    Figures run(HeadlessGLContext& context, Renderer& renderer, int frames) {
        GLStateCache& state = renderer.getStateCache();
        state.flushPendingDrawing();
        state.invalidate();
        GLProgram* program = renderer.getTexturedProgram();
        const Mat4 projection = Mat4::orthographic(0.0f, static_cast<float>(kWidth), 0.0f,
                                                   static_cast<float>(kHeight), -1024.0f, 1024.0f);
        glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[1]);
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
            for (const Run& run : _runs) {
                glBindTexture(GL_TEXTURE_2D, _textures[run.texture]->getName());
                for (size_t done = 0; done < run.count;) {
                    const size_t count = std::min(run.count - done, kMaxQuads);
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
            // Every frame is finished before the next, as the figures assume.
            glFinish();
            return calls;
        };
        for (int warmUp = 0; warmUp < 5; ++warmUp) {
            drawFrame();
        }
        const Figures figures = timeFrames(frames, drawFrame);
        // The engine's batch keeps its own buffers bound; it must find GL as its cache says.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        state.invalidate();
        return figures;
    }

private:
    static constexpr size_t kMaxQuads = QuadBatch::kMaxQuadsPerDraw;
    struct Run {
        size_t texture;
        size_t first;
        size_t count;
    };
    std::vector<Texture2D*> _textures;
    std::vector<Run> _runs;
    GLuint _buffers[2] = {0, 0};
};

// One case with both its sides and every block's figures.
struct Case {
    int sprites;
    size_t textures;
    std::unique_ptr<EngineDraw> engine;
    std::unique_ptr<RawDraw> raw;
    Samples engineFps, rawFps, ratio, engineCpu, rawCpu;
    unsigned engineCalls = 0;
    unsigned rawCalls = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    BenchStage headless(kWidth, kHeight);
    if (!headless.isReady()) {
        return 1;
    }
    HeadlessGLContext& context = headless.context();
    Renderer* renderer = &headless.renderer();
    Director* director = Director::getInstance();
    std::vector<Texture2D*> textures;
    for (uint8_t shade : {40, 100, 160, 220}) {
        textures.push_back(makeTexture(*renderer, shade));
    }

    // Every case is built before any runs, so no case runs on a heap the others have not yet shaped.
    std::vector<Case> cases;
    for (int count : {100, 1000, 10000}) {
        for (size_t textureCount : {size_t{1}, size_t{4}}) {
            const std::vector<Placement> layout = placements(count, textureCount);
            const std::vector<Texture2D*> used(textures.begin(),
                                               textures.begin() + static_cast<long>(textureCount));
            Case c{count,
                   textureCount,
                   std::make_unique<EngineDraw>(used, layout),
                   std::make_unique<RawDraw>(used, layout),
                   {},
                   {},
                   {},
                   {},
                   {}};
            cases.push_back(std::move(c));
        }
    }
    // Each round visits every case, starting one case later than the round before, and runs its two sides
    // back to back, the engine first in even rounds and the raw loop first in odd ones; so machine noise,
    // the heap's state and the order fall on both sides and on every case alike.
    for (int round = 0; round < rounds; ++round) {
        for (size_t step = 0; step < cases.size(); ++step) {
            Case& c = cases[(step + static_cast<size_t>(round)) % cases.size()];
            Figures engine{}, raw{};
            if (round % 2 == 0) {
                engine = c.engine->run(context, *renderer, frames);
                raw = c.raw->run(context, *renderer, frames);
            } else {
                raw = c.raw->run(context, *renderer, frames);
                engine = c.engine->run(context, *renderer, frames);
            }
            c.engineFps.add(engine.framesPerSecond);
            c.rawFps.add(raw.framesPerSecond);
            c.ratio.add(raw.framesPerSecond / engine.framesPerSecond);
            c.engineCpu.add(engine.cpuMillisecondsPerFrame);
            c.rawCpu.add(raw.cpuMillisecondsPerFrame);
            c.engineCalls = engine.drawCalls;
            c.rawCalls = raw.drawCalls;
        }
    }

    std::printf(
        "%d rounds of %d frames per side and case; median (min to max, ±half the interquartile range)\n",
        rounds, frames);
    for (const Case& c : cases) {
        std::printf("%d sprites, %zu texture%s, draw calls %u engine / %u raw\n", c.sprites, c.textures,
                    c.textures == 1 ? "" : "s", c.engineCalls, c.rawCalls);
        std::printf("  engine fps      %s\n", c.engineFps.describe("%.1f").c_str());
        std::printf("  raw fps         %s\n", c.rawFps.describe("%.1f").c_str());
        std::printf("  ratio raw/eng.  %s\n", c.ratio.describe("%.3f").c_str());
        std::printf("  engine cpu ms   %s\n", c.engineCpu.describe("%.3f").c_str());
        std::printf("  raw cpu ms      %s\n", c.rawCpu.describe("%.3f").c_str());
    }
    std::printf(
        "ratio = raw fps / engine fps of the same round (engine frame time over raw frame time); "
        "cpu = engine thread only\n");

    // Textures use the renderer's state cache, so they go before the stage lets the renderer go.
    cases.clear();
    director->reset();
    AutoreleasePool::getInstance()->clear();
    for (Texture2D* texture : textures) {
        texture->release();
    }
    return 0;
}
