#pragma once

// The host's video player, a native view over the engine's surface. Its events go to the one screen that owns
// the player at the time; the screen sets itself as the handler when it starts using the player and sets null
// when it is done, and events that arrive meanwhile are dropped.

#include "bridge/MoviePlayerProxyHandler.h"
#include "bridge/SingleHandler.h"

class MoviePlayerProxy {
public:
    static MoviePlayerProxy* sharedInstance();
    virtual ~MoviePlayerProxy() = default;

    void setHandler(MoviePlayerProxyHandler* handler);
    MoviePlayerProxyHandler* getHandler() const;

    void startMoviePlayer();
    void endMoviePlayer();
    void play();
    void pause();
    void seek(int position);
    // A file path or an http(s) address.
    void loadMovie(const char* url);
    // Plays an entry of a media pack; the pack's format is the host's.
    void loadMovieNPK(const char* packPath, const char* movieEntry, const char* imageEntry);
    void setViewMode(int mode);

private:
    MoviePlayerProxy() = default;

    SingleHandler<MoviePlayerProxyHandler> _handler;
};

void STATICCALL_MoviePlayerProxy_startMoviePlayer();
void STATICCALL_MoviePlayerProxy_endMoviePlayer();
void STATICCALL_MoviePlayerProxy_play();
void STATICCALL_MoviePlayerProxy_pause();
void STATICCALL_MoviePlayerProxy_seek(int position);
void STATICCALL_MoviePlayerProxy_loadMovie(const char* url);
void STATICCALL_MoviePlayerProxy_loadMovieNPK(const char* packPath, const char* movieEntry,
                                              const char* imageEntry);
void STATICCALL_MoviePlayerProxy_setViewMode(int mode);
