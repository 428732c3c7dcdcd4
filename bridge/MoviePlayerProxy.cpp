/*
 * Drives the host's video player and brings its events back to the screen using it. Commands go
 * from a member function through a STATICCALL function to a static Java method and report nothing
 * directly. Events enter through the native functions at the end and run on the engine thread,
 * where the handler is looked up at the moment of delivery. Four of them carry plain values or
 * nothing; the screenshot carries a Java byte array and needs separate paths for the engine thread
 * and other threads.
 */
#include "bridge/MoviePlayerProxy.h"

#include <jni.h>

#include <vector>

#include "base/Log.h"
#include "bridge/HostStaticCall.h"
#include "engine/base/EngineThread.h"
#include "engine/jni/JavaVMAccess.h"

namespace {

constexpr const char* kTag = "MoviePlayerProxy";
constexpr const char* kClassPath = "wimblet/common/MoviePlayerProxy";

HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

// Call this inside the engine-thread job, not before posting it. A pointer fetched earlier could
// belong to a screen that has since left or been replaced. The result is null while no screen uses
// the player, so callers have to test it.
MoviePlayerProxyHandler* currentHandler() {
    return MoviePlayerProxy::sharedInstance()->getHandler();
}

}  // namespace

void STATICCALL_MoviePlayerProxy_startMoviePlayer() {
    // Built on the first call and reused afterwards; each function needs its own because the site
    // fixes the method name and signature.
    static HostMethodSite site(kClassPath, "startMoviePlayer", "()V");
    hostCall(site).callVoid();
}

void STATICCALL_MoviePlayerProxy_endMoviePlayer() {
    static HostMethodSite site(kClassPath, "endMoviePlayer", "()V");
    hostCall(site).callVoid();
}

void STATICCALL_MoviePlayerProxy_play() {
    static HostMethodSite site(kClassPath, "play", "()V");
    hostCall(site).callVoid();
}

void STATICCALL_MoviePlayerProxy_pause() {
    static HostMethodSite site(kClassPath, "pause", "()V");
    hostCall(site).callVoid();
}

void STATICCALL_MoviePlayerProxy_seek(int position) {
    static HostMethodSite site(kClassPath, "seek", "(I)V");
    hostCall(site).callVoid(position);
}

void STATICCALL_MoviePlayerProxy_loadMovie(const char* url) {
    static HostMethodSite site(kClassPath, "loadMovie", "(Ljava/lang/String;)V");
    hostCall(site).callVoid(url);
}

