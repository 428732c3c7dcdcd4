#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge/KivGameContentProxyHandler.h"
#include "bridge/KivGameMsgBoxHandler.h"
#include "data/AlbumData.h"
#include "data/ConfigData.h"
#include "data/OnAlbumDownloadStateListener.h"

namespace Json {
class Value;
}

// The lesson catalogue and the remote configuration, both from the list configuration the data patcher keeps
// current, and the queue that downloads the packs of the lessons not yet on the device.
class DataManager : public KivGameContentProxyHandler, public KivGameMsgBoxHandler {
public:
    struct CurrentDownloadInfo {
        std::string url;
        int albumId = 0;
        std::string lang;
        int attempts = 0;
    };

    enum QueueState { QUEUE_IDLE = 0, QUEUE_DOWNLOADING = 1, QUEUE_STOPPED = 2 };

    // What the app layer above supplies: the content language the user chose and the UI texts.
    using LocaleSource = std::function<std::string()>;
    using TextSource = std::function<std::string(const char* key)>;

    static DataManager* shareInstance();

    // Without a source the catalogue is read in English and texts show their keys.
    void setSelectedLocaleSource(LocaleSource source);
    void setTextSource(TextSource source);

    void parseData(std::string json);
    void refreshDatas();
    std::vector<int>& getAlbumIds();
    AlbumData* getAlbumData(int id);
    AlbumData* getAlbumDataFromZeroIdx(int index);
    bool isAvailableAlbumItem(int index);

    ConfigData* getConfigData(const std::string& name);
    std::string getConfigDataAsString(const std::string& name, const std::string& def);
    int getConfigDataAsInt(const std::string& name, int def);
    float getConfigDataAsFloat(const std::string& name, float def);
    std::vector<std::string> getConfigDataAsStringArray(const std::string& name);
    std::vector<int> getConfigDataAsIntArray(const std::string& name);
    std::string getConfigDataAsFilePath(const std::string& name);

    // The text stays valid until the next call.
    const char* parseDataToBeUpdatedFile(std::string json);

    void startDownloadQueue(int albumId);
    void startDownloadQueueByCategory(int start);
    void stopDownloadQueue(bool showToast);
    void nextDownloadQueue();
    bool isDownloadingNow() const;
    int getCurrentDownloadAlbumID() const;
    bool hasDownloadableItems();
    void setOnAlbumDownloadStateListener(OnAlbumDownloadStateListener* listener);
    int getQueueState() const { return _queueState; }

    void onKivGameContentProxyDownloadState(const char* url, uint64_t downloaded, uint64_t total,
                                            DownloadState state) override;
    // The queue's message boxes only inform; the answer needs nothing.
    void onKivGameMsgBoxResult(int tag, int button) override;

    void registerLocalPush();

    // Back to the state at process start: no catalogue, configuration, queue or listener (tests).
    void reset();

private:
    using AlbumMap = std::map<int, std::unique_ptr<AlbumData>>;

    DataManager();

    std::string currentLang() const;
    AlbumData* findAlbum(const std::string& lang, int id);
    void clearData();
    void parseAlbums(const Json::Value& list);
    void parseConfig(const Json::Value& list);
    void refreshAlbum(AlbumData& album, const std::string& lang);
    std::string text(const char* key) const;
    void showToast(const char* key);
    void showMessage(const char* key);
    bool isDownloadable(const AlbumData* album) const;
    void enqueue(int id, int frontId);
    void startFilledQueue();
    void finishPack(const CurrentDownloadInfo& entry, const char* url);
    bool retry(const CurrentDownloadInfo& entry, int maxAttempts);

    LocaleSource _selectedLocaleSource;
    TextSource _textSource;

    std::map<std::string, std::vector<int>> _albumIds;
    std::map<std::string, AlbumMap> _albums;
    std::map<std::string, std::unique_ptr<ConfigData>> _config;
    std::string _updatedFileList = "[]";

    CurrentDownloadInfo _currentDownload;
    int _queueState = QUEUE_IDLE;
    std::deque<CurrentDownloadInfo> _queue;
    OnAlbumDownloadStateListener* _albumListener = nullptr;
    double _stopTime = 0;
    bool _localPushRegistered = false;
};
