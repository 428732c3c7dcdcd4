// Scene changes as a child sees them: from the tap that opens a screen to the end of the first frame that
// shows it (behind the app's 0.3 s cross-fade, the first frame in which the new screen shows through the old
// one's fading picture),
// against decoding the same screen's pictures alone (their files to pixels, no GL), which any way of opening
// the screen must do. Every repetition starts cold: the screen before is a blank one, and nothing of the
// screen is cached.
//
// Also the most texture bytes a cross-fade between two real screens (the home screen to a game) holds,
// against the two screens' textures plus one window-sized picture, from the texture cache's counter.
//
// No Java VM: the bridge's host calls answer their defaults. Headless Mesa, 1280x720; each frame ends in
// glFinish.
//
//   scene_change_bench [repetitions]     (default 7)

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/app/LocalUtil.h"
#include "Classes/game/GameBaseScene.h"
#include "Classes/menu/MainMenuScene.h"
#include "bench/BenchStage.h"
#include "bench/Samples.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/image/Image.h"
#include "engine/renderer/HeadlessGLContext.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/ZelkTransition_CrossFade.h"
#if __has_include("Classes/face/FaceSelect.h")
#include "Classes/face/FaceSelect.h"
#define PHONICS_BENCH_FACE_SELECT 1
#endif

using namespace glanport;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFadeSeconds = 0.3f;
// A fade that has not shown its new screen after this many frames has failed.
constexpr int kMostFrames = 120;

double nowMs() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

class Stage {
public:
    explicit Stage(HeadlessGLContext& context) : _context(context) {}

    void frame() {
        Director::getInstance()->mainLoop(kFrame);
        _context.swapBuffers();
        glFinish();
    }

    // Frames until the running cross-fade has drawn the new screen where it can be seen, with the end of
    // each in frameEnds; false when it never does.
    bool framesUntilTheNewScreenShows(std::vector<double>& frameEnds) {
        for (int frame = 0; frame < kMostFrames; ++frame) {
            this->frame();
            frameEnds.push_back(nowMs());
            auto* fade = dynamic_cast<ZelkTransition_CrossFade*>(Director::getInstance()->getRunningScene());
            if (fade && fade->showsIncomingScene()) {
                return true;
            }
        }
        return false;
    }

    // At least one frame, since a fade handed to the director starts only at the next frame.
    void framesUntilTheFadeEnds() {
        for (int frame = 0; frame < kMostFrames; ++frame) {
            this->frame();
            if (!dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene())) {
                return;
            }
        }
    }

    // A blank screen with nothing of the last one cached, as if the app had just started.
    void blank() {
        Director* director = Director::getInstance();
        if (director->getSceneStackSize() == 0) {
            director->runWithScene(Scene::create());
        } else {
            director->replaceScene(Scene::create());
        }
        frame();
        frame();
        purge();
    }

    static void purge() {
        AutoreleasePool::getInstance()->clear();
        SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        Director::getInstance()->getRenderer()->getTextureCache().removeUnusedTextures();
    }

private:
    HeadlessGLContext& _context;
};

struct Screen {
    const char* name;
    std::function<Scene*()> create;
};

std::set<std::string> cachedPaths() {
    const std::vector<std::string> paths =
        Director::getInstance()->getRenderer()->getTextureCache().getCachedPaths();
    return std::set<std::string>(paths.begin(), paths.end());
}

double decodeMs(const std::vector<std::string>& paths) {
    const double start = nowMs();
    for (const std::string& path : paths) {
        Image image;
        if (!image.initWithImageFile(path)) {
            std::fprintf(stderr, "cannot decode %s\n", path.c_str());
        }
    }
    return nowMs() - start;
}

// The pictures decoded for the screen: cached when it first showed, not before the tap, and still held by
// the screen once it runs alone (the loading indicator's, which the tap also shows, are let go by then).
std::vector<std::string> screenPictures(const std::set<std::string>& beforeTap,
                                        const std::set<std::string>& whenShown) {
    std::vector<std::string> pictures;
    for (const std::string& path : cachedPaths()) {
        if (beforeTap.count(path) == 0 && whenShown.count(path) != 0) {
            pictures.push_back(path);
        }
    }
    return pictures;
}