void STATICCALL_MoviePlayerProxy_loadMovieNPK(const char* packPath, const char* movieEntry,
                                              const char* imageEntry) {
    // The three strings in the signature stand for the three arguments by position. They share one
    // type, so a swapped order would still compile and match the signature.
    static HostMethodSite site(kClassPath, "loadMovieNPK",
                               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    hostCall(site).callVoid(packPath, movieEntry, imageEntry);
}

void STATICCALL_MoviePlayerProxy_setViewMode(int mode) {
    static HostMethodSite site(kClassPath, "setViewMode", "(I)V");
    hostCall(site).callVoid(mode);
}

MoviePlayerProxy* MoviePlayerProxy::sharedInstance() {
    // Never deleted, so an event arriving late during shutdown still finds a valid instance.
    static MoviePlayerProxy* instance = new MoviePlayerProxy();
    return instance;
}

// Replaces the current handler without comparing, null included. When one screen follows another,
// the leaving screen's null has to come before the new screen sets itself, or it would clear the
// newcomer.
void MoviePlayerProxy::setHandler(MoviePlayerProxyHandler* handler) {
    _handler.set(handler);
}

MoviePlayerProxyHandler* MoviePlayerProxy::getHandler() const {
    return _handler.get();
}

void MoviePlayerProxy::startMoviePlayer() {
    STATICCALL_MoviePlayerProxy_startMoviePlayer();
}

void MoviePlayerProxy::endMoviePlayer() {
    STATICCALL_MoviePlayerProxy_endMoviePlayer();
}

void MoviePlayerProxy::play() {
    STATICCALL_MoviePlayerProxy_play();
}

void MoviePlayerProxy::pause() {
    STATICCALL_MoviePlayerProxy_pause();
}

void MoviePlayerProxy::seek(int position) {
    STATICCALL_MoviePlayerProxy_seek(position);
}

void MoviePlayerProxy::loadMovie(const char* url) {
    STATICCALL_MoviePlayerProxy_loadMovie(url);
}

void MoviePlayerProxy::loadMovieNPK(const char* packPath, const char* movieEntry, const char* imageEntry) {
    STATICCALL_MoviePlayerProxy_loadMovieNPK(packPath, movieEntry, imageEntry);
}

void MoviePlayerProxy::setViewMode(int mode) {
    STATICCALL_MoviePlayerProxy_setViewMode(mode);
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_common_MoviePlayerProxy_nativeNotifyOnPrepareComplete(
    JNIEnv*, jclass, jboolean ok, jint position, jint duration) {
    // The lambda holds its values by copy, because it may run after this function has returned. It
    // uses neither env nor a Java reference, which would not be valid on another thread.
    glanport::EngineThread::runOrPost("MoviePlayerProxy prepared",
                                      [prepared = ok != JNI_FALSE, position, duration] {
                                          if (MoviePlayerProxyHandler* handler = currentHandler()) {
                                              handler->onMoviePlayerPrepared(prepared, position, duration);
                                          }
                                      });
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_common_MoviePlayerProxy_nativeNotifyOnPlayingInfo(
    JNIEnv*, jclass, jboolean playing, jint position, jint duration) {
    glanport::EngineThread::runOrPost(
        "MoviePlayerProxy playing", [isPlaying = playing != JNI_FALSE, position, duration] {
            // With no handler set the report is dropped, not kept: a screen that registers later
            // learns the state from the next report.
            if (MoviePlayerProxyHandler* handler = currentHandler()) {
                handler->onMoviePlayerPlayingInfo(isPlaying, position, duration);
            }
        });
}

extern "C" JNIEXPORT void JNICALL
Java_wimblet_common_MoviePlayerProxy_nativeNotifyOnMoviePlayerComplete(JNIEnv*, jclass) {
    glanport::EngineThread::runOrPost("MoviePlayerProxy complete", [] {
        if (MoviePlayerProxyHandler* handler = currentHandler()) {
            handler->onMoviePlayerComplete();
        }
    });
}

extern "C" JNIEXPORT void JNICALL
Java_wimblet_common_MoviePlayerProxy_nativeNotifyOnMoviePlayerError(JNIEnv*, jclass) {
    glanport::EngineThread::runOrPost("MoviePlayerProxy error", [] {
        if (MoviePlayerProxyHandler* handler = currentHandler()) {
            handler->onMoviePlayerError();
        }
    });
}

// Delivers a picture along one of two paths. Off the engine thread the bytes are copied into a
// vector that the posted job owns; on the engine thread they are read from the VM and delivered
// before returning. A null image reaches no handler on either path, while an empty array is
// delivered with length 0.
extern "C" JNIEXPORT void JNICALL
Java_wimblet_common_MoviePlayerProxy_nativeNotifyOnScreenShotReceived(JNIEnv* env, jclass, jbyteArray image) {
    if (!glanport::EngineThread::isCurrent()) {
        // The VM's array is this thread's to read: the picture is copied and handed over whole.
        std::vector<jbyte> copy(image ? static_cast<size_t>(env->GetArrayLength(image)) : 0);
        // A null or empty array leaves nothing to copy, and GetArrayLength above is likewise
        // skipped for null, which JNI does not accept there.
        if (image && !copy.empty()) {
            env->GetByteArrayRegion(image, 0, static_cast<jsize>(copy.size()), copy.data());
        }
        // hasImage is carried along because a null image and an empty array both give an empty
        // vector. The lambda is mutable since the handler takes a non-const pointer. For an empty
        // picture data() may be null, so a handler must go by the length.
        glanport::EngineThread::runOrPost(
            "MoviePlayerProxy screenshot", [copy, hasImage = image != nullptr]() mutable {
                if (MoviePlayerProxyHandler* handler = currentHandler()) {
                    if (hasImage) {
                        handler->onScreenShotReceived(copy.data(), static_cast<jsize>(copy.size()));
                    }
                }
            });
        return;
    }
    // From here on this is the engine thread, so the handler can be used directly. Looking it up
    // first avoids fetching the bytes when nobody wants them.
    MoviePlayerProxyHandler* handler = currentHandler();
    if (!handler) {
        return;
    }
    if (!image) {
        glanport::log(glanport::LogPriority::Warn, kTag, "Screenshot without an image dropped");
        return;
    }
    const jsize length = env->GetArrayLength(image);
    jbyte* bytes = env->GetByteArrayElements(image, nullptr);
    if (!bytes) {
        // The VM is out of memory and has an error pending; it must not stay pending on return to the host.
        glanport::JavaVMAccess::clearException(env, kTag, "reading a screenshot");
        return;
    }
    // Runs to completion before the release below, after which the pointer is invalid. Changes a
    // handler makes here reach the Java array; on the posted path they end with the copy.
    handler->onScreenShotReceived(bytes, length);
    // Mode 0 copies back what the handler may have changed and frees the VM's copy.
    env->ReleaseByteArrayElements(image, bytes, 0);
}
