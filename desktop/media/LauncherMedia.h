#pragma once

#include <jni.h>

#include <memory>
#include <string>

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
    explicit LauncherMedia(bool headless);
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
    // What the underlay draws into a surface of that size; true when it drew.
    bool drawUnderlay(int surfaceWidth, int surfaceHeight);

    // The instance the natives reach; null when none lives.
    static LauncherMedia* current();

private:
    bool drawMovie(int surfaceWidth, int surfaceHeight);

    std::unique_ptr<SdlMovieAudio> _audio;
    std::unique_ptr<MoviePlayer> _player;
    MediaDrawer _drawer;
    glanport::Renderer* _renderer = nullptr;
    int _uploadedStill = 0;
    // The current picture is not in the textures (a new one came, or the context was lost).
    bool _pictureStale = true;
};
