#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bridge/KivGameContentProxyHandler.h"
#include "bridge/KivGameMsgBoxHandler.h"
#include "data/AlbumData.h"
#include "data/ConfigData.h"
#include "data/DownloadQueue.h"
#include "data/OnAlbumDownloadStateListener.h"
#include "data/ReminderSchedule.h"

namespace Json {
class Value;
}

// The lesson catalogue and the remote configuration, both from the list configuration the data patcher keeps
// current; the facade of the queue that downloads the packs of the lessons not yet on the device
// (DownloadQueue) and of the reminders after install (ReminderSchedule).
class DataManager : public KivGameContentProxyHandler, public KivGameMsgBoxHandler {
public:
    using CurrentDownloadInfo = DownloadQueue::Entry;

    enum QueueState {
        QUEUE_IDLE = DownloadQueue::Idle,
        QUEUE_DOWNLOADING = DownloadQueue::Downloading,
        QUEUE_STOPPED = DownloadQueue::Stopped
    };

    // What the app layer above supplies: the content language the user chose and the UI texts.
    using LocaleSource = std::function<std::string()>;
    using TextSource = std::function<std::string(const char* key)>;
    using ToastSink = std::function<void(const char* text, float seconds)>;

    static DataManager* shareInstance();

    // Without a source the catalogue is read in English and texts show their keys.
    void setSelectedLocaleSource(LocaleSource source);
    void setTextSource(TextSource source);
    // The app's own toast helper; without one the queue's toasts go to the host directly.
    void setToastSink(ToastSink sink);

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
    OnAlbumDownloadStateListener* getOnAlbumDownloadStateListener() const { return _downloads.listener(); }
    int getQueueState() const { return _downloads.state(); }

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
    // Compares the fetchable albums of lang (a size and a checksum each) with what the device holds.
    void reconcileWithDevice(const std::vector<AlbumData*>& albums, const std::string& lang);
    std::string text(const char* key) const;
    void showToast(const char* key);
    void showMessage(const char* key);

    // The catalogue and notices as the download queue sees them.
    class QueueCatalogue : public DownloadQueue::Catalogue {
    public:
        explicit QueueCatalogue(DataManager& data) : _data(data) {}
        std::vector<int> albumIds() override { return _data.getAlbumIds(); }
        AlbumData* album(int id) override { return _data.getAlbumData(id); }
        AlbumData* album(const std::string& lang, int id) override { return _data.findAlbum(lang, id); }
        void toast(const char* key) override { _data.showToast(key); }
        void message(const char* key) override { _data.showMessage(key); }

    private:
        DataManager& _data;
    };

    LocaleSource _selectedLocaleSource;
    TextSource _textSource;
    ToastSink _toastSink;

    std::map<std::string, std::vector<int>> _albumIds;
    std::map<std::string, AlbumMap> _albums;
    std::map<std::string, std::unique_ptr<ConfigData>> _config;
    std::string _updatedFileList = "[]";

    QueueCatalogue _queueCatalogue{*this};
    DownloadQueue _downloads{_queueCatalogue};
    ReminderSchedule _reminders;
};
