/*
 * Runs a DownloadQueue against a fake album catalogue, a recording listener and a host whose calls
 * are written down. The tests fill the catalogue, call start, and then, where a download should
 * run, feed in the platform's reports by hand. Outcomes are read from the host's recorded calls,
 * the catalogue's notices, the listener's reports and the queue's own state.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DownloadQueue.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

using DownloadState = KivGameContentProxyHandler::DownloadState;
using jvmtest::host::answer;

// A catalogue of ten-byte albums in English, some of them already on the device; it writes down the notices.
class FakeCatalogue : public DownloadQueue::Catalogue {
public:
    // The URL and the third WebData argument come from the id, so album 5 yields "u5" and "c5",
    // the strings expected in the download calls. Use each id once: a repeat would be listed twice
    // and would destroy the album stored first.
    void add(int id, bool onDevice = false) {
        auto album = std::make_unique<AlbumData>(
            id, std::make_unique<WebData>("u" + std::to_string(id), 10, "c" + std::to_string(id)), "en");
        album->setDownloaded(onDevice);
        _ids.push_back(id);
        _albums[id] = std::move(album);
    }

    std::vector<int> albumIds() override { return _ids; }
    // Ownership stays with the catalogue; callers get a raw pointer, or null for an unknown id.
    AlbumData* album(int id) override {
        auto found = _albums.find(id);
        return found == _albums.end() ? nullptr : found->second.get();
    }
    AlbumData* album(const std::string& lang, int id) override { return lang == "en" ? album(id) : nullptr; }
    void toast(const char* key) override { notices.push_back(std::string("toast ") + key); }
    void message(const char* key) override { notices.push_back(std::string("message ") + key); }

    std::vector<std::string> notices;

private:
    std::vector<int> _ids;
    std::map<int, std::unique_ptr<AlbumData>> _albums;
};

struct RecordingListener : OnAlbumDownloadStateListener {
    void onAlbumDownloadState(int albumId, uint64_t downloaded, uint64_t total,
                              DownloadState state) override {
        reports.push_back(std::to_string(albumId) + " " + std::to_string(downloaded) + "/" +
                          std::to_string(total) + " " + std::to_string(static_cast<int>(state)));
    }
    std::vector<std::string> reports;
};

class DownloadQueueTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Set before any start, so that the space check passes unless a test gives its own answer.
        answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
        _queue.setListener(&_listener);
    }

    // Keeps the order of the calls and cuts each one down to its argument list, starting at the
    // bracket.
    std::vector<std::string> downloads() const {
        std::vector<std::string> found;
        for (const std::string& call : hostCalls()) {
            if (call.rfind("KivGameContentProxy.download(", 0) == 0) {
                found.push_back(call.substr(call.find('(')));
            }
        }
        return found;
    }

    // Builds the URL exactly as the catalogue does, because the queue tells its running download
    // by that URL.
    void report(int id, uint64_t downloaded, DownloadState state) {
        _queue.onDownloadState(("u" + std::to_string(id)).c_str(), downloaded, 10, state);
    }

    FakeCatalogue _catalogue;
    RecordingListener _listener;
    // Declared last so that it is destroyed first, while the catalogue and listener it was given
    // still exist.
    DownloadQueue _queue{_catalogue};
};

TEST_F(DownloadQueueTest, TheChosenAlbumGoesFirstAndAlbumsOnTheDeviceAreLeftOut) {
    _catalogue.add(2);
    _catalogue.add(5);
    _catalogue.add(7, true);
    _catalogue.add(9);

    _queue.start(5);
    // Reports follow the expected running order: 5 was chosen, then 2 and 9 in catalogue order,
    // with 7 skipped.
    report(5, 10, DownloadState::Complete);
    report(2, 10, DownloadState::Complete);
    report(9, 10, DownloadState::Complete);

    EXPECT_EQ(downloads(), (std::vector<std::string>{"(\"u5\", \"c5\", true)", "(\"u2\", \"c2\", true)",
                                                     "(\"u9\", \"c9\", true)"}));
    EXPECT_EQ(_catalogue.notices, std::vector<std::string>{"toast download_data"});
    EXPECT_EQ(_queue.state(), DownloadQueue::Idle);
    EXPECT_FALSE(_queue.hasDownloadable());
    EXPECT_TRUE(_catalogue.album(2)->isDownloaded());
}

TEST_F(DownloadQueueTest, ProgressReachesTheAlbumAndTheListenerOnlyForTheRunningDownload) {
    _catalogue.add(3);
    _queue.start(3);
    report(3, 4, DownloadState::Progress);
    // This URL matches no running download, so progress must stay at 4/10 and the listener must
    // hear nothing.
    _queue.onDownloadState("someone-else", 1, 10, DownloadState::Progress);

    EXPECT_FLOAT_EQ(_catalogue.album(3)->getProgress(), 0.4f);
    EXPECT_EQ(_listener.reports, std::vector<std::string>{"3 4/10 1"});
    EXPECT_TRUE(_queue.isDownloading());
    EXPECT_EQ(_queue.currentAlbumId(), 3);
}

TEST_F(DownloadQueueTest, RepeatedNetworkFailuresStopTheQueueWithAMessage) {
    _catalogue.add(4);
    _catalogue.add(6);
    _queue.start(4);
    for (int attempt = 0; attempt < 3; ++attempt) {
        report(4, 1, DownloadState::NetworkFailure);
    }

    EXPECT_EQ(downloads().size(), 3u) << "the first try and two retries; the third failure gives up";
    EXPECT_EQ(_queue.state(), DownloadQueue::Stopped);
    // With the queue stopped, -1 stands for no current album.
    EXPECT_EQ(_queue.currentAlbumId(), -1);
    EXPECT_EQ(_catalogue.notices, (std::vector<std::string>{"toast download_data", "message network_not_good",
                                                            "toast download_data_hold"}));
}

TEST_F(DownloadQueueTest, TooLittleFreeSpaceStopsBeforeAnyDownloadWithTheStorageMessage) {
    // 1000 is more than the album's 10 yet must still be refused, so merely comparing the two
    // numbers would fail this test.
    answer("KivGameContentProxy", "getFreeSpace", {"1000"});
    _catalogue.add(8);
    _queue.start(8);

    EXPECT_TRUE(downloads().empty());
    EXPECT_EQ(_queue.state(), DownloadQueue::Stopped);
    // Looks at the last notice alone, leaving open whether others came before it.
    EXPECT_EQ(_catalogue.notices.back(), "message external_storage_exceed_for_download");
}

}  // namespace
