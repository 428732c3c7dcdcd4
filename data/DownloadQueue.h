#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "bridge/KivGameContentProxyHandler.h"
#include "data/AlbumData.h"
#include "data/OnAlbumDownloadStateListener.h"

// The queue that downloads the packs of the lessons not yet on the device, one at a time under the content
// proxy's tag 0: it orders the albums, checks the free space, retries failed packs a bounded number of times,
// verifies a finished pack once and tells the album listener. DataManager offers it behind its own methods.
class DownloadQueue {
public:
    struct Entry {
        std::string url;
        int albumId = 0;
        std::string lang;
        int attempts = 0;
    };

    // The numbers are DataManager's queue states.
    enum State : int { Idle = 0, Downloading = 1, Stopped = 2 };

    // What the queue needs from the catalogue and the app around it.
    class Catalogue {
    public:
        virtual std::vector<int> albumIds() = 0;
        virtual AlbumData* album(int id) = 0;
        virtual AlbumData* album(const std::string& lang, int id) = 0;
        // A short notice, and a message box the user acknowledges; both by text key.
        virtual void toast(const char* key) = 0;
        virtual void message(const char* key) = 0;
        virtual ~Catalogue() = default;
    };

    static constexpr int kDownloadTag = 0;

    explicit DownloadQueue(Catalogue& catalogue) : _catalogue(catalogue) {}

    // Every downloadable album in catalogue order, `albumId` first.
    void start(int albumId);
    // The first and second halves of the catalogue interleaved, from position `start` of each half on.
    void startByCategory(int start);
    void stop(bool showToast);
    void next();
    bool isDownloading() const { return _state == Downloading; }
    // -1 unless a download runs.
    int currentAlbumId() const { return _state == Downloading ? _current.albumId : -1; }
    bool hasDownloadable();
    void setListener(OnAlbumDownloadStateListener* listener) { _listener = listener; }
    OnAlbumDownloadStateListener* listener() const { return _listener; }
    State state() const { return _state; }

    void onDownloadState(const char* url, uint64_t downloaded, uint64_t total,
                         KivGameContentProxyHandler::DownloadState state);

    // Back to the state at process start (tests).
    void reset();

    static bool isDownloadable(const AlbumData* album);

private:
    void enqueue(int id, int frontId);
    void startFilled();
    void finishPack(const Entry& entry, const char* url);
    bool retry(const Entry& entry, int maxAttempts);

    Catalogue& _catalogue;
    Entry _current;
    State _state = Idle;
    std::deque<Entry> _queue;
    OnAlbumDownloadStateListener* _listener = nullptr;
    double _stopTime = 0;
};
