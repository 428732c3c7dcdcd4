#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/KivGameContentProxy.h"
#include "data/DataManager.h"
#include "framework/ZelkUtil.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

using jvmtest::host::answer;

constexpr const char* kContentProxy = "wimblet/KivGameContentProxy";

std::string album(int id, const std::string& url, int size, const std::string& checksum,
                  const std::string& lang = "en") {
    return "{\"album_item_id\":" + std::to_string(id) + ",\"lang\":\"" + lang + "\",\"data\":{\"url\":\"" +
           url + "\",\"size\":" + std::to_string(size) + ",\"checksum\":\"" + checksum + "\"}}";
}

std::string catalogue(const std::vector<std::string>& albums, const std::string& config = "[]") {
    std::string list;
    for (const std::string& entry : albums) {
        list += (list.empty() ? "" : ",") + entry;
    }
    return "{\"album_list\":[" + list + "],\"config\":" + config + "}";
}

struct RecordingListener : OnAlbumDownloadStateListener {
    void onAlbumDownloadState(int albumId, uint64_t downloaded, uint64_t total,
                              KivGameContentProxyHandler::DownloadState state) override {
        reports.push_back(std::to_string(albumId) + " " + std::to_string(downloaded) + "/" +
                          std::to_string(total) + " " + std::to_string(static_cast<int>(state)));
    }
    std::vector<std::string> reports;
};

class DataManagerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        data()->reset();
        KivGameContentProxy::sharedInstance()->addHandler(data(), 0);
        data()->setSelectedLocaleSource([] { return std::string("en"); });
        data()->setTextSource([](const char* key) { return std::string(key); });
        ZelkUtil::setCurrentLanguageCode("en");
    }

    void TearDown() override {
        data()->reset();
        data()->setSelectedLocaleSource(nullptr);
        data()->setTextSource(nullptr);
        ZelkUtil::setCurrentLanguageCode("");
        // Other suites in this process count the proxy's handlers and tagged URLs.
        KivGameContentProxy::sharedInstance()->removeHandler(data(), 0);
        for (const char* url : {"u2", "u5", "u7", "big"}) {
            KivGameContentProxy::sharedInstance()->removeTagFromUrl(url);
        }
        HostTest::TearDown();
    }

    static DataManager* data() { return DataManager::shareInstance(); }

    static void hostReports(const std::string& url, int downloaded, int total, int state) {
        jvmtest::host::deliver(
            kContentProxy, "onKivGameContentProxyDownloadState",
            {url, std::to_string(downloaded), std::to_string(total), std::to_string(state)});
        jvmtest::host::drainQueue();
    }

    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& call : hostCalls()) {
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
        jvmtest::host::installRecording();
        answer("KivGameContentProxy", "getFreeSpace", {"100000000"});
    }

    RecordingListener _listener;
};

// ---- Reconciling the catalogue with the device ----

struct ReconcileCase {
    const char* name;
    const char* url;
    int size;
    const char* checksum;
    // What the store and the content proxy hold for the album.
    const char* storedSize;
    std::vector<std::optional<std::string>> storedTexts;  // checksum, URL, verified checksum
    std::vector<std::optional<std::string>> localPaths;   // of the stored URL, of the catalogue's URL
    const char* downloadedSize;
    bool downloaded;
    bool oldFileDeleted;
    bool storedAgain;
};

class ReconcileTest : public DataManagerTest, public ::testing::WithParamInterface<ReconcileCase> {};

