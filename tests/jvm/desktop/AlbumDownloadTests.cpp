// The album download queue end to end: the catalogue the bundled content service serves, fetched, stored and
// verified by the desktop host, with the engine thread driven frame by frame as the renderer drives it.

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>
#include <json/writer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/strutil.h"
#include "bridge/KivGameContentProxy.h"
#include "bridge/KivGamePatcher.h"
#include "bridge/KivGameProperty.h"
#include "data/DataManager.h"
#include "engine/scene/Director.h"
#include "framework/ZelkUtil.h"
#include "tests/jvm/desktop/DesktopHost.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

namespace fs = std::filesystem;

using glanport::Director;

// Enough frames for both packs many times over, also under a sanitizer; the wait between frames only keeps
// the loop from spinning while the host's threads fetch.
constexpr int kFrameBudget = 30000;
// With 30000 frames this allows at least 60 seconds of waiting before a stuck queue is reported.
constexpr auto kFrameWait = std::chrono::milliseconds(2);
constexpr const char* kWrongChecksum = "00000000000000000000000000000000";

// Binary mode keeps the bytes unchanged for comparing packs. A file that cannot be opened reads as
// an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "phonics-desktop-XXXXXX").string();
    // mkdtemp creates the directory and writes its name over the X characters in place, so the
    // string holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary directory";
        return fs::temp_directory_path();
    }
    return pattern;
}

const std::string& contentUrl() {
    // A local static starts the server on first use. At namespace scope it would call into the JVM
    // before main had run.
    static const std::string url = jvmtest::DesktopHost::startContentServer(PHONICS_CONTENT_DIR);
    return url;
}

// The lessons' catalogue and packs of the resource pack, which a normal run serves.
const std::string& lessonContentUrl() {
    static const std::string url = jvmtest::DesktopHost::startContentServer(PHONICS_PACK_CONTENT_DIR);
    return url;
}

// Keeps the final states per album in the order they arrive, so a retry shows up as a second
// entry.
struct StateListener : OnAlbumDownloadStateListener {
    void onAlbumDownloadState(int albumId, uint64_t, uint64_t,
                              KivGameContentProxyHandler::DownloadState state) override {
        // How many progress reports arrive depends on timing, so they are left out to keep the
        // expected lists exact.
        if (state != KivGameContentProxyHandler::DownloadState::Progress) {
            finalStates[albumId].push_back(static_cast<int>(state));
        }
    }
    std::map<int, std::vector<int>> finalStates;
};

class AlbumDownloadTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        _dataDir = makeTempDir();
        // Comes after HostTest::SetUp() because installing the desktop host takes away the
        // recording host set up there.
        jvmtest::DesktopHost::install(_dataDir.string(), contentUrl());
        data()->reset();
        // Registers the data manager for the proxy's download events. TearDown removes it with the
        // same second argument.
        KivGameContentProxy::sharedInstance()->addHandler(data(), 0);
        data()->setSelectedLocaleSource([] { return std::string("en"); });
        data()->setTextSource([](const char* key) { return std::string(key); });
        data()->setOnAlbumDownloadStateListener(&_listener);
        ZelkUtil::setCurrentLanguageCode("en");
        // Lets the engine loop run work queued by the host's threads, so that it is handled on the
        // thread that calls mainLoop().
        Director::getInstance()->setHostQueueDrainer([] { jvmtest::host::drainQueue(); });
    }

    void TearDown() override {
        // The host is closed first, then what it had already queued is drained while the director
        // and the data manager are still set up. Resetting them earlier would let late work reach
        // cleared state.
        jvmtest::DesktopHost::close();
        jvmtest::host::drainQueue();
        Director::getInstance()->reset();
        data()->reset();
        data()->setSelectedLocaleSource(nullptr);
        data()->setTextSource(nullptr);
        ZelkUtil::setCurrentLanguageCode("");
        KivGameContentProxy::sharedInstance()->removeHandler(data(), 0);
        // The overload with an error code does not throw, so a failed clean-up cannot break off
        // the rest of TearDown.
        std::error_code ignored;
        fs::remove_all(_dataDir, ignored);
        HostTest::TearDown();
    }

    static DataManager* data() { return DataManager::shareInstance(); }

    // The served catalogue with only English albums 1 and 2, `wrongChecksumId`'s checksum spoilt.
    static std::string servedCatalogue(int wrongChecksumId) {
        // Fetched from the running server rather than read from disk, so the test starts from the
        // text a client receives.
        const std::string served = KivGamePatcher::sharedInstance()->getTextDataFromUrl(
            (contentUrl() + "/list_config.json").c_str());
        Json::Value root;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        EXPECT_TRUE(reader->parse(served.data(), served.data() + served.size(), &root, &errors)) << errors;
        Json::Value albums(Json::arrayValue);
        // The loop copies an entry before changing it, and the kept copies replace the list
        // afterwards. The other fields of the catalogue stay as served.
        for (Json::Value album : root["album_list"]) {
            const int id = album["album_item_id"].asInt();
            if (album["lang"].asString() == "en" && (id == 1 || id == 2)) {
                // Passing 0 spoils nothing, since the ids kept here are 1 and 2.
                if (id == wrongChecksumId) {
                    album["data"]["checksum"] = kWrongChecksum;
                }
                albums.append(album);
            }
        }
        root["album_list"] = albums;
        return Json::writeString(Json::StreamWriterBuilder(), root);
    }

    static fs::path servedPack(int id) {
        return fs::path(PHONICS_CONTENT_DIR) / "albums" / strutil::format("en_album_%02d.npk", id);
    }

    static std::string property(const char* format, int id) {
        // An absent property reads as an empty string, which the checksum test uses to show that
        // nothing was stored.
        return KivGameProperty::sharedInstance()->getString(strutil::format(format, id, "en").c_str(), "");
    }

    // Frames as the renderer runs them (host queue first) until the queue has run empty.
    static bool runUntilTheQueueFinishes() {
        for (int frame = 0; frame < kFrameBudget; ++frame) {
            Director::getInstance()->mainLoop(1 / 60.f);
            if (!data()->isDownloadingNow()) {
                return true;
            }
            std::this_thread::sleep_for(kFrameWait);
        }
        // The frame budget ran out with the queue still busy. Callers assert on the result, so a
        // hang becomes a test failure.
        return false;
    }

    void expectDownloadedAndVerified(int id) {
        SCOPED_TRACE("album " + std::to_string(id));
        const AlbumData* album = data()->getAlbumData(id);
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // the call still run.
        ASSERT_NE(album, nullptr);
        ASSERT_NE(album->getWebData(), nullptr);
        EXPECT_TRUE(album->isDownloaded());
        const WebData& web = *album->getWebData();
        EXPECT_EQ(KivGameProperty::sharedInstance()->getInt(
                      strutil::format("original_npk_content_size_%d_en", id).c_str(), 0),
                  web.getSize());
        EXPECT_EQ(property("original_npk_checksum_%d_%s", id), web.getChecksum());
        EXPECT_EQ(property("original_npk_url_%d_%s", id), web.getUrl());
        // Hex digits may differ in case between the calculated checksum and the catalogue's, so
        // case is ignored here, unlike in the check of the stored original.
        EXPECT_TRUE(strutil::equalsIgnoreCase(property("calced_npk_checksum_%d_%s", id), web.getChecksum()));
        const fs::path local =
            KivGameContentProxy::sharedInstance()->getFilePathFromUrl(web.getUrl().c_str());
        // Finding the data directory at position 0 proves that the pack was stored inside this
        // test's own directory.
        EXPECT_EQ(local.string().rfind(_dataDir.string(), 0), 0u) << local;
        EXPECT_EQ(readFile(local), readFile(servedPack(id)));
    }

    fs::path _dataDir;
    StateListener _listener;
};

