#pragma once

// A listener of downloads started under a tag (the album download queue, the data manager for tag 0).

#include <cstdint>

class KivGameContentProxyHandler {
public:
    // What a host report says about a download. The host may report values beyond these; they pass through as
    // is.
    enum DownloadState : int32_t {
        DOWNLOAD_STATE_PROGRESS = 1,
        DOWNLOAD_STATE_COMPLETE = 2,
        // Complete as well; the URL keeps its tag, so later reports for it still reach the same listeners.
        DOWNLOAD_STATE_COMPLETE_KEEP_TAG = 3,
        // Stopped without completing and not to be retried, as after a cancellation.
        DOWNLOAD_STATE_ENDED_WITHOUT_FILE = 4,
        DOWNLOAD_STATE_NETWORK_FAILURE = 5,
        DOWNLOAD_STATE_FAILURE = 6,
    };

    virtual void onKivGameContentProxyDownloadState(const char* url, uint64_t downloaded, uint64_t total,
                                                    DownloadState state) = 0;
    virtual ~KivGameContentProxyHandler() = default;
};
