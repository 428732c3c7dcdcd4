#pragma once

// The screen that currently owns the host's video player. Positions and durations are in the unit seek()
// takes.

class MoviePlayerProxyHandler {
public:
    virtual void onMoviePlayerPrepared(bool ok, int position, int duration) = 0;
    virtual void onMoviePlayerPlayingInfo(bool playing, int position, int duration) = 0;
    virtual void onMoviePlayerComplete() = 0;
    virtual void onMoviePlayerError() = 0;
    // The bytes belong to the host and are valid only during the call: copy what is kept.
    virtual void onScreenShotReceived(void* bytes, int length) = 0;
    virtual ~MoviePlayerProxyHandler() = default;
};
