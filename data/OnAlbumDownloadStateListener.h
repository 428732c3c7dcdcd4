#pragma once

#include <cstdint>

#include "bridge/KivGameContentProxyHandler.h"

// The one screen that follows the album downloads (the main menu).
class OnAlbumDownloadStateListener {
public:
    virtual void onAlbumDownloadState(int albumId, uint64_t downloaded, uint64_t total,
                                      KivGameContentProxyHandler::DownloadState state) = 0;
    virtual ~OnAlbumDownloadStateListener() = default;
};
