/*
 * Parses the list configuration into albums per language and configuration entries per key, then
 * works out which packs of the current language are on the device. parseData fills the maps and
 * ends in refreshDatas, which passes the albums with a known size and checksum to
 * reconcileWithDevice. That state is computed for one language only, so refreshDatas has to run
 * again after the selected language changes. The download queue reads the same maps through
 * QueueCatalogue, and the host's download reports are passed on to it. parseDataToBeUpdatedFile
 * works on its own text and leaves the maps alone.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include <json/value.h>
#include <json/writer.h>

#include "base/JsonText.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/HostClientProxy.h"
#include "bridge/KivGameContentProxy.h"
#include "bridge/KivGameMsgBox.h"
#include "bridge/KivGamePatcher.h"
#include "bridge/KivGameProperty.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kTag = "DataManager";

constexpr int kDownloadTag = DownloadQueue::kDownloadTag;
// Used when no locale source is set and when the selected language has no albums in the catalogue.
constexpr const char* kFallbackLang = "en";
constexpr const char* kEmptyFileList = "[]";
// A pack without a size or checksum needs no download, unless it is a pack file, which cannot be empty.
constexpr const char* kPackSuffix = ".npk";

// Each key is the prefix, the album id, "_" and the lang.
constexpr const char* kStoredSizeKeyPrefix = "original_npk_content_size_";
constexpr const char* kStoredChecksumKeyPrefix = "original_npk_checksum_";
constexpr const char* kStoredUrlKeyPrefix = "original_npk_url_";
// DownloadQueue writes this key under its own format string after a finished download; both
// spellings have to stay equal, or a finished pack would count as missing at the next refresh.
constexpr const char* kVerifiedChecksumKeyPrefix = "calced_npk_checksum_";

// An album whose local paths were not asked for: its URL and pack are the stored ones.
constexpr size_t kNoPath = static_cast<size_t>(-1);

constexpr const char* kToastMessageKey = "toast";
constexpr float kToastSeconds = 2.0f;

bool parseJson(const std::string& text, Json::Value& root) {
    return JsonText::parse(text, root, kTag);
}

const Json::Value& memberOf(const Json::Value& value, const char* name) {
    return JsonText::memberOf(value, name);
}

// Arrays may be missing; any other type is a mistake of the catalogue's editor worth a log line.
bool isArrayOrLog(const Json::Value& value, const char* name) {
    if (value.isArray()) {
        return true;
    }
    if (!value.isNull()) {
        glanport::log(glanport::LogPriority::Error, kTag, "\"%s\" is not an array; ignored", name);
    }
    return false;
}

// Four keys per album on every parse: joined, not formatted, since formatting costs several times as much.
std::string propertyKey(const char* prefix, int albumId, const std::string& lang) {
    // Album 12 in "en" with the URL prefix gives "original_npk_url_12_en".
    return prefix + std::to_string(albumId) + "_" + lang;
}

// Configuration keys are stored in lower case, so the language suffix built from this code must be
// lower case too or no localized key would match.
std::string lowerInterfaceLanguage() {
    return strutil::toLower(ZelkUtil::getCurrentLanguageCode());
}

// Every comma separates, so an empty piece keeps its place.
std::vector<std::string> splitAtEveryComma(const std::string& text) {
    // "3, 5,,7" gives "3", "5", "" and "7". Empty text gives one empty piece, not an empty list,
    // because the rest after the last comma is added in every case.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        pieces.push_back(strutil::trim(text.substr(start, comma - start)));
        start = comma + 1;
    }
    pieces.push_back(strutil::trim(text.substr(start)));
    return pieces;
}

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

}  // namespace

// The instance is never deleted, so the pointer registered with the content proxy in the
// constructor stays valid until the process ends.
DataManager* DataManager::shareInstance() {
    static DataManager* instance = new DataManager();
    return instance;
}

// Registers under the tag the queue also uses for its downloads and for cancelling them; the
// reports arrive in onKivGameContentProxyDownloadState.
DataManager::DataManager() {
    contentProxy()->addHandler(this, kDownloadTag);
}

// Only stores the source. Albums already parsed keep their download state until refreshDatas runs.
void DataManager::setSelectedLocaleSource(LocaleSource source) {
    _selectedLocaleSource = std::move(source);
}

void DataManager::setTextSource(TextSource source) {
    _textSource = std::move(source);
}

void DataManager::setToastSink(ToastSink sink) {
    _toastSink = std::move(sink);
}

void DataManager::reset() {
    clearData();
    _updatedFileList = kEmptyFileList;
    _downloads.reset();
    _reminders.reset();
}

// ---- Catalogue ----

void DataManager::parseData(std::string json) {
    // Empty text keeps the present catalogue and configuration, while text that fails to parse
    // leaves both empty, since they are cleared before parsing.
    if (json.empty()) {
        return;
    }
    clearData();
    Json::Value root;
    if (parseJson(json, root)) {
        if (!root.isObject()) {
            glanport::log(glanport::LogPriority::Error, kTag,
                          "Catalogue is not a JSON object; it is empty now");
        }
        parseAlbums(memberOf(root, "album_list"));
        parseConfig(memberOf(root, "config"));
    }
    // Runs after a failed parse as well; with no albums it finds no list for the language and
    // returns.
    refreshDatas();
}

// Destroys the albums and entries, so pointers from getAlbumData and getConfigData and the
// reference from getAlbumIds must not be kept across parseData. The download queue holds ids and
// languages and looks its albums up again.
void DataManager::clearData() {
    _albumIds.clear();
    _albums.clear();
    _config.clear();
}

// A bad entry is logged and skipped by itself, and the rest of the list is still read.
void DataManager::parseAlbums(const Json::Value& list) {
    if (!isArrayOrLog(list, "album_list")) {
        return;
    }
    for (const Json::Value& entry : list) {
        const Json::Value& id = memberOf(entry, "album_item_id");
        if (!id.isInt()) {
            glanport::log(glanport::LogPriority::Error, kTag, "Album without a 32-bit integer id; ignored");
            continue;
        }
        // A missing lang is accepted, since JsonCpp turns null into empty text; a number or an
        // object is not.
        const Json::Value& lang = memberOf(entry, "lang");
        if (!lang.isNull() && !lang.isString()) {
            glanport::log(glanport::LogPriority::Error, kTag, "Album %d has a lang that is no text; ignored",
                          id.asInt());
            continue;
        }
        // " EN" and "en" end up in the same list, which matters because currentLang looks for the
        // exact lower-case code.
        const std::string langCode = strutil::toLower(strutil::trim(lang.asString()));
        // May create the language's map, but an id cannot be a duplicate in a new map, so the
        // album is then added below. A language in _albums therefore has at least one album.
        AlbumMap& albums = _albums[langCode];
        if (albums.count(id.asInt()) != 0) {
            // Keeping the first keeps each lesson once in the menu and in the download queue.
            glanport::log(glanport::LogPriority::Error, kTag,
                          "Album %d of \"%s\" is listed twice; the first is kept", id.asInt(),
                          langCode.c_str());
            continue;
        }
        albums[id.asInt()] = std::make_unique<AlbumData>(
            id.asInt(), WebData::createFromJSON(memberOf(entry, "data")), langCode);
        // Keeps the catalogue's order, which the map loses: albums listed as 3, 1, 2 stay so here,
        // while _albums iterates them as 1, 2, 3.
        _albumIds[langCode].push_back(id.asInt());
    }
}

void DataManager::parseConfig(const Json::Value& list) {
    if (!isArrayOrLog(list, "config")) {
        return;
    }
    for (const Json::Value& entry : list) {
        std::unique_ptr<ConfigData> config = ConfigData::createFromJSON(entry);
        // Rejected entries were logged by createFromJSON. Unlike albums, a repeated key lets the
        // later entry replace the earlier one.
        if (config) {
            std::string key = config->getKey();
            _config[key] = std::move(config);
        }
    }
}

// The selected code is compared as it comes, so the source has to supply it trimmed and in lower
// case; "EN" would fall back to English even by way of a full "en" list. The fallback is returned
// without a check, so callers must cope with a language that has no albums.
std::string DataManager::currentLang() const {
    const std::string selected = _selectedLocaleSource ? _selectedLocaleSource() : std::string(kFallbackLang);
    return _albums.count(selected) != 0 ? selected : kFallbackLang;
}

// Uses find instead of the index operator, which would add an empty map for an unknown language
// and make currentLang treat that language as present.
AlbumData* DataManager::findAlbum(const std::string& lang, int id) {
    auto list = _albums.find(lang);
    if (list == _albums.end()) {
        return nullptr;
    }
    auto album = list->second.find(id);
    return album == list->second.end() ? nullptr : album->second.get();
}

// Sorts the albums of the current language into three cases: nothing to download, not verifiable,
// and fetchable. The first stays marked as not downloaded, the second is decided by its URL, and
// only the third is compared with the device.
void DataManager::refreshDatas() {
    const std::string lang = currentLang();
    auto list = _albums.find(lang);
    if (list == _albums.end()) {
        return;
    }
    std::vector<AlbumData*> fetchable;
    for (auto& entry : list->second) {
        AlbumData& album = *entry.second;
        album.setDownloaded(false);
        const WebData* web = album.getWebData();
        if (!web) {
            continue;
        }
        if (!isFetchable(*web)) {
            // Without a size or checksum there is nothing to compare, so the URL decides: one
            // ending in ".npk" counts as missing, any other as present.
            album.setDownloaded(!strutil::endsWith(web->getUrl(), kPackSuffix));
            continue;
        }
        fetchable.push_back(&album);
    }
    // Each album passed on has a WebData with a size of at least 1 and a checksum;
    // reconcileWithDevice dereferences and divides without checking again.
    reconcileWithDevice(fetchable, lang);
}

// Every host call is a crossing into the host's VM, so what the device holds for all albums is read with one
// call per kind of value, not a handful per album. The downloaded sizes are read last, after the files of
// changed albums are gone.
void DataManager::reconcileWithDevice(const std::vector<AlbumData*>& albums, const std::string& lang) {
    // All lists here run in step with albums. Album i owns sizeKeys[i] and the three text keys
    // from 3 * i, so album 2 has its checksum at 6, its URL at 7 and its verified checksum at 8.
    // Another text key per album would change the factor in each place that uses it.
    std::vector<std::string> sizeKeys;
    std::vector<std::string> textKeys;  // per album: checksum, URL, verified checksum
    for (const AlbumData* album : albums) {
        const int id = album->getId();
        sizeKeys.push_back(propertyKey(kStoredSizeKeyPrefix, id, lang));
        textKeys.push_back(propertyKey(kStoredChecksumKeyPrefix, id, lang));
        textKeys.push_back(propertyKey(kStoredUrlKeyPrefix, id, lang));
        textKeys.push_back(propertyKey(kVerifiedChecksumKeyPrefix, id, lang));
    }
    // An album never recorded reads as size 0, which no fetchable album has, so it is treated as
    // changed and gets recorded below.
    const std::vector<int> storedSizes = properties()->getInts(sizeKeys, 0);
    const std::vector<std::string> storedTexts = properties()->getStrings(textKeys, "");
    // A local path is the host's function of a URL, so a URL stored and listed again has the same path: paths
    // are asked for where the URL changed, and for the stored file of a changed pack, which may be deleted.
    std::vector<std::string> pathUrls;
    std::vector<size_t> firstPath(albums.size(), kNoPath);  // the stored URL's, then the catalogue URL's
    std::vector<bool> samePack;
    std::vector<std::string> webUrls;
    for (size_t i = 0; i < albums.size(); ++i) {
        const WebData& web = *albums[i]->getWebData();
        const std::string& storedUrl = storedTexts[3 * i + 1];
        samePack.push_back(web.getSize() == storedSizes[i] &&
                           strutil::equalsIgnoreCase(web.getChecksum(), storedTexts[3 * i]));
        // Each album that needs paths adds two URLs and remembers where its pair begins. If album
        // 0 is unchanged and albums 1 and 2 changed, firstPath is kNoPath, 0, 2 and paths has four
        // elements.
        if (storedUrl != web.getUrl() || !samePack[i]) {
            firstPath[i] = pathUrls.size();
            pathUrls.push_back(storedUrl);
            pathUrls.push_back(web.getUrl());
        }
        webUrls.push_back(web.getUrl());
    }
    const std::vector<std::string> paths = contentProxy()->getFilePathsFromUrls(pathUrls);

    std::vector<std::string> verifiedChecksums;
    for (size_t i = 0; i < albums.size(); ++i) {
        const WebData& web = *albums[i]->getWebData();
        // A new URL alone is no change if size and checksum agree and both URLs lead to the same
        // local file; the file and its verified checksum are then kept. The kNoPath test has to
        // come first, since it guards the index into paths.
        const bool unchanged =
            firstPath[i] == kNoPath ||
            (samePack[i] && strutil::equalsIgnoreCase(paths[firstPath[i]], paths[firstPath[i] + 1]));
        // A changed pack gets an empty verified checksum, which cannot equal the non-empty one of
        // a fetchable album, so it counts as missing until it has been downloaded and hashed
        // again.
        verifiedChecksums.push_back(unchanged ? storedTexts[3 * i + 2] : std::string());
        if (!unchanged) {
            // The file is deleted under its stored URL, before that URL is overwritten below. If
            // the process ends between the two steps, the old record remains and the next refresh
            // sees the change again.
            if (!paths[firstPath[i]].empty()) {
                contentProxy()->deleteFile(storedTexts[3 * i + 1].c_str());
            }
            properties()->setInt(sizeKeys[i].c_str(), web.getSize());
            properties()->setString(textKeys[3 * i].c_str(), web.getChecksum());
            properties()->setString(textKeys[3 * i + 1].c_str(), web.getUrl());
            // finishPack hashes a file only while this value is empty; leaving the old checksum
            // here would keep the new pack from being hashed.
            properties()->setString(textKeys[3 * i + 2].c_str(), "");
        }
    }

    const std::vector<int> downloadedSizes = contentProxy()->getDownloadedSizes(webUrls);
    for (size_t i = 0; i < albums.size(); ++i) {
        const WebData& web = *albums[i]->getWebData();
        // Both conditions are needed: the checksum tells that this version was once verified, the
        // size that the whole file is still there.
        albums[i]->setDownloaded(strutil::equalsIgnoreCase(verifiedChecksums[i], web.getChecksum()) &&
                                 downloadedSizes[i] == web.getSize());
        // The size is at least 1 here, so the division is defined. 2,500,000 of 10,000,000 bytes
        // gives 0.25.
        albums[i]->setProgress(static_cast<float>(downloadedSizes[i]) / static_cast<float>(web.getSize()));
    }
}

// The index operator adds an empty list for a language without albums, so there is a list to refer
// to in that case too.
std::vector<int>& DataManager::getAlbumIds() {
    return _albumIds[currentLang()];
}

AlbumData* DataManager::getAlbumData(int id) {
    return findAlbum(currentLang(), id);
}

// Goes by id, not by place in the list: index 0 means album 1 even if the catalogue lists album 3
// first.
AlbumData* DataManager::getAlbumDataFromZeroIdx(int index) {
    return getAlbumData(index + 1);
}

bool DataManager::isAvailableAlbumItem(int index) {
    return getAlbumDataFromZeroIdx(index) != nullptr;
}

// ---- Configuration ----

ConfigData* DataManager::getConfigData(const std::string& name) {
    // With a German interface, "Banner" is looked up as "banner-de" and then as "banner". The
    // suffix is the interface language, which may differ from the content language that selects
    // the albums.
    const std::string key = ConfigData::normalizeKey(name);
    auto localized = _config.find(key + "-" + lowerInterfaceLanguage());
    if (localized != _config.end()) {
        return localized->second.get();
    }
    auto plain = _config.find(key);
    return plain == _config.end() ? nullptr : plain->second.get();
}

// The default stands in for a missing key only; an entry with empty text returns that empty text.
std::string DataManager::getConfigDataAsString(const std::string& name, const std::string& def) {
    const ConfigData* config = getConfigData(name);
    return config ? config->getValue() : def;
}

// As with the text getter, the default covers only a missing key. Text that is no number yields
// whatever parseString makes of it.
int DataManager::getConfigDataAsInt(const std::string& name, int def) {
    const ConfigData* config = getConfigData(name);
    return config ? strutil::parseString<int>(config->getValue()) : def;
}

float DataManager::getConfigDataAsFloat(const std::string& name, float def) {
    const ConfigData* config = getConfigData(name);
    return config ? strutil::parseString<float>(config->getValue()) : def;
}

std::vector<std::string> DataManager::getConfigDataAsStringArray(const std::string& name) {
    const ConfigData* config = getConfigData(name);
    return config ? splitAtEveryComma(config->getValue()) : std::vector<std::string>();
}

// Adds one number per piece, so positions agree with getConfigDataAsStringArray even where a piece
// is empty.
std::vector<int> DataManager::getConfigDataAsIntArray(const std::string& name) {
    std::vector<int> numbers;
    for (const std::string& piece : getConfigDataAsStringArray(name)) {
        numbers.push_back(strutil::parseString<int>(piece));
    }
    return numbers;
}

std::string DataManager::getConfigDataAsFilePath(const std::string& name) {
    const ConfigData* config = getConfigData(name);
    // A missing entry, one of another type and one without a URL all answer with empty text, so
    // callers need a single check.
    if (!config || !config->isFile()) {
        return "";
    }
    Json::Value file;
    parseJson(config->getValue(), file);
    const std::string url = JsonText::textMember(file, "url");
    return url.empty() ? std::string() : KivGamePatcher::sharedInstance()->getPatchFilePath(url.c_str());
}

// ---- Files the patcher should fetch ----

const char* DataManager::parseDataToBeUpdatedFile(std::string json) {
    // Set before anything can fail, so empty or unreadable input answers "[]". The member also
    // keeps the returned pointer valid after the function ends.
    _updatedFileList = kEmptyFileList;
    Json::Value root;
    if (json.empty() || !parseJson(json, root)) {
        return _updatedFileList.c_str();
    }
    // Works in three passes: collect the file entries by key, choose one per base name for the
    // interface language, then drop repeated URLs.
    std::map<std::string, Json::Value> filesByKey;
    std::set<std::string> bases;
    const Json::Value& config = memberOf(root, "config");
    if (isArrayOrLog(config, "config")) {
        for (const Json::Value& entry : config) {
            std::unique_ptr<ConfigData> item = ConfigData::createFromJSON(entry);
            Json::Value file;
            if (item && item->isFile() && parseJson(item->getValue(), file)) {
                filesByKey[item->getKey()] = file;
                // The base is the key up to its first dash: "intro-de" gives "intro". Without a
                // dash find returns npos and substr takes the whole key.
                bases.insert(item->getKey().substr(0, item->getKey().find('-')));
            }
        }
    }
    const std::string suffix = "-" + lowerInterfaceLanguage();
    std::map<std::string, Json::Value> takenByUrl;
    for (const std::string& base : bases) {
        // For a German interface "intro-de" wins over "intro". If only "intro-fr" exists, neither
        // lookup succeeds and the base is left out, so files of other languages are not fetched.
        auto chosen = filesByKey.find(base + suffix);
        if (chosen == filesByKey.end()) {
            chosen = filesByKey.find(base);
        }
        if (chosen == filesByKey.end()) {
            continue;
        }
        const std::string url = JsonText::textMember(chosen->second, "url");
        // Two bases may name the same file; the first in alphabetical order is kept, so the file
        // is listed once. The resulting list is ordered by URL.
        if (!url.empty() && takenByUrl.count(url) == 0) {
            takenByUrl[url] = chosen->second;
        }
    }
    // A list with no file to fetch answers a null value, which the patcher takes as nothing to do.
    Json::Value files;
    for (const auto& taken : takenByUrl) {
        files.append(taken.second);
    }
    _updatedFileList = files.toStyledString();
    return _updatedFileList.c_str();
}

// ---- Download queue ----

std::string DataManager::text(const char* key) const {
    return _textSource ? _textSource(key) : std::string(key);
}

void DataManager::showToast(const char* key) {
    // The local string keeps the characters alive while the sink or the host call reads them.
    const std::string message = text(key);
    if (_toastSink) {
        _toastSink(message.c_str(), kToastSeconds);
        return;
    }
    HostClientProxy::sharedInstance()->sendMessageToHost(kToastMessageKey, message.c_str());
}

void DataManager::showMessage(const char* key) {
    // The three texts are held in locals because show receives only pointers into them.
    const std::string title = text("title_confirm");
    const std::string message = text(key);
    const std::string button = text("btn_ok");
    KivGameMsgBox::sharedInstance()->show(this, 0, title.c_str(), message.c_str(), button.c_str(), nullptr);
}

void DataManager::startDownloadQueue(int albumId) {
    _downloads.start(albumId);
}

void DataManager::startDownloadQueueByCategory(int start) {
    _downloads.startByCategory(start);
}

void DataManager::stopDownloadQueue(bool showToastNow) {
    _downloads.stop(showToastNow);
}

void DataManager::nextDownloadQueue() {
    _downloads.next();
}

bool DataManager::isDownloadingNow() const {
    return _downloads.isDownloading();
}

int DataManager::getCurrentDownloadAlbumID() const {
    return _downloads.currentAlbumId();
}

bool DataManager::hasDownloadableItems() {
    return _downloads.hasDownloadable();
}

void DataManager::setOnAlbumDownloadStateListener(OnAlbumDownloadStateListener* listener) {
    _downloads.setListener(listener);
}

void DataManager::onKivGameContentProxyDownloadState(const char* url, uint64_t downloaded, uint64_t total,
                                                     DownloadState state) {
    _downloads.onDownloadState(url, downloaded, total, state);
}

void DataManager::onKivGameMsgBoxResult(int, int) {}

// ---- Reminders ----

void DataManager::registerLocalPush() {
    // The lambda holds this, which stays valid because the shared instance is never destroyed.
    _reminders.registerOnce([this](const char* key) { return text(key); });
}
