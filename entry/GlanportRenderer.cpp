/*
 * Turns the host's JNI calls into calls on the slots of the application factory and the event
 * hooks. Touch, key and lifecycle natives run at once on the engine thread or are queued for it,
 * while init and render call straight through and so must come on the renderer's own thread. A
 * nativeInit either starts the application or restores a lost GL context, depending on whether
 * start-up has already happened. The natives hold no event state of their own: an event whose slot
 * is empty is dropped.
 */
#include "entry/GlanportRenderer.h"

#include <jni.h>

#include <algorithm>

#include "base/Log.h"
#include "engine/base/EngineThread.h"
#include "engine/jni/JavaStrings.h"
#include "entry/ApplicationFactory.h"

using glanport::LogPriority;

namespace {

constexpr const char* kTag = "main";
constexpr const char* kForegroundNotification = "event_come_to_foreground";

// Consulted only when no hasGLView slot is set.
bool initialisedOnce = false;

// Discards whatever the slot returns, so a slot whose answer matters, such as backPressed, has to
// be called directly.
template <typename Slot, typename... Args>
void runSlot(const Slot& slot, const Args&... args) {
    if (slot) {
        slot(args...);
    }
}

// With the hook set, the GL view alone decides and the flag is ignored: as long as no view exists,
// another init counts as first and runs the creator again.
bool isFirstInit() {
    const auto& hasGLView = ApplicationFactory::it().firstInit().hasGLView;
    return hasGLView ? !hasGLView() : !initialisedOnce;
}

}  // namespace

void GlanportRenderer::init(int width, int height, const std::string& environmentJson) {
    if (isFirstInit()) {
        firstInit(width, height, environmentJson);
    } else {
        restoreLostContext();
    }
    // Set only after the choice above, because isFirstInit reads it; setting it earlier would send
    // a first call without the hook to context recovery.
    initialisedOnce = true;
}

void GlanportRenderer::firstInit(int width, int height, const std::string& environmentJson) {
    glanport::log(LogPriority::Debug, kTag, "nativeInit : first..");
    ApplicationFactory& factory = ApplicationFactory::it();
    // The order matters: the view must exist before the creator runs, and the main-loop slot comes
    // last so that it can see what the creator set up.
    runSlot(factory.firstInit().setFrameSize, static_cast<float>(width), static_cast<float>(height));
    if (factory.creator()) {
        factory.creator()(environmentJson);
    } else {
        // A missing creator is only logged; the main-loop slot below still runs.
        glanport::log(LogPriority::Error, kTag, "nativeInit: no application has been registered");
    }
    runSlot(factory.firstInit().startMainLoop);
}

void GlanportRenderer::restoreLostContext() {
    glanport::log(LogPriority::Debug, kTag, "nativeInit : second..");
    ApplicationFactory::ContextLostHooks& hooks = ApplicationFactory::it().contextLost();
    // Resources are reloaded before the notification, so its listeners find usable shaders and
    // textures. The defaults come last, after any GL state the listeners may have changed.
    runSlot(hooks.reloadGLResources);
    runSlot(hooks.postNotification, kForegroundNotification);
    runSlot(hooks.restoreGLDefaults);
}

void GlanportRenderer::drawFrame() {
    runSlot(EngineEventHooks::it().drawFrame);
}

void GlanportRenderer::touchBegan(const glanport::TouchPoint& touch) {
    runSlot(EngineEventHooks::it().touchBegan, touch);
}

void GlanportRenderer::touchesMoved(const std::vector<glanport::TouchPoint>& touches) {
    runSlot(EngineEventHooks::it().touchesMoved, touches);
}

void GlanportRenderer::touchEnded(const glanport::TouchPoint& touch) {
    runSlot(EngineEventHooks::it().touchEnded, touch);
}

void GlanportRenderer::touchesCancelled(const std::vector<glanport::TouchPoint>& touches) {
    runSlot(EngineEventHooks::it().touchesCancelled, touches);
}

bool GlanportRenderer::keyDown(int keyCode) {
    const auto& backPressed = EngineEventHooks::it().backPressed;
    // Evaluated left to right: for another key, or with an empty slot, the hook is not called and
    // the answer is false.
    return keyCode == kKeyCodeBack && backPressed && backPressed();
}

void GlanportRenderer::pause() {
    runSlot(EngineEventHooks::it().pause);
}

void GlanportRenderer::resume() {
    runSlot(EngineEventHooks::it().resume);
}

