/*
 * Tests how the data manager matches a catalogue of albums against the packs on the device, runs
 * its download queue, verifies finished packs and registers reminders. Replies of the host are
 * scripted with answer before the call under test, and download progress is fed in through
 * hostReports, which drains the queue so that the consequences can be checked at once. Much of the
 * checking is done on the recorded host calls. The manager and the content proxy are shared by the
 * process, so the base fixture resets and unregisters them around each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/strutil.h"
#include "bridge/KivGameContentProxy.h"
#include "bridge/KivGameProperty.h"
#include "data/DataManager.h"
#include "framework/ZelkUtil.h"
#include "tests/ReadableParamName.h"
#include "tests/data/CatalogueText.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

using datatest::album;
using datatest::catalogue;
using jvmtest::host::answer;

constexpr const char* kContentProxy = "wimblet/KivGameContentProxy";
using DownloadState = KivGameContentProxyHandler::DownloadState;

struct RecordingListener : OnAlbumDownloadStateListener {
    void onAlbumDownloadState(int albumId, uint64_t downloaded, uint64_t total,
                              KivGameContentProxyHandler::DownloadState state) override {
        // A report reads "album downloaded/total state", so "5 4/10 1" is album 5 with 4 of 10
        // bytes in state 1.
        reports.push_back(std::to_string(albumId) + " " + std::to_string(downloaded) + "/" +
                          std::to_string(total) + " " + std::to_string(static_cast<int>(state)));
    }
    std::vector<std::string> reports;
};

class DataManagerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The manager outlives each test, so albums and queue state from an earlier one are
        // dropped before anything else is set.
        data()->reset();
        // Reports delivered by the host reach the manager through this registration; TearDown
        // removes it with the same priority argument.
        KivGameContentProxy::sharedInstance()->addHandler(data(), 0);
        // The locale ends up in the property names, which is why the keys checked below end in
        // _en.
        data()->setSelectedLocaleSource([] { return std::string("en"); });
        // Texts resolve to their own keys, so message boxes and toasts can be compared by key
        // without any translation.
        data()->setTextSource([](const char* key) { return std::string(key); });
        data()->setToastSink(nullptr);
        ZelkUtil::setCurrentLanguageCode("en");
    }

    void TearDown() override {
        data()->reset();
        data()->setSelectedLocaleSource(nullptr);
        data()->setTextSource(nullptr);
        ZelkUtil::setCurrentLanguageCode("");
        // Other suites in this process count the proxy's handlers and tagged URLs.
        KivGameContentProxy::sharedInstance()->removeHandler(data(), 0);
        // A test that starts a download under a new URL has to add that URL here, or its tag stays
        // behind for other suites; c1 to c6 cover the largest category case.
        for (const char* url : {"u2", "u5", "u7", "big", "c1", "c2", "c3", "c4", "c5", "c6"}) {
            KivGameContentProxy::sharedInstance()->removeTagFromUrl(url);
        }
        HostTest::TearDown();
    }

    static DataManager* data() { return DataManager::shareInstance(); }

    // The host reports the state as its number.
    static void hostReports(const std::string& url, int downloaded, int total, DownloadState state) {
        jvmtest::host::deliver(kContentProxy, "onKivGameContentProxyDownloadState",
                               {url, std::to_string(downloaded), std::to_string(total),
                                std::to_string(static_cast<int>(state))});
        // The drain runs what the report queued, so the manager has reacted, and may have started
        // the next download, when this returns.
        jvmtest::host::drainQueue();
    }

    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : hostCalls()) {
            // rfind with position 0 can match only at the very start, which makes this a
            // starts-with test.
            if (call.rfind(prefix, 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    std::vector<std::string> downloads() const { return callsStartingWith("KivGameContentProxy.download("); }

    // Albums 2, 5 and 7 of ten bytes each, none on the device; plenty of free space.
    void loadThreeMissingAlbums() {
        answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
        data()->parseData(
            catalogue({album(2, "u2", 10, "a2"), album(5, "u5", 10, "a5"), album(7, "u7", 10, "a7")}));
        // A new recording leaves the calls of the parse out of what the test sees. The free space
        // is then answered once more for the queue's own check.
        jvmtest::host::installRecording();
        answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
    }

    RecordingListener _listener;
};

// ---- Reconciling the catalogue with the device ----

// Album 3 of the catalogue against what the store and the content proxy hold for it, and what must follow.
// Built by name: ReconcileCase::album(...).stored(...).onDevice(...).expectDownloaded().
struct ReconcileCase {
    using Texts = std::vector<std::optional<std::string>>;

    // The defaults describe an album with nothing stored and no file on the device, and expect no
    // download, deletion or storing; a row states only what differs.
    const char* name = "";
    const char* url = "";
    int size = 0;
    const char* checksum = "";
    const char* storedSize = "0";
    Texts storedTexts{""};  // checksum, URL, verified checksum
    Texts localPaths{""};   // of the stored URL, of the catalogue's URL
    const char* downloadedSize = "0";
    bool downloaded = false;
    bool oldFileDeleted = false;
    bool storedAgain = false;

    static ReconcileCase album(const char* name, const char* url, int size, const char* checksum) {
        ReconcileCase row;
        row.name = name;
        row.url = url;
        row.size = size;
        row.checksum = checksum;
        return row;
    }
    // Each builder step changes a copy and returns it, so steps can be chained on a temporary and
    // the row they start from is untouched.
    ReconcileCase stored(const char* bytes, Texts texts) const {
        ReconcileCase row = *this;
        row.storedSize = bytes;
        row.storedTexts = std::move(texts);
        return row;
    }
    ReconcileCase onDevice(Texts paths, const char* bytes) const {
        ReconcileCase row = *this;
        row.localPaths = std::move(paths);
        row.downloadedSize = bytes;
        return row;
    }
    ReconcileCase expectDownloaded() const {
        ReconcileCase row = *this;
        row.downloaded = true;
        return row;
    }
    // The two expectations go together: a pack whose checksum changed loses its file, and its new
    // details are written.
    ReconcileCase expectOldFileDeletedAndStoredAgain() const {
        ReconcileCase row = *this;
        row.oldFileDeleted = true;
        row.storedAgain = true;
        return row;
    }
};

void PrintTo(const ReconcileCase& value, std::ostream* out) {
    *out << value.name;
}

class ReconcileTest : public DataManagerTest, public ::testing::WithParamInterface<ReconcileCase> {};

TEST_P(ReconcileTest, DownloadedStateFollowsTheFilesOnTheDevice) {
    const ReconcileCase& row = GetParam();
    // Replies are given out in order and the last one repeats, so the order of the texts and paths
    // in a row must follow the order in which the manager reads them.
    answer("KivGameProperty", "getInt", {row.storedSize});
    answer("KivGameProperty", "getString", row.storedTexts);
    answer("KivGameContentProxy", "getFilePathFromUrl", row.localPaths);
    answer("KivGameContentProxy", "getDonwloadedSize", {row.downloadedSize});
    data()->parseData(catalogue({album(3, row.url, row.size, row.checksum)}));
    ASSERT_NE(data()->getAlbumData(3), nullptr);
    EXPECT_EQ(data()->getAlbumData(3)->isDownloaded(), row.downloaded);
    EXPECT_EQ(callsStartingWith("KivGameContentProxy.deleteFile(\"old.npk\")").size(),
              row.oldFileDeleted ? 1u : 0u);
    // Storing an album anew empties its verified checksum, since the old one says nothing about
    // the new pack. That write serves as the sign that storing happened.
    const std::vector<std::string> cleared =
        callsStartingWith("KivGameProperty.setString(\"calced_npk_checksum_3_en\", \"\")");
    EXPECT_EQ(cleared.size(), row.storedAgain ? 1u : 0u);
    if (row.storedAgain) {
        EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"original_npk_content_size_3_en\", " +
                                    std::to_string(row.size) + ")")
                      .size(),
                  1u);
    }
}

// A zero-size movie counts as present but a zero-size pack does not. In the second pair, the
// stored "aa" differs from "BB", so the file is deleted, while the stored "bb" equals "BB" apart
// from case and /P/pack.npk equals /p/PACK.npk in the same way, so the download survives its new
// URL. The last row has the right checksum and URL but 60 of 100 bytes, so it is not downloaded.
INSTANTIATE_TEST_SUITE_P(
    Albums, ReconcileTest,
    ::testing::Values(
        ReconcileCase::album("EmptyMovieNeedsNoDownload", "intro.mp4", 0, "").expectDownloaded(),
        ReconcileCase::album("EmptyPackIsMissing", "pack.npk", 0, ""),
        ReconcileCase::album("ChangedChecksumDeletesTheOldFile", "old.npk", 100, "BB")
            .stored("100", {"aa", "old.npk", "aa"})
            .onDevice({"/p/old.npk", "/p/old.npk"}, "100")
            .expectOldFileDeletedAndStoredAgain(),
        ReconcileCase::album("NewUrlOfTheSamePathKeepsTheDownload", "new.npk", 100, "BB")
            .stored("100", {"bb", "old.npk", "bb"})
            .onDevice({"/P/pack.npk", "/p/PACK.npk"}, "100")
            .expectDownloaded(),
        ReconcileCase::album("PartialPackIsMissing", "new.npk", 100, "bb")
            .stored("100", {"bb", "new.npk", "bb"})
            .onDevice({"/p/new.npk", "/p/new.npk"}, "60")),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DataManagerTest, ProgressIsTheShareOfThePackOnTheDevice) {
    answer("KivGameProperty", "getInt", {"100"});
    answer("KivGameProperty", "getString", {"bb", "p.npk", ""});
    answer("KivGameContentProxy", "getFilePathFromUrl", {"/p"});
    answer("KivGameContentProxy", "getDonwloadedSize", {"25"});
    data()->parseData(catalogue({album(1, "p.npk", 100, "bb")}));
    // 25 of 100 bytes are on the device. getAlbumData takes the album's id.
    EXPECT_FLOAT_EQ(data()->getAlbumData(1)->getProgress(), 0.25f);
    // This one takes a position from zero, so 0 is album 1 and 1 lies past the end of the
    // one-album catalogue.
    EXPECT_TRUE(data()->isAvailableAlbumItem(0));
    EXPECT_FALSE(data()->isAvailableAlbumItem(1));
}

// ---- Reconciling a whole catalogue ----

// Eight albums, each in another state on the device. The host keeps the properties set through it, as a
// device does; the local paths and downloaded sizes are answered in the albums' order.
class WholeCatalogueTest : public DataManagerTest {
protected:
    void SetUp() override {
        DataManagerTest::SetUp();
        // Switched on before the packs are stored; the host would otherwise not keep the values
        // that the parse has to read back.
        storeProperties(true);
        storePack(4, 100, "aa", "u4.npk", "aa");
        storePack(5, 100, "aa", "u5.npk", "aa");
        // The verified checksum is empty here: this pack was stored but its file was not hashed
        // yet, which fits its 40 of 100 bytes.
        storePack(6, 100, "cc", "u6.npk", "");
        storePack(7, 100, "dd", "old7.npk", "dd");
        // The stored URL's path and the catalogue URL's path of the albums whose URL or pack changed (5, 7,
        // 8).
        answer("KivGameContentProxy", "getFilePathFromUrl",
               {"/d/u5.npk", "/d/u5.npk", "/d/PACK7.npk", "/d/pack7.npk", "", "/d/u8.npk"});
        // In order for albums 4, 5, 6, 7 and 8. Albums 1 to 3 have nothing to fetch and take no
        // reply, so adding a pack to the catalogue shifts this list.
        answer("KivGameContentProxy", "getDonwloadedSize", {"100", "0", "40", "100", "0"});
        // Taken last, so the property writes made above are not counted as calls of the parse.
        _callsBefore = hostCalls().size();
    }

    void TearDown() override {
        // The recorder's setting is not part of the fixture object, so it is switched back by hand
        // before the base fixture finishes.
        storeProperties(false);
        DataManagerTest::TearDown();
    }

    static void storeProperties(bool on) {
        jvalue flag;
        flag.z = on ? JNI_TRUE : JNI_FALSE;
        jvmtest::host::callStaticVoid("wimblet/recording/Recorder", "storeProperties", "(Z)V", {flag});
    }

    // The name carries one %d, which is replaced by the album's id.
    static std::string key(const char* name, int id) { return strutil::format(name, id); }

    static void storePack(int id, int size, const char* checksum, const char* url, const char* verified) {
        KivGameProperty* store = KivGameProperty::sharedInstance();
        store->setInt(key("original_npk_content_size_%d_en", id).c_str(), size);
        store->setString(key("original_npk_checksum_%d_en", id).c_str(), checksum);
        store->setString(key("original_npk_url_%d_en", id).c_str(), url);
        store->setString(key("calced_npk_checksum_%d_en", id).c_str(), verified);
    }

    static std::string wholeCatalogue() {
        // Album 1 has neither URL nor size. Album 4 gives its checksum in upper case against a
        // stored "aa" and must still count as unchanged, while album 5 differs in the checksum and
        // album 7 only in the URL.
        return catalogue({"{\"album_item_id\":1,\"lang\":\"en\"}", album(2, "intro.mp4", 0, ""),
                          album(3, "p3.npk", 0, ""), album(4, "u4.npk", 100, "AA"),
                          album(5, "u5.npk", 100, "bb"), album(6, "u6.npk", 100, "cc"),
                          album(7, "new7.npk", 100, "dd"), album(8, "u8.npk", 100, "ee")});
    }

    // The calls of the parse, without those of the set-up.
    std::vector<std::string> callsOfTheParse(const std::string& prefix) const {
        std::vector<std::string> found;
        const std::vector<std::string> calls = hostCalls();
        // Starts at the count noted in SetUp and so passes over the older calls.
        for (size_t i = _callsBefore; i < calls.size(); ++i) {
            if (calls[i].rfind(prefix, 0) == 0) {
                found.push_back(calls[i]);
            }
        }
        return found;
    }

    size_t _callsBefore = 0;
};

TEST_F(WholeCatalogueTest, EveryAlbumGetsTheStateItsFilesOnTheDeviceGiveIt) {
    data()->parseData(wholeCatalogue());
    struct Expected {
        int id;
        bool downloaded;
        float progress;
    };
    // An album of size zero reads as progress 1 whether or not it counts as downloaded, as 1 and 3
    // show against 2. Album 6 has 40 of 100 bytes, hence 0.4; album 5 lost its outdated file and
    // album 8 never had one, hence 0.
    const Expected expected[] = {{1, false, 1.0f}, {2, true, 1.0f},  {3, false, 1.0f}, {4, true, 1.0f},
                                 {5, false, 0.0f}, {6, false, 0.4f}, {7, true, 1.0f},  {8, false, 0.0f}};
    for (const Expected& album : expected) {
        SCOPED_TRACE("album " + std::to_string(album.id));
        const AlbumData* parsed = data()->getAlbumData(album.id);
        ASSERT_NE(parsed, nullptr);
        EXPECT_EQ(parsed->isDownloaded(), album.downloaded);
        EXPECT_FLOAT_EQ(parsed->getProgress(), album.progress);
    }
    // Only the pack whose checksum changed loses its file; it and the new album are stored afresh, and the
    // URL that moved to the same path keeps what was stored.
    EXPECT_EQ(callsOfTheParse("KivGameContentProxy.deleteFile"),
              std::vector<std::string>{"KivGameContentProxy.deleteFile(\"u5.npk\")"});
    KivGameProperty* store = KivGameProperty::sharedInstance();
    EXPECT_EQ(store->getString("original_npk_checksum_5_en", "?"), "bb");
    EXPECT_EQ(store->getString("calced_npk_checksum_5_en", "?"), "");
    EXPECT_EQ(store->getInt("original_npk_content_size_8_en", 0), 100);
    EXPECT_EQ(store->getString("original_npk_url_8_en", "?"), "u8.npk");
    EXPECT_EQ(store->getString("calced_npk_checksum_8_en", "?"), "");
    // Album 7 still shows its old URL: the new one leads to the same path apart from case, so the
    // record is not rewritten.
    EXPECT_EQ(store->getString("original_npk_url_7_en", "?"), "old7.npk");
    EXPECT_EQ(store->getString("calced_npk_checksum_4_en", "?"), "aa");
    // Albums 5 and 8 are each stored with four writes: size, checksum, URL and verified checksum.
    EXPECT_EQ(callsOfTheParse("KivGameProperty.set").size(), 8u);
}

// The host is asked once per kind of value whatever the number of albums: stored sizes, stored texts and
// downloaded sizes, each for all albums at once, and the local paths of the albums whose URL or pack changed,
// when there are any.
TEST_F(WholeCatalogueTest, ParseAsksTheHostOncePerKindOfValueNotPerAlbum) {
    // This first catalogue holds only an album that matches its record, so it adds one call of
    // each kind but none for local paths.
    data()->parseData(catalogue({album(4, "u4.npk", 100, "aa")}));
    data()->parseData(wholeCatalogue());
    // The refresh is the third round, which accounts for the counts of 3 below.
    data()->refreshDatas();
    const std::pair<const char*, size_t> expected[] = {
        {"KivGameProperty.getInts(", 3u},
        {"KivGameProperty.getStrings(", 3u},
        {"KivGameContentProxy.getDownloadedSizes(", 3u},
        // Album 4 alone is as stored; then 5 and 8 are new packs and 7 has a new URL; then only 7's URL
        // differs.
        {"KivGameContentProxy.getFilePathsFromUrls(", 2u},
        {"KivGameProperty.getInt(", 0u},
        {"KivGameProperty.getString(", 0u},
        {"KivGameContentProxy.getFilePathFromUrl(", 0u},
        {"KivGameContentProxy.getDonwloadedSize(", 0u}};
    for (const auto& [call, count] : expected) {
        // The prefixes include the opening bracket, so getInt( does not also match getInts(.
        EXPECT_EQ(callsOfTheParse(call).size(), count) << call;
    }
    const std::vector<std::string> paths = callsOfTheParse("KivGameContentProxy.getFilePathsFromUrls(");
    ASSERT_FALSE(paths.empty());
    // Paths are asked in pairs, stored URL first and catalogue URL second. Album 8 has nothing
    // stored, so its first entry is empty.
    EXPECT_EQ(paths.front(),
              "KivGameContentProxy.getFilePathsFromUrls([\"u5.npk\", \"u5.npk\", \"old7.npk\", \"new7.npk\", "
              "\"\", \"u8.npk\"])");
    const std::vector<std::string> sizes = callsOfTheParse("KivGameContentProxy.getDownloadedSizes(");
    ASSERT_FALSE(sizes.empty());
    // Sizes are asked under the catalogue's URL, so album 7 appears as new7.npk although old7.npk
    // is what is stored.
    EXPECT_EQ(sizes.back(),
              "KivGameContentProxy.getDownloadedSizes([\"u4.npk\", \"u5.npk\", \"u6.npk\", \"new7.npk\", "
              "\"u8.npk\"])");
}

TEST_F(WholeCatalogueTest, CatalogueWithNothingToFetchAsksTheHostNothing) {
    data()->parseData(catalogue({album(2, "intro.mp4", 0, ""), album(3, "p3.npk", 0, "")}));
    // The empty prefix matches any call, so this covers reads as well as writes.
    EXPECT_TRUE(callsOfTheParse("").empty()) << ::testing::PrintToString(callsOfTheParse(""));
}

// ---- Configuration ----

TEST_F(DataManagerTest, FileEntryResolvesThroughThePatcher) {
    answer("KivGamePatcher", "getPatchFilePath", {"/patch/banner.png"});
    // The value of an entry is JSON text inside JSON, hence the double escaping. The second entry
    // is a file without a URL and the third has a URL but no file type.
    data()->parseData(
        catalogue({},
                  "[{\"k\":\"banner\",\"vt\":\"file\",\"v\":\"{\\\"url\\\":\\\"http://c/b.png\\\"}\"},"
                  "{\"k\":\"nourl\",\"vt\":\"file\",\"v\":\"{}\"},"
                  "{\"k\":\"plain\",\"v\":\"{\\\"url\\\":\\\"http://c/p.png\\\"}\"}]"));
    EXPECT_EQ(data()->getConfigDataAsFilePath("banner"), "/patch/banner.png");
    EXPECT_EQ(data()->getConfigDataAsFilePath("nourl"), "");
    EXPECT_EQ(data()->getConfigDataAsFilePath("plain"), "");
    // One single call shows that the two unusable entries returned an empty path without asking
    // the patcher.
    EXPECT_EQ(callsStartingWith("KivGamePatcher.getPatchFilePath"),
              std::vector<std::string>{"KivGamePatcher.getPatchFilePath(\"http://c/b.png\")"});
}

// ---- Download queue ----

TEST_F(DataManagerTest, RequestedAlbumComesFirstThenTheCatalogueOrder) {
    loadThreeMissingAlbums();
    data()->startDownloadQueue(5);
    // The toast appears once for the whole queue and not once for each album.
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient"),
              std::vector<std::string>{"HostClientProxy.onMessageFromClient(\"toast\", \"download_data\")"});
    // Each completion starts the next download, so the reports must come in the order the queue
    // uses: 5 as requested, then 2 and 7 as in the catalogue.
    hostReports("u5", 10, 10, DownloadState::Complete);
    hostReports("u2", 10, 10, DownloadState::Complete);
    hostReports("u7", 10, 10, DownloadState::Complete);
    EXPECT_EQ(downloads(), (std::vector<std::string>{"KivGameContentProxy.download(\"u5\", \"a5\", true)",
                                                     "KivGameContentProxy.download(\"u2\", \"a2\", true)",
                                                     "KivGameContentProxy.download(\"u7\", \"a7\", true)"}));
    EXPECT_FALSE(data()->isDownloadingNow());
    // With the queue drained, -1 stands for no album.
    EXPECT_EQ(data()->getCurrentDownloadAlbumID(), -1);
    // One log entry for each of the three finished albums.
    EXPECT_EQ(callsStartingWith("KivGameWebLog.sendLog").size(), 3u);
}

struct RestartCase {
    double secondsAfterStop;
    bool startsAtOnce;
};

class RestartTest : public DataManagerTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartTest, RestartSoonAfterAStopWaitsForTheStoppedDownloadsLastReport) {
    loadThreeMissingAlbums();
    // Two readings of the clock: 1000 for the stop, then the time of the restart.
    answer("KivGameUtils", "timeFrom1970", {"1000", std::to_string(1000 + GetParam().secondsAfterStop)});
    data()->startDownloadQueue(2);
    data()->stopDownloadQueue(true);
    EXPECT_EQ(data()->getQueueState(), DataManager::QUEUE_STOPPED);
    data()->startDownloadQueue(7);
    // Two downloads mean that u7 began right away; one means that only u2 was started and u7 is
    // waiting.
    EXPECT_EQ(downloads().size(), GetParam().startsAtOnce ? 2u : 1u);
    // The last report of the stopped download releases a waiting restart. Where u7 is already
    // running, the same report must not start it a second time.
    hostReports("u2", 3, 10, DownloadState::EndedWithoutFile);
    EXPECT_EQ(downloads().size(), 2u);
    EXPECT_EQ(downloads().back(), "KivGameContentProxy.download(\"u7\", \"a7\", true)");
    EXPECT_EQ(data()->getCurrentDownloadAlbumID(), 7);
}

// The wait applies up to and including 2.0 seconds after the stop; at 2.5 seconds the old download
// is no longer waited for.
INSTANTIATE_TEST_SUITE_P(Times, RestartTest,
                         ::testing::Values(RestartCase{1.5, false}, RestartCase{2.0, false},
                                           RestartCase{2.5, true}),
                         testsupport::ReadableParamName());

TEST_F(DataManagerTest, StopCancelsTheTagsDownloadsAndSaysSo) {
    loadThreeMissingAlbums();
    data()->startDownloadQueue(2);
    data()->stopDownloadQueue(true);
    EXPECT_EQ(callsStartingWith("KivGameContentProxy.cancelDownload"),
              std::vector<std::string>{"KivGameContentProxy.cancelDownload(\"u2\")"});
    // back() is used because the start of the queue has already sent a toast of its own.
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient").back(),
              "HostClientProxy.onMessageFromClient(\"toast\", \"download_data_hold\")");
}

struct SpaceCase {
    const char* freeBytes;
    const char* alreadyDownloaded;
    bool starts;
};

void PrintTo(const SpaceCase& value, std::ostream* out) {
    *out << value.freeBytes;
}

class FreeSpaceTest : public DataManagerTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(FreeSpaceTest, AtLeastOneMebibyteMustBeFree) {
    // The pack is larger than one mebibyte, so both the remaining size and the minimum can be the
    // deciding limit.
    data()->parseData(catalogue({album(1, "big", 2000000, "ab")}));
    jvmtest::host::installRecording();
    answer("KivGameContentProxy", "getFreeSpace", {GetParam().freeBytes});
    answer("KivGameContentProxy", "getDonwloadedSize", {GetParam().alreadyDownloaded});
    data()->startDownloadQueue(1);
    EXPECT_EQ(downloads().size(), GetParam().starts ? 1u : 0u);
    const std::vector<std::string> boxes = callsStartingWith("KivGameMsgBox.showMsgBox");
    // Exactly one of the two happens: a download starts or a message box appears.
    ASSERT_EQ(boxes.size(), GetParam().starts ? 0u : 1u);
    if (!GetParam().starts) {
        // Only the beginning of the call is compared; the arguments after the message are not part
        // of this test.
        EXPECT_EQ(boxes[0].find(
                      "KivGameMsgBox.showMsgBox(\"title_confirm\", \"external_storage_exceed_for_download\""),
                  0u);
        EXPECT_EQ(data()->getQueueState(), DataManager::QUEUE_STOPPED);
    }
}

// The need is the larger of the bytes still missing and 1048576. With 1100000 of 2000000 bytes
// present, 900000 are missing, so 1000000 free is refused by the minimum and 1048576 just passes.
// With nothing present, the need is 2000000, so 1500000 is refused and 2000000 passes.
INSTANTIATE_TEST_SUITE_P(Space, FreeSpaceTest,
                         ::testing::Values(SpaceCase{"1000000", "1100000", false},
                                           SpaceCase{"1048576", "1100000", true},
                                           SpaceCase{"1500000", "0", false}, SpaceCase{"2000000", "0", true}),
                         testsupport::ReadableParamName());

TEST_F(DataManagerTest, NeededSpaceOfTheLargestPackDoesNotWrapAround) {
    // A host answering -1 for the bytes on the device makes the need one more than the largest int.
    data()->parseData(catalogue({album(1, "big", 2147483647, "ab")}));
    jvmtest::host::installRecording();
    // Exactly the minimum is free. The need is 2147483647 - (-1) = 2147483648; had it wrapped to a
    // negative number, the minimum would decide and the download would start.
    answer("KivGameContentProxy", "getFreeSpace", {"1048576"});
    answer("KivGameContentProxy", "getDonwloadedSize", {"-1"});
    data()->startDownloadQueue(1);
    EXPECT_TRUE(downloads().empty());
    EXPECT_EQ(data()->getQueueState(), DataManager::QUEUE_STOPPED);
}

struct FailureCase {
    DownloadState state;
    // Counts the first try as well as the retries.
    size_t attempts;
    bool reportsNetwork;
};

class DownloadFailureTest : public DataManagerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailureTest, FailingPackIsRetriedABoundedNumberOfTimes) {
    loadThreeMissingAlbums();
    data()->setOnAlbumDownloadStateListener(&_listener);
    data()->startDownloadQueue(5);
    for (size_t i = 0; i < GetParam().attempts; ++i) {
        // Each failure report but the last sets off another attempt at the same URL.
        hostReports("u5", 1, 10, GetParam().state);
    }
    const std::vector<std::string> all = downloads();
    // Stops the test here if there are too few downloads, because the loop below indexes the list.
    ASSERT_GE(all.size(), GetParam().attempts);
    for (size_t i = 0; i < GetParam().attempts; ++i) {
        EXPECT_EQ(all[i], "KivGameContentProxy.download(\"u5\", \"a5\", true)") << "attempt " << i + 1;
    }
    EXPECT_EQ(_listener.reports.size(), GetParam().attempts);
    EXPECT_EQ(_listener.reports.back(), "5 1/10 " + std::to_string(static_cast<int>(GetParam().state)));
    const std::vector<std::string> boxes = callsStartingWith("KivGameMsgBox.showMsgBox");
    if (GetParam().reportsNetwork) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].find("KivGameMsgBox.showMsgBox(\"title_confirm\", \"network_not_good\""), 0u);
        // No further download follows: a bad network would hit the next album too, so the queue
        // stops instead of moving on.
        EXPECT_EQ(all.size(), GetParam().attempts);
        EXPECT_EQ(data()->getQueueState(), DataManager::QUEUE_STOPPED);
    } else {
        EXPECT_TRUE(boxes.empty());
        // The album is skipped; the queue goes on with the next one.
        ASSERT_EQ(all.size(), GetParam().attempts + 1);
        EXPECT_EQ(all.back(), "KivGameContentProxy.download(\"u2\", \"a2\", true)");
    }
}

// A network failure is tried three times and ends the queue with a message; another failure is
// tried twice and costs only that album.
INSTANTIATE_TEST_SUITE_P(Failures, DownloadFailureTest,
                         ::testing::Values(FailureCase{DownloadState::NetworkFailure, 3, true},
                                           FailureCase{DownloadState::Failure, 2, false}),
                         [](const auto& row) {
                             return row.param.state == DownloadState::NetworkFailure ? "Network" : "Other";
                         });

TEST_F(DataManagerTest, ReportForAnotherUrlChangesNothing) {
    loadThreeMissingAlbums();
    data()->setOnAlbumDownloadStateListener(&_listener);
    data()->startDownloadQueue(5);
    // Album 5 is the one being fetched, so a completion for u2 must neither mark album 2 nor move
    // the queue nor reach the listener.
    hostReports("u2", 10, 10, DownloadState::Complete);
    hostReports("u5", 4, 10, DownloadState::Progress);
    EXPECT_EQ(downloads().size(), 1u);
    EXPECT_FALSE(data()->getAlbumData(2)->isDownloaded());
    EXPECT_FLOAT_EQ(data()->getAlbumData(5)->getProgress(), 0.4f);
    EXPECT_EQ(_listener.reports, std::vector<std::string>{"5 4/10 1"});
}

TEST_F(DataManagerTest, ProgressWithoutATotalReadsAsNothingYet) {
    loadThreeMissingAlbums();
    data()->startDownloadQueue(5);
    hostReports("u5", 4, 0, DownloadState::Progress);
    // A total of zero cannot be divided by, so the progress has to read 0 instead.
    EXPECT_FLOAT_EQ(data()->getAlbumData(5)->getProgress(), 0.0f);
}

struct ChecksumCase {
    const char* verified;
    const char* md5;
    // The last two fields are expected numbers of host calls: hashes computed and verified
    // checksums written.
    size_t hashed;
    size_t stored;
};

void PrintTo(const ChecksumCase& value, std::ostream* out) {
    *out << value.verified;
}

class PackChecksumTest : public DataManagerTest, public ::testing::WithParamInterface<ChecksumCase> {};

TEST_P(PackChecksumTest, FinishedPackIsHashedOnlyWhileUnverified) {
    loadThreeMissingAlbums();
    data()->startDownloadQueue(5);
    // Scripted after the start of the queue, so these replies serve the completion and not the
    // parse.
    answer("KivGameProperty", "getString", {GetParam().verified});
    answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/u5"});
    answer("KivGamePatcher", "calcMD5", {GetParam().md5});
    hostReports("u5", 10, 10, DownloadState::Complete);
    EXPECT_EQ(callsStartingWith("KivGamePatcher.calcMD5").size(), GetParam().hashed);
    EXPECT_EQ(callsStartingWith("KivGameProperty.setString(\"calced_npk_checksum_5_en\"").size(),
              GetParam().stored);
    // Holds for each of the rows, so an empty hash does not keep the album from counting as
    // downloaded.
    EXPECT_TRUE(data()->getAlbumData(5)->isDownloaded());
}

// A stored "a5" equals the catalogue's checksum, so nothing is hashed. With none stored, the file
// is hashed once and a result of "a5" is written; an empty result is hashed too but not written.
INSTANTIATE_TEST_SUITE_P(Checksums, PackChecksumTest,
                         ::testing::Values(ChecksumCase{"a5", "a5", 0, 0}, ChecksumCase{"", "a5", 1, 1},
                                           ChecksumCase{"", "", 1, 0}),
                         testsupport::ReadableParamName());

TEST_F(DataManagerTest, QueueSkipsAlbumsThatNeedNoDownload) {
    // The stored size, texts, path and downloaded size agree with album 1, and album 2 is a movie
    // of size zero, so neither has to be fetched.
    answer("KivGameProperty", "getInt", {"10"});
    answer("KivGameProperty", "getString", {"a1", "u1", "a1"});
    answer("KivGameContentProxy", "getFilePathFromUrl", {"/p/u1"});
    answer("KivGameContentProxy", "getDonwloadedSize", {"10"});
    data()->parseData(catalogue({album(1, "u1", 10, "a1"), album(2, "m.mp4", 0, "")}));
    EXPECT_FALSE(data()->hasDownloadableItems());
    jvmtest::host::installRecording();
    data()->startDownloadQueue(1);
    EXPECT_TRUE(downloads().empty());
    // An empty queue must stay silent: no toast may announce a download that does not happen.
    EXPECT_TRUE(callsStartingWith("HostClientProxy").empty());
}

// ---- Queue by halves ----

struct CategoryCase {
    const char* name;
    int albums;  // ids 1 .. albums, each missing
    int start;
    std::vector<int> order;
};

void PrintTo(const CategoryCase& value, std::ostream* out) {
    *out << value.name;
}

class CategoryQueueTest : public DataManagerTest, public ::testing::WithParamInterface<CategoryCase> {
protected:
    // Completes each download as it starts, so every entry of the queue shows in the order it was started.
    std::vector<int> downloadOrder() {
        std::vector<int> order;
        // The bound of 20 ends the loop if the queue keeps restarting; the largest case has 6
        // albums.
        while (data()->isDownloadingNow() && order.size() < 20) {
            const int id = data()->getCurrentDownloadAlbumID();
            order.push_back(id);
            hostReports("c" + std::to_string(id), 10, 10, DownloadState::Complete);
        }
        return order;
    }
};

TEST_P(CategoryQueueTest, PairsTheTwoHalvesFromTheStartPosition) {
    const CategoryCase& row = GetParam();
    std::vector<std::string> albums;
    for (int id = 1; id <= row.albums; ++id) {
        // URL and checksum both derive from the id, which lets downloadOrder report completion
        // knowing only the id.
        albums.push_back(album(id, "c" + std::to_string(id), 10, "c" + std::to_string(id)));
    }
    data()->parseData(catalogue(albums));
    jvmtest::host::installRecording();
    answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
    data()->startDownloadQueueByCategory(row.start);
    EXPECT_EQ(downloadOrder(), row.order);
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient").size(), row.order.empty() ? 0u : 1u);
    EXPECT_FALSE(data()->isDownloadingNow());
}

// Ids are paired across the two halves: with 5 albums the half is 2, giving (1,3) and (2,4) and
// leaving 5 out. The start id goes first, then the pairs follow from that zero-based position,
// wrapping around, with ids already queued left out. Start 3 gives 3, then position 3 mod 2 = 1
// with 2 and 4, then position 0 with only 1 left. For 6 albums and start 2 it is 2, then (3,6),
// (1,4) and 5.
INSTANTIATE_TEST_SUITE_P(
    Orders, CategoryQueueTest,
    ::testing::Values(CategoryCase{"FromTheFirstPairTheOddIdIsLeftOut", 5, 0, {1, 3, 2, 4}},
                      CategoryCase{"StartIdComesFirst", 5, 1, {1, 2, 4, 3}},
                      CategoryCase{"StartBeyondTheHalfWrapsAround", 5, 3, {3, 2, 4, 1}},
                      CategoryCase{"EvenCount", 6, 2, {2, 3, 6, 1, 4, 5}},
                      CategoryCase{"NegativeStartCountsAsZero", 4, -1, {1, 3, 2, 4}},
                      CategoryCase{"SingleAlbumIsNeverQueued", 1, 1, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DataManagerTest, CategoryQueueSkipsAlbumsOnTheDevice) {
    answer("KivGameProperty", "getInt", {"10"});
    answer("KivGameProperty", "getString", {"c1", "c1", "c1"});
    answer("KivGameContentProxy", "getFilePathFromUrl", {"/p/c1"});
    // In catalogue order: album 1 is complete with 10 bytes and album 2 has none.
    answer("KivGameContentProxy", "getDonwloadedSize", {"10", "0"});
    data()->parseData(catalogue({album(1, "c1", 10, "c1"), album(2, "c2", 10, "c2")}));
    // Makes sure the set-up worked; otherwise the check at the end would say nothing about
    // skipping.
    ASSERT_TRUE(data()->getAlbumData(1)->isDownloaded());
    jvmtest::host::installRecording();
    answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
    // Two albums form the single pair (1,2), of which only 2 is left to fetch.
    data()->startDownloadQueueByCategory(0);
    EXPECT_EQ(callsStartingWith("KivGameContentProxy.download("),
              std::vector<std::string>{"KivGameContentProxy.download(\"c2\", \"c2\", true)"});
}

// ---- Listener ----

TEST_F(DataManagerTest, RemovedListenerHearsNothingMore) {
    loadThreeMissingAlbums();
    data()->setOnAlbumDownloadStateListener(&_listener);
    data()->startDownloadQueue(5);
    hostReports("u5", 10, 10, DownloadState::Complete);
    // Removed while u2 is being fetched, so the next report arrives with a download running but no
    // listener.
    data()->setOnAlbumDownloadStateListener(nullptr);
    hostReports("u2", 10, 10, DownloadState::Complete);
    EXPECT_EQ(_listener.reports, std::vector<std::string>{"5 10/10 2"});
    // The manager still handles the report itself; only the forwarding stops.
    EXPECT_TRUE(data()->getAlbumData(2)->isDownloaded());
}

// ---- Reminders ----

// How the schedule is made is ReminderSchedule's (tests/jvm/ReminderScheduleTests.cpp); here the facade.
TEST_F(DataManagerTest, CatalogueRemindersFireAtNineAndTheStoredMinute) {
    answer("KivGameProperty", "getDouble", {"1700000000"});
    // The stored minute, which becomes the 07 in the expected 090700.
    answer("KivGameProperty", "getInt", {"7"});
    answer("KivGameUtils", "getLocalTimeWithDelta", {"20231115091000"});
    answer("KivGameUtils", "convertTimeFrom1970Time",
           {"20231115120000", "20231116120000", "20231117120000", "20231121120000", "20231128120000"});
    data()->registerLocalPush();
    const std::vector<std::string> added = callsStartingWith("KivGameLocalPush.addLocalPush");
    ASSERT_EQ(added.size(), 4u);
    // The date is kept but the time of day is replaced: 20231116120000 becomes 20231116090700,
    // nine o'clock plus the stored minute.
    EXPECT_EQ(added[0],
              "KivGameLocalPush.addLocalPush(\"local_push_key_1\", \"20231116090700\", "
              "\"localpush_2day_msg\", 1, \"\")");
    // The host prints the argument as a Java double; 1700086400 is the stored 1700000000 plus one
    // day of 86400 seconds.
    EXPECT_EQ(callsStartingWith("KivGameUtils.convertTimeFrom1970Time(1.7000864E9)").size(), 1u);
    jvmtest::host::installRecording();
    data()->registerLocalPush();
    // A second registration in the same run asks the host nothing, so the reminders are not added
    // twice.
    EXPECT_TRUE(hostCalls().empty());
}

}  // namespace