TEST_F(AlbumDownloadTest, QueueFetchesAndVerifiesBothAlbums) {
    data()->parseData(servedCatalogue(0));
    ASSERT_EQ(data()->getAlbumIds(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(data()->hasDownloadableItems());
    // The queue begins at the album asked for and then goes on to the other: 2 first, then 1.
    data()->startDownloadQueue(2);
    EXPECT_EQ(data()->getCurrentDownloadAlbumID(), 2);
    ASSERT_TRUE(runUntilTheQueueFinishes());

    // State 2 is the successful end. One entry per album shows that neither was fetched again.
    EXPECT_EQ(_listener.finalStates, (std::map<int, std::vector<int>>{{1, {2}}, {2, {2}}}));
    expectDownloadedAndVerified(1);
    expectDownloadedAndVerified(2);
    EXPECT_FALSE(data()->hasDownloadableItems());
    const std::string events = readFile(_dataDir / "weblog.jsonl");
    // The log is written in order, so the smaller text position belongs to the album fetched
    // first.
    EXPECT_LT(events.find("en_album_02.npk"), events.find("en_album_01.npk")) << events;

    // The next patch cycle brings the same catalogue: what is on the device still counts.
    data()->parseData(servedCatalogue(0));
    expectDownloadedAndVerified(1);
    expectDownloadedAndVerified(2);
}

TEST_F(AlbumDownloadTest, PackWithAWrongChecksumIsNotTakenAndTheOtherStillIs) {
    data()->parseData(servedCatalogue(1));
    // Starting with the spoilt album proves that the queue goes on after giving up on it.
    data()->startDownloadQueue(1);
    ASSERT_TRUE(runUntilTheQueueFinishes());

    // Checked by the host, a mismatch fails the download (state 6): tried twice, then skipped.
    EXPECT_EQ(_listener.finalStates, (std::map<int, std::vector<int>>{{1, {6, 6}}, {2, {2}}}));
    const AlbumData* spoilt = data()->getAlbumData(1);
    ASSERT_NE(spoilt, nullptr);
    EXPECT_FALSE(spoilt->isDownloaded());
    EXPECT_EQ(property("calced_npk_checksum_%d_%s", 1), "");
    // The refused pack must not stay at its final path either, where it could pass for a finished
    // download.
    EXPECT_FALSE(fs::exists(
        KivGameContentProxy::sharedInstance()->getFilePathFromUrl(spoilt->getWebData()->getUrl().c_str())));
    expectDownloadedAndVerified(2);
    EXPECT_TRUE(data()->hasDownloadableItems());

    // Parsing again rebuilds the album states from what is stored. The spoilt album must stay
    // missing and the good one present.
    data()->parseData(servedCatalogue(1));
    EXPECT_FALSE(data()->getAlbumData(1)->isDownloaded());
    EXPECT_TRUE(data()->getAlbumData(2)->isDownloaded());
}

// The host set up as a normal run of the launcher sets it up: serving the resource pack's content.
class LessonContentTest : public AlbumDownloadTest {
protected:
    void SetUp() override {
        AlbumDownloadTest::SetUp();
        // Installing again closes the first set of services and keeps the data directory, so just
        // the content address changes.
        jvmtest::DesktopHost::install(_dataDir.string(), lessonContentUrl());
    }
};

// What the patcher hands the app on a normal run: every language lists the 24 lessons with their packs, and
// each pack downloads and verifies against the catalogue's size and checksum.
TEST_F(LessonContentTest, TheLessonCatalogueListsEveryLessonInEveryLanguageAndItsPacksVerify) {
    const std::string served = KivGamePatcher::sharedInstance()->getTextDataFromUrl(
        (lessonContentUrl() + "/list_config.json").c_str());
    ASSERT_FALSE(served.empty()) << "no catalogue in " << PHONICS_PACK_CONTENT_DIR << " (./dev assets)";
    std::vector<int> lessons;
    for (int id = 1; id <= 24; ++id) {
        lessons.push_back(id);
    }
    for (const std::string lang : {"en", "ko", "ja", "zh", "es"}) {
        SCOPED_TRACE(lang);
        // The lambda stays with the data manager after this round of the loop, so it holds its own
        // copy of the language.
        data()->setSelectedLocaleSource([lang] { return lang; });
        data()->parseData(served);
        ASSERT_EQ(data()->getAlbumIds(), lessons);
        for (int id : lessons) {
            const WebData* web = data()->getAlbumData(id)->getWebData();
            ASSERT_NE(web, nullptr) << id;
            EXPECT_EQ(web->getUrl().rfind(lessonContentUrl() + "/albums/", 0), 0u) << web->getUrl();
            // Cuts the server address and the slash after it, leaving a path that starts with
            // albums/ and can be looked up in the served directory.
            const fs::path pack =
                fs::path(PHONICS_PACK_CONTENT_DIR) / web->getUrl().substr(lessonContentUrl().size() + 1);
            EXPECT_EQ(web->getSize(), static_cast<int>(fs::file_size(pack))) << pack;
            EXPECT_EQ(web->getChecksum().size(), 32u) << id;
        }
    }
    // The loop ended with Spanish, so Korean is chosen and parsed again before the download. The
    // stored keys checked below therefore end in ko.
    data()->setSelectedLocaleSource([] { return std::string("ko"); });
    data()->parseData(served);
    // Starting at lesson 5 means the queue has to come round to lessons 1 to 4 as well, because
    // the loop below expects 24 finished albums.
    data()->startDownloadQueue(5);
    EXPECT_EQ(data()->getCurrentDownloadAlbumID(), 5);
    ASSERT_TRUE(runUntilTheQueueFinishes());
    for (int id : lessons) {
        const AlbumData* album = data()->getAlbumData(id);
        EXPECT_TRUE(album->isDownloaded()) << id;
        EXPECT_EQ(_listener.finalStates[id], std::vector<int>{2}) << id;
        EXPECT_TRUE(
            strutil::equalsIgnoreCase(KivGameProperty::sharedInstance()->getString(
                                          strutil::format("calced_npk_checksum_%d_ko", id).c_str(), ""),
                                      album->getWebData()->getChecksum()))
            << id;
    }
    EXPECT_FALSE(data()->hasDownloadableItems());
}

}  // namespace
