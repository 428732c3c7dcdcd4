/*
 * Connects the Java side's player and camera calls to one live LauncherMedia, and draws its movie
 * and camera picture beneath the app's scene. The natives find the instance through g_current,
 * which the constructor sets and the destructor clears, so a call made outside that time does
 * nothing or returns a fallback. Each frame the underlay calls drawUnderlay(), which uploads a
 * picture only when it has changed and then draws it; advance() moves the player and the camera
 * on. After a context loss, onContextLost() marks the uploads as gone so the next draw repeats
 * them.
 */
#include "desktop/media/LauncherMedia.h"

#include <utility>
#include <vector>

#include "base/Log.h"
#include "desktop/media/SdlMovieAudio.h"
#include "engine/renderer/GLContextProvider.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Director.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace {

constexpr const char* kNativeClass = "wimblet/desktop/LauncherMedia";

// Not owned. A plain pointer without a lock, which relies on the natives and the object's lifetime
// staying on the engine thread.
LauncherMedia* g_current = nullptr;

// Copies the Java string, so the result outlives the JNI buffer released here. A null string gives
// an empty one, which the player or camera then receives as it is.
std::string utf8(JNIEnv* env, jstring text) {
    if (!text) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string value = chars ? chars : "";
    if (chars) {
        env->ReleaseStringUTFChars(text, chars);
    }
    return value;
}

// Runs the call on the live player, or drops it when no LauncherMedia exists. The player reference
// is valid only inside the call.
template <typename Call>
void withPlayer(Call call) {
    if (LauncherMedia* media = LauncherMedia::current()) {
        call(media->player());
    }
}

jboolean JNICALL attached(JNIEnv*, jclass) {
    return LauncherMedia::current() ? JNI_TRUE : JNI_FALSE;
}

void JNICALL playerStart(JNIEnv*, jclass) {
    withPlayer([](MoviePlayer& player) { player.start(); });
}

void JNICALL playerEnd(JNIEnv*, jclass) {
    withPlayer([](MoviePlayer& player) { player.end(); });
}

void JNICALL playerLoadFile(JNIEnv* env, jclass, jstring path) {
    const std::string file = utf8(env, path);
    withPlayer([&](MoviePlayer& player) { player.loadFile(file); });
}

void JNICALL playerLoadPack(JNIEnv* env, jclass, jstring pack, jstring movie, jstring image) {
    const std::string packPath = utf8(env, pack);
    const std::string movieEntry = utf8(env, movie);
    const std::string imageEntry = utf8(env, image);
    withPlayer([&](MoviePlayer& player) { player.loadPack(packPath, movieEntry, imageEntry); });
}

void JNICALL playerLoadUrl(JNIEnv* env, jclass, jstring url) {
    const std::string address = utf8(env, url);
    withPlayer([&](MoviePlayer& player) { player.loadUrl(address); });
}

void JNICALL playerPlay(JNIEnv*, jclass) {
    withPlayer([](MoviePlayer& player) { player.play(); });
}

void JNICALL playerPause(JNIEnv*, jclass) {
    withPlayer([](MoviePlayer& player) { player.pause(); });
}

void JNICALL playerSeek(JNIEnv*, jclass, jint position) {
    withPlayer([position](MoviePlayer& player) { player.seek(position); });
}

void JNICALL playerSetViewMode(JNIEnv*, jclass, jint mode) {
    withPlayer([mode](MoviePlayer& player) { player.setViewMode(mode); });
}

// Four numbers an event: kind, flag, position, duration.
jintArray JNICALL playerEvents(JNIEnv* env, jclass) {
    // Two events make eight numbers, the second starting at index 4, so the Java reader must step
    // by four and keep this order. Without a player the list stays empty and Java gets an array of
    // length 0, not null.
    std::vector<jint> flat;
    withPlayer([&](MoviePlayer& player) {
        for (const MoviePlayer::Event& event : player.takeEvents()) {
            flat.insert(flat.end(),
                        {static_cast<jint>(event.kind), event.flag ? 1 : 0, event.position, event.duration});
        }
    });
    jintArray array = env->NewIntArray(static_cast<jsize>(flat.size()));
    // The array is null only when the allocation failed; null then goes back to Java with the
    // exception still pending.
    if (array && !flat.empty()) {
        env->SetIntArrayRegion(array, 0, static_cast<jsize>(flat.size()), flat.data());
    }
    return array;
}