// Opens the screen from a blank one, repeatedly, and prints the opening and decoding times and their ratio.
bool measureOpening(Stage& stage, const Screen& screen, int repetitions) {
    Samples opening, creating, drawing, alone, decoding, ratio;
    size_t pictures = 0;
    size_t frames = 0;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        stage.blank();
        const std::set<std::string> beforeTap = cachedPaths();
        const double tap = nowMs();
        Scene* scene = screen.create();
        if (!scene) {
            std::fprintf(stderr, "%s: no scene (is the pack built? ./dev assets)\n", screen.name);
            return false;
        }
        LocalUtil::replaceSceneByDefaultTransition(kFadeSeconds, scene);
        const double handedOver = nowMs();
        std::vector<double> frameEnds;
        if (!stage.framesUntilTheNewScreenShows(frameEnds)) {
            std::fprintf(stderr, "%s: the fade never showed it\n", screen.name);
            return false;
        }
        const double shown = frameEnds.back();
        frames = frameEnds.size();
        const std::set<std::string> whenShown = cachedPaths();
        stage.framesUntilTheFadeEnds();
        Stage::purge();
        const double aloneStart = nowMs();
        stage.frame();
        alone.add(nowMs() - aloneStart);
        const std::vector<std::string> decoded = screenPictures(beforeTap, whenShown);
        pictures = decoded.size();
        const double decodingMs = decodeMs(decoded);
        opening.add(shown - tap);
        creating.add(handedOver - tap);
        drawing.add(shown - handedOver);
        decoding.add(decodingMs);
        ratio.add((shown - tap) / decodingMs);
    }
    std::printf("%s (%zu pictures; shown in the fade's frame %zu)\n", screen.name, pictures, frames);
    std::printf("  tap to first frame ms   %s\n", opening.describe("%.1f").c_str());
    std::printf("    creating the screen   %s\n", creating.describe("%.1f").c_str());
    std::printf("    the fade's frames     %s\n", drawing.describe("%.1f").c_str());
    std::printf("  a frame of it alone ms  %s\n", alone.describe("%.1f").c_str());
    std::printf("  decoding alone ms       %s\n", decoding.describe("%.1f").c_str());
    std::printf("  ratio                   %s\n", ratio.describe("%.2f").c_str());
    return true;
}

// From the home screen to a game: the counter's peak against what the two screens hold plus one picture.
bool measureFadePeak(Stage& stage) {
    stage.blank();
    MainMenuScene* home = MainMenuScene::create(0, false);
    if (!home) {
        return false;
    }
    LocalUtil::replaceSceneByDefaultTransition(kFadeSeconds, home);
    stage.framesUntilTheFadeEnds();
    for (int frame = 0; frame < 30; ++frame) {
        stage.frame();
    }
    Stage::purge();
    TextureCache& textures = Director::getInstance()->getRenderer()->getTextureCache();
    GLStateCache& state = Director::getInstance()->getRenderer()->getStateCache();
    const size_t homeBytes = textures.getTextureBytes();
    textures.resetPeakTextureBytes();
    state.getRenderbufferBytes().resetPeak();
    const size_t buffersBefore = state.getRenderbufferBytes().getBytes();
    Scene* game = GameBaseScene::create(1, 0, GameBaseScene::kOriginMain);
    if (!game) {
        return false;
    }
    // Handing the game over shows the loading indicator, which belongs to what the screens hold; the fade's
    // first picture comes only at the next frame.
    LocalUtil::replaceSceneByDefaultTransition(kFadeSeconds, game);
    const size_t bothBytes = textures.getTextureBytes();
    const size_t picture = static_cast<size_t>(kWidth) * kHeight * 4;
    stage.framesUntilTheFadeEnds();
    const size_t peak = textures.getPeakTextureBytes();
    const double mb = 1024.0 * 1024.0;
    std::printf("cross-fade home screen to word bubble game\n");
    std::printf("  home screen textures    %.1f MB; with the game's %.1f MB\n", homeBytes / mb,
                bothBytes / mb);
    std::printf(
        "  peak texture bytes      %.1f MB, bound (both screens + one %dx%d picture) %.1f MB, "
        "peak/bound %.3f\n",
        peak / mb, kWidth, kHeight, (bothBytes + picture) / mb,
        static_cast<double>(peak) / static_cast<double>(bothBytes + picture));
    std::printf("  depth/stencil buffers   peak %.1f MB above the screens', %.1f MB kept after the fade\n",
                (state.getRenderbufferBytes().getPeakBytes() - buffersBefore) / mb,
                (state.getRenderbufferBytes().getBytes() - buffersBefore) / mb);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    BenchStage headless(kWidth, kHeight);
    if (!headless.isReady()) {
        return 1;
    }
    BenchStage::readPack(PHONICS_PACK_DIR, PHONICS_MENU_TEST_LAYOUTS);

    Stage stage(headless.context());
    std::vector<Screen> screens{
        {"home screen", [] { return MainMenuScene::create(0, false); }},
        {"word bubble game", [] { return GameBaseScene::create(1, 0, GameBaseScene::kOriginMain); }},
#ifdef PHONICS_BENCH_FACE_SELECT
        {"face select", [] { return FaceSelect::create(); }},
#endif
    };
    std::printf(
        "%d repetitions, each from a blank screen with nothing cached; median (min to max, ±half the "
        "interquartile range)\n",
        repetitions);
    bool ok = true;
    for (const Screen& screen : screens) {
        ok = measureOpening(stage, screen, repetitions) && ok;
    }
    ok = measureFadePeak(stage) && ok;
    return ok ? 0 : 1;
}
