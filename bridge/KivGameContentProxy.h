#pragma once

// Downloads through the host, the files they leave and the free storage. Every download is started under a
// tag; the host's reports name only the URL, so the proxy remembers each URL's tag and hands a report to the
// listeners registered for that tag. A finished, stopped or network-failed download forgets its tag.

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/KivGameContentProxyHandler.h"
#include "bridge/TagList.h"

class KivGameContentProxy {
public:
    using HandlerList = std::vector<TagList<KivGameContentProxyHandler>::Entry>;

    static KivGameContentProxy* sharedInstance();
    virtual ~KivGameContentProxy() = default;

    bool download(const char* url, const char* checksum, bool flag, int tag);
    bool cancelDownload(const char* url);
    bool cancelAllDownloads(int tag);
    std::string getFilePathFromUrl(const char* url);
    int getContentSize(const char* url);
    int getDownloadedSize(const char* url);
    // The same for many URLs in one host call, in their order (a host without the batch call is asked URL by
    // URL).
    std::vector<std::string> getFilePathsFromUrls(const std::vector<std::string>& urls);
    std::vector<int> getDownloadedSizes(const std::vector<std::string>& urls);
    bool deleteFile(const char* url);
    void setHandlerCallbackFrequency(int frequency);
    uint64_t getFreeSpace();
    bool checkFreeSpace(uint64_t bytes);

    void addHandler(KivGameContentProxyHandler* handler, int tag);
    void removeHandler(KivGameContentProxyHandler* handler, int tag);
    const HandlerList& getHandlerList() const;
    int getTagFromUrl(const std::string& url) const;
    void removeTagFromUrl(std::string url);

    // A host report, on the engine thread.
    void onDownloadState(const char* url, uint64_t downloaded, uint64_t total, int32_t state);

private:
    KivGameContentProxy() = default;

    TagList<KivGameContentProxyHandler> _tags;
};

bool KivGCPDownloadJNI(const char* url, const char* checksum, bool flag);
bool KivGCPCancelDownloadJNI(const char* url);
std::string KivGCPGetFilePathFromUrlJNI(const char* url);
int KivGCPGetContentSizeJNI(const char* url);
int KivGCPGetDownloadedSizeJNI(const char* url);
std::vector<std::string> KivGCPGetFilePathsFromUrlsJNI(const std::vector<std::string>& urls);
std::vector<int> KivGCPGetDownloadedSizesJNI(const std::vector<std::string>& urls);
bool KivGCPDeleteFileJNI(const char* url);
void KivGCPSetHandlerCallbackFrequencyJNI(int frequency);
uint64_t KivGCPGetFreeSpaceJNI();
bool KivGCPCheckFreeSpaceJNI(uint64_t bytes);
