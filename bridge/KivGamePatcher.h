#pragma once

// The host's data patcher: it fetches the list configuration, asks the library which data files it needs,
// fetches them and reports completion. This side starts it, queries its results and passes its events to one
// handler.

#include <string>

#include "bridge/KivGamePatcherHandler.h"
#include "bridge/SingleHandler.h"

class KivGamePatcher {
public:
    static KivGamePatcher* sharedInstance();
    virtual ~KivGamePatcher() = default;

    void setHandlerImpl(KivGamePatcherHandler* handler);
    KivGamePatcherHandler* getHandler() const;

    // Either id may be null; the host then receives null.
    void initPatcher(const char* contentServiceId, const char* storeId);
    std::string getListConfig();
    std::string getPatchFilePath(const char* url);
    bool isPatchFileExist(const char* url);
    // The MD5 of a file's bytes in hexadecimal; "" when the host cannot tell.
    std::string calcMD5(const char* path);
    std::string getTextDataFromUrl(const char* url);
    void showEvents();
    void setStartWithoutVersionInfo(bool on);

    // The host's events, on the engine thread; without a handler the answer is "" and the rest do nothing.
    std::string onCheckToBeUpdatedFile(const char* list);
    void onEventPopupClosed(bool closed);
    void onPatchComplete();
    void onNotiDownloadStatus(int done, int total);

    // done of total as a percentage; 100 when there is nothing to fetch.
    static float percentOf(int done, int total);

private:
    KivGamePatcher() = default;

    SingleHandler<KivGamePatcherHandler> _handler;
};

void initPatcherJNI(const char* contentServiceId, const char* storeId);
std::string getListConfigJNI();
std::string getPatchFilePathJNI(const char* url);
bool isPatchFileExistJNI(const char* url);
std::string calcMD5JNI(const char* path);
std::string getTextDataFromUrlJNI(const char* url);
void showEventsJNI();
void setStartWithoutVersionInfoJNI(bool on);
