#pragma once

// A listener of downloads started under a tag (the album download queue, the data manager for tag 0).

#include <cstdint>

class KivGameContentProxyHandler {
public:
    // What a host report says about a download; the numbers are the host's. The host may report values beyond
    // these; they pass through as they are.
    enum class DownloadState : int32_t {
        Progress = 1,
        Complete = 2,
        // Complete as well; the URL keeps its tag, so later reports for it still reach the same listeners.
        CompleteKeepTag = 3,
        // Stopped without completing and not to be retried, as after a cancellation.
        EndedWithoutFile = 4,
        NetworkFailure = 5,
        Failure = 6,
    };

    virtual void onKivGameContentProxyDownloadState(const char* url, uint64_t downloaded, uint64_t total,
                                                    DownloadState state) = 0;
    virtual ~KivGameContentProxyHandler() = default;
};
