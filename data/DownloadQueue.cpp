/*
 * Downloads lesson packs one at a time. start and startByCategory refill the queue with the packs
 * still missing, next hands the front entry to the content proxy, and onDownloadState answers each
 * matching report by recording progress, finishing or retrying the pack, and moving on. The state
 * becomes Downloading in next and Stopped in stop, and returns to Idle when the queue runs dry or
 * a restart finds the stop long enough ago. Entries hold an album id and language instead of
 * pointers, so the catalogue may be parsed again during a download.
 */
#include "data/DownloadQueue.h"

#include <algorithm>
#include <cstdint>

#include "base/strutil.h"
#include "bridge/KivGameContentProxy.h"
#include "bridge/KivGamePatcher.h"
#include "bridge/KivGameProperty.h"
#include "bridge/KivGameUtils.h"
#include "bridge/KivGameWebLog.h"
#include "data/WebData.h"

namespace {

// Gives keys such as "calced_npk_checksum_12_en", the same that DataManager reads and clears;
// change both together.
constexpr const char* kVerifiedChecksumKeyFormat = "calced_npk_checksum_%d_%s";

// A restart this soon after a stop waits for the stopped download's last report, so that report cannot be
// taken for one of the new queue's.
constexpr double kRestartGuardSeconds = 2.0;
// Room for a pack's index and temporary files even when little of the pack is left to fetch.
constexpr int kMinimumFreeBytes = 1048576;
constexpr int kHandlerCallbackFrequency = 100;
constexpr int kNetworkFailureRetryLimit = 3;
constexpr int kOtherFailureRetryLimit = 2;
constexpr const char* kDownloadCompleteEvent = "download_complete";
constexpr const char* kDownloadCompleteItem = "item_name";

// Only a file whose size and checksum are known can be fetched and verified.
bool isFetchable(const WebData& web) {
    return web.getSize() >= 1 && !web.getChecksum().empty();
}

KivGameContentProxy* contentProxy() {
    return KivGameContentProxy::sharedInstance();
}

KivGameProperty* properties() {
    return KivGameProperty::sharedInstance();
}

std::string propertyKey(const char* format, int albumId, const std::string& lang) {
    return strutil::format(format, albumId, lang.c_str());
}

}  // namespace

// With _current emptied, a late report for a pack's URL no longer matches and onDownloadState
// drops it.
void DownloadQueue::reset() {
    _current = Entry();
    _state = Idle;
    _queue.clear();
    _listener = nullptr;
    _stopTime = 0;
}

bool DownloadQueue::isDownloadable(const AlbumData* album) {
    return album && album->getWebData() && isFetchable(*album->getWebData()) && !album->isDownloaded();
}

void DownloadQueue::enqueue(int id, int frontId) {
    const AlbumData* album = _catalogue.album(id);
    if (!isDownloadable(album)) {
        return;
    }
    // The album's language is stored with the entry, so a later change of the selected language
    // does not redirect the download to another pack.
    Entry entry{album->getWebData()->getUrl(), id, album->getLang(), 0};
    if (id == frontId) {
        _queue.push_front(entry);
    } else {
        _queue.push_back(entry);
    }
}

// With albums 1 to 4 missing and albumId 3 the queue becomes 3, 1, 2, 4. An album that is already
// on the device is skipped even if it was asked for.
void DownloadQueue::start(int albumId) {
    stop(false);
    _queue.clear();
    for (int id : _catalogue.albumIds()) {
        enqueue(id, albumId);
    }
    startFilled();
}

void DownloadQueue::startByCategory(int start) {
    stop(false);
    _queue.clear();
    // Alternates between the two halves of the list, beginning at the offset and wrapping within
    // each half. Eight albums and a start of 1 visit positions 1, 5, 2, 6, 3, 7, 0, 4. With fewer
    // than two albums half is 0 and the loop, with its remainder by half, is not entered.
    const std::vector<int> ids = _catalogue.albumIds();
    const size_t half = ids.size() / 2;
    const size_t offset = start < 0 ? 0 : static_cast<size_t>(start);
    for (size_t i = 0; i < half; ++i) {
        const size_t position = (i + offset) % half;
        enqueue(ids[position], start);
        enqueue(ids[position + half], start);
    }
    startFilled();
}

void DownloadQueue::startFilled() {
    // Five seconds after a stop the queue goes Idle and starts below. After one second it stays
    // Stopped but filled, and the stopped download's last report starts it through next.
    if (_state == Stopped &&
        KivGameUtils::sharedInstance()->timeFrom1970() - _stopTime > kRestartGuardSeconds) {
        _state = Idle;
        _current = Entry();
    }
    if (!_queue.empty() && _state == Idle) {
        _catalogue.toast("download_data");
        next();
    }
}

void DownloadQueue::stop(bool showToastNow) {
    // Also keeps a second stop from moving the stop time forward.
    if (_state != Downloading) {
        return;
    }
    // State and queue change before the cancel, so a report arriving during it can neither requeue
    // the pack nor start another. _current stays, since that report has to match it.
    _state = Stopped;
    _stopTime = KivGameUtils::sharedInstance()->timeFrom1970();
    _queue.clear();
    contentProxy()->cancelAllDownloads(kDownloadTag);
    if (showToastNow) {
        _catalogue.toast("download_data_hold");
    }
}