// The type of `otherwise` is whatever the call returns, and a parameter cannot be void. That is
// why callers with nothing to report, such as cameraPlace, return a dummy 0 and pass 0 as the
// fallback.
template <typename Call>
auto withCamera(Call call, decltype(call(std::declval<LauncherMedia&>())) otherwise) {
    LauncherMedia* media = LauncherMedia::current();
    return media ? call(*media) : otherwise;
}

void JNICALL cameraPlace(JNIEnv*, jclass, jfloat x, jfloat y, jfloat width, jfloat height) {
    withCamera(
        [&](LauncherMedia& media) {
            media.camera().place(x, y, width, height);
            return 0;
        },
        0);
}

jint JNICALL cameraStart(JNIEnv* env, jclass, jstring choice) {
    const std::string source = utf8(env, choice);
    return withCamera([&](LauncherMedia& media) { return media.camera().start(source); },
                      CameraFeed::kStateUnusable);
}

void JNICALL cameraEnd(JNIEnv*, jclass) {
    withCamera(
        [](LauncherMedia& media) {
            media.camera().end();
            return 0;
        },
        0);
}

jint JNICALL cameraSwitch(JNIEnv*, jclass) {
    return withCamera([](LauncherMedia& media) { return media.camera().switchSource(); },
                      CameraFeed::kStateUnusable);
}

// Reading the state also clears it in the feed, so a failure is reported to one caller once; 0
// means nothing new.
jint JNICALL cameraState(JNIEnv*, jclass) {
    return withCamera([](LauncherMedia& media) { return media.camera().takeState(); }, 0);
}

jboolean JNICALL cameraCapture(JNIEnv* env, jclass, jstring path) {
    const std::string target = utf8(env, path);
    return withCamera([&](LauncherMedia& media) { return media.capturePhoto(target); }, false) ? JNI_TRUE
                                                                                               : JNI_FALSE;
}

}  // namespace

LauncherMedia::LauncherMedia(bool headless, int surfaceWidth, int surfaceHeight)
    : _camera(headless), _surfaceWidth(surfaceWidth), _surfaceHeight(surfaceHeight) {
    // A device that does not open is dropped, so the player gets a null audio pointer, just as in
    // a headless run, and the launcher goes on without sound.
    if (!headless) {
        _audio = std::make_unique<SdlMovieAudio>();
        if (!_audio->isOpen()) {
            _audio.reset();
        }
    }
    // The player holds a raw pointer to the audio object, so _audio must be settled before this
    // line and must outlive the player.
    _player = std::make_unique<MoviePlayer>(_audio.get(), headless);
    // Set last, once the player exists, because the natives dereference it without a check.
    g_current = this;
}

LauncherMedia::~LauncherMedia() {
    // The stored renderer may have been replaced since attach(), so it is touched only while the
    // director still holds the same one. Removing the underlay matters because its callback
    // captures `this`.
    if (_renderer && glanport::Director::getInstance()->getRenderer() == _renderer) {
        _renderer->setUnderlay(nullptr);
    }
    g_current = nullptr;
    // The decoder and its sound go before the audio device.
    _player.reset();
}

LauncherMedia* LauncherMedia::current() {
    return g_current;
}