TEST_P(ReconcileTest, DownloadedStateFollowsTheFilesOnTheDevice) {
    const ReconcileCase& row = GetParam();
    answer("KivGameProperty", "getInt", {row.storedSize});
    answer("KivGameProperty", "getString", row.storedTexts);
    answer("KivGameContentProxy", "getFilePathFromUrl", row.localPaths);
    answer("KivGameContentProxy", "getDonwloadedSize", {row.downloadedSize});
    data()->parseData(catalogue({album(3, row.url, row.size, row.checksum)}));
    ASSERT_NE(data()->getAlbumData(3), nullptr);
    EXPECT_EQ(data()->getAlbumData(3)->isDownloaded(), row.downloaded);
    EXPECT_EQ(callsStartingWith("KivGameContentProxy.deleteFile(\"old.npk\")").size(),
              row.oldFileDeleted ? 1u : 0u);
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

INSTANTIATE_TEST_SUITE_P(
    Albums, ReconcileTest,
    ::testing::Values(
        ReconcileCase{
            "EmptyMovieNeedsNoDownload", "intro.mp4", 0, "", "0", {""}, {""}, "0", true, false, false},
        ReconcileCase{"EmptyPackIsMissing", "pack.npk", 0, "", "0", {""}, {""}, "0", false, false, false},
        ReconcileCase{"ChangedChecksumDeletesTheOldFile",
                      "old.npk",
                      100,
                      "BB",
                      "100",
                      {"aa", "old.npk", "aa"},
                      {"/p/old.npk", "/p/old.npk"},
                      "100",
                      false,
                      true,
                      true},
        ReconcileCase{"NewUrlOfTheSamePathKeepsTheDownload",
                      "new.npk",
                      100,
                      "BB",
                      "100",
                      {"bb", "old.npk", "bb"},
                      {"/P/pack.npk", "/p/PACK.npk"},
                      "100",
                      true,
                      false,
                      false},
        ReconcileCase{"PartialPackIsMissing",
                      "new.npk",
                      100,
                      "bb",
                      "100",
                      {"bb", "new.npk", "bb"},
                      {"/p/new.npk", "/p/new.npk"},
                      "60",
                      false,
                      false,
                      false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DataManagerTest, ProgressIsTheShareOfThePackOnTheDevice) {
    answer("KivGameProperty", "getInt", {"100"});
    answer("KivGameProperty", "getString", {"bb", "p.npk", ""});
    answer("KivGameContentProxy", "getFilePathFromUrl", {"/p"});
    answer("KivGameContentProxy", "getDonwloadedSize", {"25"});
    data()->parseData(catalogue({album(1, "p.npk", 100, "bb")}));
    EXPECT_FLOAT_EQ(data()->getAlbumData(1)->getProgress(), 0.25f);
    EXPECT_TRUE(data()->isAvailableAlbumItem(0));
    EXPECT_FALSE(data()->isAvailableAlbumItem(1));
}

TEST_F(DataManagerTest, CatalogueOfTheSelectedLocaleIsUsedAndEnglishOtherwise) {
    const std::string text =
        catalogue({album(1, "e", 0, "", "en"), album(2, "k", 0, "", " KO "), album(3, "k", 0, "", "ko")});
    data()->setSelectedLocaleSource([] { return std::string("ko"); });
    data()->parseData(text);
    EXPECT_EQ(data()->getAlbumIds(), (std::vector<int>{2, 3}));
    data()->setSelectedLocaleSource([] { return std::string("ja"); });
    EXPECT_EQ(data()->getAlbumIds(), (std::vector<int>{1}));
}

// ---- Bad catalogues ----

struct BadCatalogueCase {
    const char* name;
    std::string text;
    std::vector<int> ids;
    std::vector<int> idsWithWebData;
};

class BadCatalogueTest : public DataManagerTest, public ::testing::WithParamInterface<BadCatalogueCase> {};

TEST_P(BadCatalogueTest, IsLoggedAndKeepsWhatCanBeUsed) {
    const BadCatalogueCase& row = GetParam();
    data()->parseData(catalogue({album(9, "old", 0, "")}));
    _log.clear();
    data()->parseData(row.text);
    EXPECT_EQ(data()->getAlbumIds(), row.ids);
    for (int id : row.ids) {
        const bool hasWeb =
            std::find(row.idsWithWebData.begin(), row.idsWithWebData.end(), id) != row.idsWithWebData.end();
        EXPECT_EQ(data()->getAlbumData(id)->getWebData() != nullptr, hasWeb) << "album " << id;
    }
    EXPECT_FALSE(_log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, BadCatalogueTest,
    ::testing::Values(
        BadCatalogueCase{"NotJson", "{\"album_list\":[", {}, {}},
        BadCatalogueCase{"RootIsAnArray", "[1,2]", {}, {}},
        BadCatalogueCase{"ListIsAnObject", "{\"album_list\":{\"album_item_id\":1}}", {}, {}},
        BadCatalogueCase{
            "IdIsText", catalogue({"{\"album_item_id\":\"1\"}", album(2, "u", 0, "")}), {2}, {2}},
        BadCatalogueCase{"EntryIsNoObject", catalogue({"7", album(2, "u", 0, "")}), {2}, {2}},
        BadCatalogueCase{"DuplicateIdKeepsTheFirst",
                         catalogue({album(4, "first", 0, ""), album(4, "second", 0, "")}),
                         {4},
                         {4}},
        BadCatalogueCase{
            "SizeIsText",
            catalogue({"{\"album_item_id\":1,\"lang\":\"en\",\"data\":{\"url\":\"u\",\"size\":\"9\"}}"}),
            {1},
            {}},
        BadCatalogueCase{
            "HugeSize",
            catalogue({album(1, "u", 0, "")
                           .replace(album(1, "u", 0, "").find("\"size\":0"), 8, "\"size\":5000000000")}),
            {1},
            {}},
        BadCatalogueCase{"ChecksumNotHex", catalogue({album(1, "u.npk", 10, "zz../x")}), {1}, {}},
        BadCatalogueCase{
            "DataIsAnArray", catalogue({"{\"album_item_id\":1,\"lang\":\"en\",\"data\":[1]}"}), {1}, {}},
        BadCatalogueCase{"DeepNesting", std::string(100000, '['), {}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(DataManagerTest, DuplicateIdKeepsTheFirstEntrysFile) {
    data()->parseData(catalogue({album(4, "first", 0, ""), album(4, "second", 0, "")}));
    EXPECT_EQ(data()->getAlbumData(4)->getWebData()->getUrl(), "first");
}

TEST_F(DataManagerTest, NegativeSizeIsLoggedAndCountsAsNothingToFetch) {
    data()->parseData(catalogue({album(1, "movie.mp4", -5, "ab")}));
    EXPECT_TRUE(data()->getAlbumData(1)->isDownloaded());
    EXPECT_FALSE(data()->hasDownloadableItems());
    EXPECT_FALSE(_log.lines().empty());
}

TEST_F(DataManagerTest, EmptyTextKeepsTheCatalogue) {
    data()->parseData(catalogue({album(1, "a", 0, "")}));
    data()->parseData("");
    EXPECT_NE(data()->getAlbumData(1), nullptr);
}

// ---- Configuration ----

TEST_F(DataManagerTest, ConfigurationOfTheInterfaceLanguageWins) {
    data()->parseData(
        catalogue({},
                  "[{\"k\":\"title\",\"v\":\"Hello\"},{\"k\":\" Title-KO\",\"v\":\"Annyeong\"},"
                  "{\"k\":\"count\",\"v\":\"12abc\",\"vt\":null},{\"k\":\"word\",\"v\":\"many\"},"
                  "{\"k\":\"list\",\"v\":\"1, 2,3\"},{\"k\":\"ratio\",\"v\":\"0.5\"}]"));
    EXPECT_EQ(data()->getConfigDataAsString("Title ", "none"), "Hello");
    ZelkUtil::setCurrentLanguageCode("ko");
    EXPECT_EQ(data()->getConfigDataAsString("Title ", "none"), "Annyeong");
    EXPECT_EQ(data()->getConfigDataAsString("missing", "none"), "none");
    EXPECT_EQ(data()->getConfigDataAsInt("count", 7), 12);
    EXPECT_EQ(data()->getConfigDataAsInt("word", 7), 0);
    EXPECT_EQ(data()->getConfigDataAsInt("missing", 7), 7);
    EXPECT_FLOAT_EQ(data()->getConfigDataAsFloat("ratio", 2.0f), 0.5f);
    EXPECT_EQ(data()->getConfigDataAsStringArray("list"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(data()->getConfigDataAsIntArray("list"), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(data()->getConfigDataAsStringArray("missing").empty());
}

TEST_F(DataManagerTest, LaterConfigurationEntryReplacesAnEarlierOne) {
    data()->parseData(
        catalogue({}, "[{\"k\":\"a\",\"v\":\"1\"},{\"k\":\"A\",\"v\":\"2\"},{\"k\":5,\"v\":\"x\"}]"));
    EXPECT_EQ(data()->getConfigDataAsString("a", ""), "2");
}

TEST_F(DataManagerTest, FileEntryResolvesThroughThePatcher) {
    answer("KivGamePatcher", "getPatchFilePath", {"/patch/banner.png"});
    data()->parseData(
        catalogue({},
                  "[{\"k\":\"banner\",\"vt\":\"file\",\"v\":\"{\\\"url\\\":\\\"http://c/b.png\\\"}\"},"
                  "{\"k\":\"nourl\",\"vt\":\"file\",\"v\":\"{}\"},"
                  "{\"k\":\"plain\",\"v\":\"{\\\"url\\\":\\\"http://c/p.png\\\"}\"}]"));
    EXPECT_EQ(data()->getConfigDataAsFilePath("banner"), "/patch/banner.png");
    EXPECT_EQ(data()->getConfigDataAsFilePath("nourl"), "");
    EXPECT_EQ(data()->getConfigDataAsFilePath("plain"), "");
    EXPECT_EQ(callsStartingWith("KivGamePatcher.getPatchFilePath"),
              std::vector<std::string>{"KivGamePatcher.getPatchFilePath(\"http://c/b.png\")"});
}

// ---- Files the patcher should fetch ----

std::string fileEntry(const std::string& key, const std::string& url) {
    return "{\"k\":\"" + key + "\",\"vt\":\"file\",\"v\":\"{\\\"url\\\":\\\"" + url + "\\\"}\"}";
}

struct UpdateCase {
    const char* name;
    const char* language;
    std::string list;
    std::string answer;
};

class FilesToUpdateTest : public DataManagerTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(FilesToUpdateTest, AnswerListsEachFileOnceForTheInterfaceLanguage) {
    ZelkUtil::setCurrentLanguageCode(GetParam().language);
    EXPECT_EQ(data()->parseDataToBeUpdatedFile(GetParam().list), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FilesToUpdateTest,
    ::testing::Values(
        UpdateCase{"EmptyText", "en", "", "[]"}, UpdateCase{"NotJson", "en", "{config", "[]"},
        UpdateCase{"NoFileEntries", "en", "{\"config\":[{\"k\":\"a\",\"v\":\"1\"}]}", "null\n"},
        UpdateCase{"ConfigIsAnObject", "en", "{\"config\":{}}", "null\n"},
        UpdateCase{"OneFile", "en", "{\"config\":[" + fileEntry("banner", "http://a") + "]}",
                   "[\n\t{\n\t\t\"url\" : \"http://a\"\n\t}\n]\n"},
        UpdateCase{"LanguageVariantReplacesTheBase", "ko",
                   "{\"config\":[" + fileEntry("banner", "http://en") + "," +
                       fileEntry("Banner-KO", "http://ko") + "]}",
                   "[\n\t{\n\t\t\"url\" : \"http://ko\"\n\t}\n]\n"},
        UpdateCase{"SameUrlTwiceIsListedOnce", "en",
                   "{\"config\":[" + fileEntry("b", "http://z") + "," + fileEntry("a", "http://z") + "," +
                       fileEntry("c", "http://y") + "]}",
                   "[\n\t{\n\t\t\"url\" : \"http://y\"\n\t},\n\t{\n\t\t\"url\" : \"http://z\"\n\t}\n]\n"},
        UpdateCase{"ValueThatIsNoObjectIsSkipped", "en",
                   "{\"config\":[{\"k\":\"a\",\"vt\":\"file\",\"v\":\"[1]\"},{\"k\":\"b\",\"vt\":\"file\","
                   "\"v\":\"x\"}]}",
                   "null\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Download queue ----

TEST_F(DataManagerTest, RequestedAlbumComesFirstThenTheCatalogueOrder) {
    loadThreeMissingAlbums();
    data()->startDownloadQueue(5);
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient"),
              std::vector<std::string>{"HostClientProxy.onMessageFromClient(\"toast\", \"download_data\")"});
    hostReports("u5", 10, 10, 2);
    hostReports("u2", 10, 10, 2);
    hostReports("u7", 10, 10, 2);
    EXPECT_EQ(downloads(), (std::vector<std::string>{"KivGameContentProxy.download(\"u5\", \"a5\", true)",
                                                     "KivGameContentProxy.download(\"u2\", \"a2\", true)",
                                                     "KivGameContentProxy.download(\"u7\", \"a7\", true)"}));
    EXPECT_FALSE(data()->isDownloadingNow());
    EXPECT_EQ(data()->getCurrentDownloadAlbumID(), -1);
    EXPECT_EQ(callsStartingWith("KivGameWebLog.sendLog").size(), 3u);
}

struct RestartCase {
    double secondsAfterStop;
    bool startsAtOnce;
};

class RestartTest : public DataManagerTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartTest, RestartSoonAfterAStopWaitsForTheStoppedDownloadsLastReport) {
    loadThreeMissingAlbums();
    answer("KivGameUtils", "timeFrom1970", {"1000", std::to_string(1000 + GetParam().secondsAfterStop)});
    data()->startDownloadQueue(2);
    data()->stopDownloadQueue(true);
    EXPECT_EQ(data()->getQueueState(), DataManager::QUEUE_STOPPED);
    data()->startDownloadQueue(7);
    EXPECT_EQ(downloads().size(), GetParam().startsAtOnce ? 2u : 1u);
    hostReports("u2", 3, 10, 4);
    EXPECT_EQ(downloads().size(), 2u);
    EXPECT_EQ(downloads().back(), "KivGameContentProxy.download(\"u7\", \"a7\", true)");
    EXPECT_EQ(data()->getCurrentDownloadAlbumID(), 7);
}

INSTANTIATE_TEST_SUITE_P(Times, RestartTest,
                         ::testing::Values(RestartCase{1.5, false}, RestartCase{2.0, false},
                                           RestartCase{2.5, true}));

TEST_F(DataManagerTest, StopCancelsTheTagsDownloadsAndSaysSo) {
    loadThreeMissingAlbums();
    data()->startDownloadQueue(2);
    data()->stopDownloadQueue(true);
    EXPECT_EQ(callsStartingWith("KivGameContentProxy.cancelDownload"),
              std::vector<std::string>{"KivGameContentProxy.cancelDownload(\"u2\")"});
    EXPECT_EQ(callsStartingWith("HostClientProxy.onMessageFromClient").back(),
              "HostClientProxy.onMessageFromClient(\"toast\", \"download_data_hold\")");
}

struct SpaceCase {
    const char* freeBytes;
    const char* alreadyDownloaded;
    bool starts;
};

class FreeSpaceTest : public DataManagerTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(FreeSpaceTest, AtLeastOneMebibyteMustBeFree) {
    data()->parseData(catalogue({album(1, "big", 2000000, "ab")}));
    jvmtest::host::installRecording();
    answer("KivGameContentProxy", "getFreeSpace", {GetParam().freeBytes});
    answer("KivGameContentProxy", "getDonwloadedSize", {GetParam().alreadyDownloaded});
    data()->startDownloadQueue(1);
    EXPECT_EQ(downloads().size(), GetParam().starts ? 1u : 0u);
    const std::vector<std::string> boxes = callsStartingWith("KivGameMsgBox.showMsgBox");
    ASSERT_EQ(boxes.size(), GetParam().starts ? 0u : 1u);
    if (!GetParam().starts) {
        EXPECT_EQ(boxes[0].find(
                      "KivGameMsgBox.showMsgBox(\"title_confirm\", \"external_storage_exceed_for_download\""),
                  0u);
        EXPECT_EQ(data()->getQueueState(), DataManager::QUEUE_STOPPED);
    }
}

INSTANTIATE_TEST_SUITE_P(Space, FreeSpaceTest,
                         ::testing::Values(SpaceCase{"1000000", "1100000", false},
                                           SpaceCase{"1048576", "1100000", true},
                                           SpaceCase{"1500000", "0", false},
                                           SpaceCase{"2000000", "0", true}));

struct FailureCase {
    int state;
    size_t attempts;
    bool reportsNetwork;
};

class DownloadFailureTest : public DataManagerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DownloadFailureTest, FailingPackIsRetriedABoundedNumberOfTimes) {
    loadThreeMissingAlbums();
    data()->setOnAlbumDownloadStateListener(&_listener);
    data()->startDownloadQueue(5);
    for (size_t i = 0; i < GetParam().attempts; ++i) {
        hostReports("u5", 1, 10, GetParam().state);
    }
    const std::vector<std::string> all = downloads();
    ASSERT_GE(all.size(), GetParam().attempts);
    for (size_t i = 0; i < GetParam().attempts; ++i) {
        EXPECT_EQ(all[i], "KivGameContentProxy.download(\"u5\", \"a5\", true)") << "attempt " << i + 1;
    }
    EXPECT_EQ(_listener.reports.size(), GetParam().attempts);
    EXPECT_EQ(_listener.reports.back(), "5 1/10 " + std::to_string(GetParam().state));
    const std::vector<std::string> boxes = callsStartingWith("KivGameMsgBox.showMsgBox");
    if (GetParam().reportsNetwork) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].find("KivGameMsgBox.showMsgBox(\"title_confirm\", \"network_not_good\""), 0u);
        EXPECT_EQ(all.size(), GetParam().attempts);
        EXPECT_EQ(data()->getQueueState(), DataManager::QUEUE_STOPPED);
    } else {
        EXPECT_TRUE(boxes.empty());
        // The album is skipped; the queue goes on with the next one.
        ASSERT_EQ(all.size(), GetParam().attempts + 1);
        EXPECT_EQ(all.back(), "KivGameContentProxy.download(\"u2\", \"a2\", true)");
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, DownloadFailureTest,
                         ::testing::Values(FailureCase{5, 3, true}, FailureCase{6, 2, false}),
                         [](const auto& row) { return row.param.state == 5 ? "Network" : "Other"; });

TEST_F(DataManagerTest, ReportForAnotherUrlChangesNothing) {
    loadThreeMissingAlbums();
    data()->setOnAlbumDownloadStateListener(&_listener);
    data()->startDownloadQueue(5);
    hostReports("u2", 10, 10, 2);
    hostReports("u5", 4, 10, 1);
    EXPECT_EQ(downloads().size(), 1u);
    EXPECT_FALSE(data()->getAlbumData(2)->isDownloaded());
    EXPECT_FLOAT_EQ(data()->getAlbumData(5)->getProgress(), 0.4f);
    EXPECT_EQ(_listener.reports, std::vector<std::string>{"5 4/10 1"});
}

TEST_F(DataManagerTest, ProgressWithoutATotalReadsAsNothingYet) {
    loadThreeMissingAlbums();
    data()->startDownloadQueue(5);
    hostReports("u5", 4, 0, 1);
    EXPECT_FLOAT_EQ(data()->getAlbumData(5)->getProgress(), 0.0f);
}

struct ChecksumCase {
    const char* verified;
    const char* md5;
    size_t hashed;
    size_t stored;
};

class PackChecksumTest : public DataManagerTest, public ::testing::WithParamInterface<ChecksumCase> {};

TEST_P(PackChecksumTest, FinishedPackIsHashedOnlyWhileUnverified) {
    loadThreeMissingAlbums();
    data()->startDownloadQueue(5);
    answer("KivGameProperty", "getString", {GetParam().verified});
    answer("KivGameContentProxy", "getFilePathFromUrl", {"/packs/u5"});
    answer("KivGamePatcher", "calcMD5", {GetParam().md5});
    hostReports("u5", 10, 10, 2);
    EXPECT_EQ(callsStartingWith("KivGamePatcher.calcMD5").size(), GetParam().hashed);
    EXPECT_EQ(callsStartingWith("KivGameProperty.setString(\"calced_npk_checksum_5_en\"").size(),
              GetParam().stored);
    EXPECT_TRUE(data()->getAlbumData(5)->isDownloaded());
}

INSTANTIATE_TEST_SUITE_P(Checksums, PackChecksumTest,
                         ::testing::Values(ChecksumCase{"a5", "a5", 0, 0}, ChecksumCase{"", "a5", 1, 1},
                                           ChecksumCase{"", "", 1, 0}));

TEST_F(DataManagerTest, QueueSkipsAlbumsThatNeedNoDownload) {
    answer("KivGameProperty", "getInt", {"10"});
    answer("KivGameProperty", "getString", {"a1", "u1", "a1"});
    answer("KivGameContentProxy", "getFilePathFromUrl", {"/p/u1"});
    answer("KivGameContentProxy", "getDonwloadedSize", {"10"});
    data()->parseData(catalogue({album(1, "u1", 10, "a1"), album(2, "m.mp4", 0, "")}));
    EXPECT_FALSE(data()->hasDownloadableItems());
    jvmtest::host::installRecording();
    data()->startDownloadQueue(1);
    EXPECT_TRUE(downloads().empty());
    EXPECT_TRUE(callsStartingWith("HostClientProxy").empty());
}

TEST_F(DataManagerTest, CatalogueRemindersFireAtNineAndTheStoredMinute) {
    answer("KivGameProperty", "getDouble", {"1700000000"});
    answer("KivGameProperty", "getInt", {"7"});
    answer("KivGameUtils", "getLocalTimeWithDelta", {"20231115091000"});
    answer("KivGameUtils", "convertTimeFrom1970Time",
           {"20231115120000", "20231116120000", "20231117120000", "20231121120000", "20231128120000"});
    data()->registerLocalPush();
    const std::vector<std::string> added = callsStartingWith("KivGameLocalPush.addLocalPush");
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[0],
              "KivGameLocalPush.addLocalPush(\"local_push_key_1\", \"20231116090700\", "
              "\"localpush_2day_msg\", 1, \"\")");
    EXPECT_EQ(callsStartingWith("KivGameUtils.convertTimeFrom1970Time(1.7000864E9)").size(), 1u);
    jvmtest::host::installRecording();
    data()->registerLocalPush();
    EXPECT_TRUE(hostCalls().empty());
}

}  // namespace