namespace {

// Touches of one event arrive as three parallel arrays; a host that sends arrays of different lengths gets
// the touches all three describe, and a log line.
std::vector<glanport::TouchPoint> touchesFrom(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // Missing arrays give an empty list, which the callers still pass on as an event with no
    // touches.
    if (!ids || !xs || !ys) {
        glanport::log(LogPriority::Warn, kTag, "Touch event without its arrays");
        return {};
    }
    const jsize idCount = env->GetArrayLength(ids);
    // The shortest length bounds the three region reads below, so none runs past the end of its
    // array: 3 ids, 3 xs and 2 ys give 2 touches.
    const jsize count = std::min({idCount, env->GetArrayLength(xs), env->GetArrayLength(ys)});
    if (count != idCount || count != env->GetArrayLength(xs) || count != env->GetArrayLength(ys)) {
        glanport::log(LogPriority::Warn, kTag, "Touch arrays differ in length; using the first %d touches",
                      count);
    }
    std::vector<jint> idValues(static_cast<size_t>(count));
    std::vector<jfloat> xValues(static_cast<size_t>(count));
    std::vector<jfloat> yValues(static_cast<size_t>(count));
    // The region calls copy into the vectors, so there are no pinned array elements to release
    // afterwards.
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    std::vector<glanport::TouchPoint> touches(static_cast<size_t>(count));
    for (size_t i = 0; i < touches.size(); ++i) {
        touches[i] = glanport::TouchPoint{idValues[i], xValues[i], yValues[i]};
    }
    return touches;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_wimblet_GlanportRenderer_nativeInit(JNIEnv* env, jclass, jint width, jint height,
                                                                jstring environmentJson) {
    // The thread that starts the library is the renderer's: every other call must come on it.
    glanport::EngineThread::adoptCurrent();
    GlanportRenderer::init(width, height, glanport::JavaStrings::toUtf8(env, environmentJson));
}

JNIEXPORT void JNICALL Java_wimblet_GlanportRenderer_nativeRender(JNIEnv*, jclass) {
    GlanportRenderer::drawFrame();
}

JNIEXPORT void JNICALL Java_wimblet_GlanportRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                        jfloat y) {
    // The values are captured by copy, since a queued closure can run after this native has
    // returned.
    glanport::EngineThread::runOrPost("touch began", [id, x, y] {
        GlanportRenderer::touchBegan(glanport::TouchPoint{id, x, y});
    });
}

JNIEXPORT void JNICALL Java_wimblet_GlanportRenderer_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                       jfloatArray xs, jfloatArray ys) {
    // The arrays are read while the closure is being built, on the calling thread: the JNIEnv
    // belongs to that thread and the array references end with this call. The closure carries only
    // plain values to the engine thread.
    glanport::EngineThread::runOrPost("touches moved", [touches = touchesFrom(env, ids, xs, ys)] {
        GlanportRenderer::touchesMoved(touches);
    });
}

JNIEXPORT void JNICALL Java_wimblet_GlanportRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                      jfloat y) {
    glanport::EngineThread::runOrPost("touch ended", [id, x, y] {
        GlanportRenderer::touchEnded(glanport::TouchPoint{id, x, y});
    });
}

JNIEXPORT void JNICALL Java_wimblet_GlanportRenderer_nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids,
                                                                         jfloatArray xs, jfloatArray ys) {
    // Converted before queuing for the same reason as in the move native.
    glanport::EngineThread::runOrPost("touches cancelled", [touches = touchesFrom(env, ids, xs, ys)] {
        GlanportRenderer::touchesCancelled(touches);
    });
}

JNIEXPORT jboolean JNICALL Java_wimblet_GlanportRenderer_nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    // The host needs the answer at once; from another thread the key is handled at the next frame and
    // reported as not used.
    if (!glanport::EngineThread::isCurrent()) {
        glanport::EngineThread::runOrPost("key down", [keyCode] { GlanportRenderer::keyDown(keyCode); });
        return JNI_FALSE;
    }
    return GlanportRenderer::keyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_wimblet_GlanportRenderer_nativeOnPause(JNIEnv*, jclass) {
    // From another thread the pause is queued, so this can return before the frame loop has
    // stopped.
    glanport::EngineThread::runOrPost("pause", [] { GlanportRenderer::pause(); });
}

JNIEXPORT void JNICALL Java_wimblet_GlanportRenderer_nativeOnResume(JNIEnv*, jclass) {
    glanport::EngineThread::runOrPost("resume", [] { GlanportRenderer::resume(); });
}

}  // extern "C"