bool LauncherMedia::registerNatives(JNIEnv* env, std::string& error) {
    jclass owner = env->FindClass(kNativeClass);
    if (!owner) {
        // A failed FindClass leaves a Java exception pending, and most JNI calls may not be made
        // until it is cleared.
        env->ExceptionClear();
        error = std::string("the host classes lack ") + kNativeClass;
        return false;
    }
    // Each row's name and signature must match a native method declared in the Java class, and the
    // function behind it must take the same arguments: \"(FFFF)V\" goes with cameraPlace's four
    // jfloat values. The cast to void* hides a mismatch in the C++ types from the compiler, so
    // change both sides together.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeAttached"), const_cast<char*>("()Z"), reinterpret_cast<void*>(attached)},
        {const_cast<char*>("nativePlayerStart"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(playerStart)},
        {const_cast<char*>("nativePlayerEnd"), const_cast<char*>("()V"), reinterpret_cast<void*>(playerEnd)},
        {const_cast<char*>("nativePlayerLoadFile"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(playerLoadFile)},
        {const_cast<char*>("nativePlayerLoadPack"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(playerLoadPack)},
        {const_cast<char*>("nativePlayerLoadUrl"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(playerLoadUrl)},
        {const_cast<char*>("nativePlayerPlay"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(playerPlay)},
        {const_cast<char*>("nativePlayerPause"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(playerPause)},
        {const_cast<char*>("nativePlayerSeek"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(playerSeek)},
        {const_cast<char*>("nativePlayerSetViewMode"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(playerSetViewMode)},
        {const_cast<char*>("nativePlayerEvents"), const_cast<char*>("()[I"),
         reinterpret_cast<void*>(playerEvents)},
        {const_cast<char*>("nativeCameraPlace"), const_cast<char*>("(FFFF)V"),
         reinterpret_cast<void*>(cameraPlace)},
        {const_cast<char*>("nativeCameraStart"), const_cast<char*>("(Ljava/lang/String;)I"),
         reinterpret_cast<void*>(cameraStart)},
        {const_cast<char*>("nativeCameraEnd"), const_cast<char*>("()V"), reinterpret_cast<void*>(cameraEnd)},
        {const_cast<char*>("nativeCameraSwitch"), const_cast<char*>("()I"),
         reinterpret_cast<void*>(cameraSwitch)},
        {const_cast<char*>("nativeCameraState"), const_cast<char*>("()I"),
         reinterpret_cast<void*>(cameraState)},
        {const_cast<char*>("nativeCameraCapture"), const_cast<char*>("(Ljava/lang/String;)Z"),
         reinterpret_cast<void*>(cameraCapture)},
    };
    // JNI copies what it needs from the table, so a local array is enough.
    const jint result = env->RegisterNatives(owner, methods, sizeof methods / sizeof methods[0]);
    env->DeleteLocalRef(owner);
    if (result != JNI_OK) {
        env->ExceptionClear();
        error = std::string("the natives of ") + kNativeClass + " do not match its methods";
        return false;
    }
    return true;
}

bool LauncherMedia::attach(glanport::Renderer* renderer, glanport::GLContextProvider* surface) {
    // The surface is kept even when there is no renderer, because capturePhoto() still takes its
    // size from it.
    _surface = surface;
    _renderer = surface ? renderer : nullptr;
    if (!_renderer) {
        return false;
    }
    // The size is read at each draw, so a resized window needs no new attach(). The callback holds
    // both raw pointers, so the surface must live as long as the underlay is set.
    renderer->setUnderlay(
        [this, surface] { return drawUnderlay(surface->getWidthInPixels(), surface->getHeightInPixels()); });
    return true;
}

// Compares with the director's present renderer, so the answer turns false once another renderer
// takes its place, until attach() is called with the new one.
bool LauncherMedia::drawsUnderRenderer() const {
    return _renderer && glanport::Director::getInstance()->getRenderer() == _renderer;
}

// The old GL names died with the context, so the drawer forgets them without deleting. Resetting
// the markers makes the next draw upload again: a camera that shows a picture has a generation of
// at least 1, which never matches 0 here.
void LauncherMedia::onContextLost() {
    _drawer.forgetGLObjects();
    _uploadedStill = 0;
    _uploadedCamera = 0;
    _pictureStale = true;
}

void LauncherMedia::advance(double dtSeconds) {
    _player->advance(dtSeconds);
    _camera.advance(dtSeconds);
}

bool LauncherMedia::capturePhoto(const std::string& path) {
    // The photo's crop depends on the shape of the window, so the live surface size wins over the
    // size given at construction.
    const int width = _surface ? _surface->getWidthInPixels() : _surfaceWidth;
    const int height = _surface ? _surface->getHeightInPixels() : _surfaceHeight;
    std::string error;
    if (!_camera.capture(path, width, height, error)) {
        glanport::log(glanport::LogPriority::Warn, "Camera", "%s", error.c_str());
        return false;
    }
    return true;
}

bool LauncherMedia::drawCamera(int surfaceWidth, int surfaceHeight) {
    const CameraPicture* picture = _camera.picture();
    if (!picture) {
        return false;
    }
    // The generation moves with each new picture, so a webcam slower than the display is uploaded
    // once per picture and not once per frame.
    if (_uploadedCamera != _camera.pictureGeneration()) {
        _drawer.uploadRgba(picture->rgba.data(), picture->width, picture->height, MediaDrawer::kCameraSlot);
        _uploadedCamera = _camera.pictureGeneration();
    }
    float left = 0, bottom = 0, width = 0, height = 0;
    _camera.previewBox(surfaceWidth, surfaceHeight, left, bottom, width, height);
    // Covering the box crops the picture evenly around its centre, the same cut
    // CameraFeed::capture() makes; change one and the photo no longer matches the preview.
    const MediaPlacement placement =
        MediaPlacement::inBox(left, bottom, width, height, static_cast<float>(picture->width),
                              static_cast<float>(picture->height), true);
    return _drawer.drawRgba(MediaDrawer::kCameraSlot, placement, surfaceWidth, surfaceHeight);
}

bool LauncherMedia::drawUnderlay(int surfaceWidth, int surfaceHeight) {
    if (surfaceWidth <= 0 || surfaceHeight <= 0) {
        return false;
    }
    // Both draws run before the results are joined, because a direct `||` would skip the camera
    // whenever the movie drew. The camera comes second and so lies on top of the movie.
    const bool movie = drawMovie(surfaceWidth, surfaceHeight);
    const bool camera = drawCamera(surfaceWidth, surfaceHeight);
    return movie || camera;
}

bool LauncherMedia::drawMovie(int surfaceWidth, int surfaceHeight) {
    if (!_player->isShown() || surfaceWidth <= 0 || surfaceHeight <= 0) {
        return false;
    }
    // The flag is only raised here and stays up until a picture has been handed to the drawer, so
    // a context loss between two movie pictures still leads to a fresh upload, even while paused.
    if (_player->updatePicture()) {
        _pictureStale = true;
    }
    if (_pictureStale && _player->picture()) {
        _drawer.uploadPicture(*_player->picture());
        _pictureStale = false;
    }
    const bool cover = _player->viewMode() == MoviePlayer::kViewCover;
    const auto width = static_cast<float>(surfaceWidth);
    const auto height = static_cast<float>(surfaceHeight);
    if (const AVFrame* picture = _player->picture()) {
        // Pixels need not be square: a 720x576 picture with a 16:15 pixel aspect is placed as
        // 768x576. An unset aspect, such as 0/1, counts as square.
        const AVRational aspect = picture->sample_aspect_ratio;
        const float pixelAspect =
            aspect.num > 0 && aspect.den > 0 ? static_cast<float>(av_q2d(aspect)) : 1.0f;
        const MediaPlacement placement =
            MediaPlacement::inBox(0, 0, width, height, static_cast<float>(picture->width) * pixelAspect,
                                  static_cast<float>(picture->height), cover);
        return _drawer.drawPicture(placement, surfaceWidth, surfaceHeight);
    }
    // The still image shows only while the player has no movie picture, since the branch above
    // returns first.
    if (const glanport::Image* still = _player->still()) {
        if (_uploadedStill != _player->stillGeneration()) {
            _drawer.uploadRgba(still->getData().data(), still->getWidth(), still->getHeight(),
                               MediaDrawer::kStillSlot);
            _uploadedStill = _player->stillGeneration();
        }
        const MediaPlacement placement =
            MediaPlacement::inBox(0, 0, width, height, static_cast<float>(still->getWidth()),
                                  static_cast<float>(still->getHeight()), cover);
        return _drawer.drawRgba(MediaDrawer::kStillSlot, placement, surfaceWidth, surfaceHeight);
    }
    return false;
}
