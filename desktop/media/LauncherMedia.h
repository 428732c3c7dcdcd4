#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "desktop/media/CameraFeed.h"
#include "desktop/media/MediaDrawer.h"
#include "desktop/media/MoviePlayer.h"

class SdlMovieAudio;
namespace glanport {
class GLContextProvider;
class Renderer;
}  // namespace glanport

// The launcher's media as the host's Java side reaches them: the natives of wimblet.desktop.LauncherMedia,
// which the desktop player and camera services call on the engine thread, and the picture drawn each frame
// under the app's scene (the renderer's underlay). A windowed run plays the sound on an audio device of its
// own; a headless run is silent and waits for each picture, so its frames show the same every run.
class LauncherMedia {
public:
    // The surface size the camera's photo is cut for until a surface is attached.
    explicit LauncherMedia(bool headless, int surfaceWidth = 1280, int surfaceHeight = 720);
    ~LauncherMedia();
    LauncherMedia(const LauncherMedia&) = delete;
    LauncherMedia& operator=(const LauncherMedia&) = delete;

    // Binds the natives; false (with the reason) when the host classes lack the class.
    bool registerNatives(JNIEnv* env, std::string& error);
    // Draws under the renderer's scene into the surface, from now on (again after a context loss); false
    // without a renderer, and the launcher then draws the media itself right after its clear.
    bool attach(glanport::Renderer* renderer, glanport::GLContextProvider* surface);
    // Whether the director's renderer draws the media under its scene.
    bool drawsUnderRenderer() const;
    void onContextLost();
    // Frame time passed (after the frame was drawn, before the services' frame step reads the events).
    void advance(double dtSeconds);

    MoviePlayer& player() { return *_player; }
    CameraFeed& camera() { return _camera; }
    // The photo of what the camera preview shows now, as a PNG at the path.
    bool capturePhoto(const std::string& path);
    // What the underlay draws into a surface of that size; true when it drew.
    bool drawUnderlay(int surfaceWidth, int surfaceHeight);

    // The instance the natives reach; null when none lives.
    static LauncherMedia* current();

private:
    bool drawMovie(int surfaceWidth, int surfaceHeight);
    bool drawCamera(int surfaceWidth, int surfaceHeight);

    std::unique_ptr<SdlMovieAudio> _audio;
    std::unique_ptr<MoviePlayer> _player;
    CameraFeed _camera;
    MediaDrawer _drawer;
    glanport::Renderer* _renderer = nullptr;
    glanport::GLContextProvider* _surface = nullptr;
    int _uploadedCamera = 0;
    int _uploadedStill = 0;
    // The current picture is not in the textures (a new one came, or the context was lost).
    bool _pictureStale = true;
    int _surfaceWidth;
    int _surfaceHeight;
};