void DownloadQueue::next() {
    const WebData* web = nullptr;
    // Skips entries whose album or pack has left the catalogue since they were queued; an empty
    // queue ends in Idle.
    while (!web) {
        if (_queue.empty()) {
            _state = Idle;
            _current = Entry();
            return;
        }
        _state = Downloading;
        _current = _queue.front();
        _queue.pop_front();
        ++_current.attempts;
        const AlbumData* album = _catalogue.album(_current.lang, _current.albumId);
        web = album ? album->getWebData() : nullptr;
        if (!web) {
            _current = Entry();
        }
    }
    const char* url = _current.url.c_str();
    // In 64 bits: the difference of two host ints does not always fit in one.
    const int64_t need = std::max<int64_t>(
        static_cast<int64_t>(web->getSize()) - contentProxy()->getDownloadedSize(url), kMinimumFreeBytes);
    // Of a 50,000,000 byte pack with 49,500,000 present, 500,000 are missing, so the minimum of
    // 1,048,576 applies. That minimum also keeps need positive, which the unsigned cast relies on.
    if (contentProxy()->getFreeSpace() >= static_cast<uint64_t>(need)) {
        contentProxy()->setHandlerCallbackFrequency(kHandlerCallbackFrequency);
        contentProxy()->download(url, web->getChecksum().c_str(), true, kDownloadTag);
    } else {
        stop(true);
        _catalogue.message("external_storage_exceed_for_download");
    }
}

bool DownloadQueue::hasDownloadable() {
    for (int id : _catalogue.albumIds()) {
        if (isDownloadable(_catalogue.album(id))) {
            return true;
        }
    }
    return false;
}

void DownloadQueue::onDownloadState(const char* url, uint64_t downloaded, uint64_t total,
                                    KivGameContentProxyHandler::DownloadState state) {
    // Handlers below may start the next download, which replaces the current one.
    const Entry entry = _current;
    // A null URL, an album gone from the catalogue or a URL other than the current one ends here,
    // so reports of earlier downloads change nothing.
    AlbumData* album = url ? _catalogue.album(entry.lang, entry.albumId) : nullptr;
    if (!album || entry.url != url) {
        return;
    }
    switch (state) {
        case KivGameContentProxyHandler::DownloadState::Progress:
            // A host that does not know the size yet reports a total of 0.
            album->setProgress(total == 0 ? 0.0f
                                          : static_cast<float>(downloaded) / static_cast<float>(total));
            break;
        case KivGameContentProxyHandler::DownloadState::Complete:
        case KivGameContentProxyHandler::DownloadState::CompleteKeepTag:
            finishPack(entry, url);
            next();
            break;
        case KivGameContentProxyHandler::DownloadState::NetworkFailure:
            if (retry(entry, kNetworkFailureRetryLimit)) {
                next();
            } else {
                _catalogue.message("network_not_good");
                stop(true);
            }
            break;
        case KivGameContentProxyHandler::DownloadState::Failure:
            // A retried pack is at the front, so next takes it again; otherwise next moves on to
            // the following pack.
            retry(entry, kOtherFailureRetryLimit);
            next();
            break;
        default:
            // After a stop this finds an empty queue and returns to Idle, or begins the queue that
            // a quick restart has filled meanwhile.
            next();
            break;
    }
    // Comes last, so the listener already sees the state that next or stop has set.
    if (entry.albumId != 0 && _listener) {
        _listener->onAlbumDownloadState(entry.albumId, downloaded, total, state);
    }
}

void DownloadQueue::finishPack(const Entry& entry, const char* url) {
    const std::string key = propertyKey(kVerifiedChecksumKeyFormat, entry.albumId, entry.lang);
    // Hashing a whole pack is slow; a pack verified once stays verified until the catalogue changes it.
    if (properties()->getString(key.c_str(), "").empty()) {
        const std::string path = contentProxy()->getFilePathFromUrl(url);
        const std::string md5 = KivGamePatcher::sharedInstance()->calcMD5(path.c_str());
        // An empty hash is not stored; the key stays empty and the next completed download hashes
        // again.
        if (!md5.empty()) {
            properties()->setString(key.c_str(), md5);
        }
    }
    if (AlbumData* album = _catalogue.album(entry.lang, entry.albumId)) {
        album->setDownloaded(true);
    }
    KivGameWebLog::sharedInstance()->log(kDownloadCompleteEvent, kDownloadCompleteItem, url, nullptr);
}

bool DownloadQueue::retry(const Entry& entry, int maxAttempts) {
    // attempts rises by one in next and by one more here, so failures see 1, 3, 5: a limit of 3
    // allows three downloads in all, a limit of 2 allows two. A stopped queue gets nothing put
    // back.
    if (entry.attempts > maxAttempts || _state != Downloading || entry.albumId == 0) {
        return false;
    }
    Entry again = entry;
    ++again.attempts;
    _queue.push_front(again);
    return true;
}
