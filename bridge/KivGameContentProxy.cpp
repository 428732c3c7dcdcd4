/*
 * Starts and cancels downloads through the host, asks it about files and storage, and spreads its
 * progress reports to listeners. download() records the URL's tag in _tags before calling the
 * host. A report comes in on the native function at the end, is moved to the engine thread, and
 * onDownloadState turns its URL back into the tag whose handlers are told. The other queries go
 * straight through the KivGCP functions, and a failed call shows up as false, 0 or an empty text.
 */
#include "bridge/KivGameContentProxy.h"

#include <jni.h>

#include <limits>

#include "base/Log.h"
#include "bridge/HostBatchCall.h"
#include "bridge/HostStaticCall.h"
#include "engine/base/EngineThread.h"
#include "engine/jni/JavaStrings.h"

namespace {

constexpr const char* kTag = "KivGameContentProxy";
constexpr const char* kClassPath = "wimblet/KivGameContentProxy";

HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

using DownloadState = KivGameContentProxyHandler::DownloadState;

// Decides which reports end a URL's link to its tag: 2, 4 and 5 do. Progress, CompleteKeepTag,
// Failure and numbers outside the enum keep it, so later reports for the URL still find their
// listeners.
bool forgetsTag(DownloadState state) {
    return state == DownloadState::Complete || state == DownloadState::EndedWithoutFile ||
           state == DownloadState::NetworkFailure;
}

// The VM has only signed 64-bit numbers; a byte count never needs the top bit, and a negative one means
// "unknown".
uint64_t byteCountFromHost(int64_t count) {
    // -1 becomes 0; without the test the cast would turn it into the largest unsigned value.
    return count < 0 ? 0 : static_cast<uint64_t>(count);
}
int64_t byteCountToHost(uint64_t count) {
    // Capped before the cast, since a larger count would not fit the signed type: 2^63 goes to the
    // host as 2^63 - 1, not as a negative number.
    constexpr auto largest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(count > largest ? largest : count);
}

}  // namespace

bool KivGCPDownloadJNI(const char* url, const char* checksum, bool flag) {
    static HostMethodSite site(kClassPath, "download", "(Ljava/lang/String;Ljava/lang/String;Z)Z");
    return hostCall(site).callBool(url, checksum, flag);
}

bool KivGCPCancelDownloadJNI(const char* url) {
    static HostMethodSite site(kClassPath, "cancelDownload", "(Ljava/lang/String;)Z");
    return hostCall(site).callBool(url);
}

std::string KivGCPGetFilePathFromUrlJNI(const char* url) {
    static HostMethodSite site(kClassPath, "getFilePathFromUrl", "(Ljava/lang/String;)Ljava/lang/String;");
    return hostCall(site).callString(url);
}

int KivGCPGetContentSizeJNI(const char* url) {
    static HostMethodSite site(kClassPath, "getContentSize", "(Ljava/lang/String;)I");
    return hostCall(site).callInt(url);
}

int KivGCPGetDownloadedSizeJNI(const char* url) {
    // The host method's name is spelt this way.
    static HostMethodSite site(kClassPath, "getDonwloadedSize", "(Ljava/lang/String;)I");
    return hostCall(site).callInt(url);
}

std::vector<std::string> KivGCPGetFilePathsFromUrlsJNI(const std::vector<std::string>& urls) {
    static HostMethodSite site(kClassPath, "getFilePathsFromUrls",
                               "([Ljava/lang/String;)[Ljava/lang/String;");
    // Two ways of asking are handed over: the first lambda sends the whole array in one call, the
    // second asks for a single URL. Both run against the same urls, so the answers can be matched
    // to them by position.
    return hostBatchCall<std::string>(
        kTag, site, urls, std::string(), [&](HostStaticCall& call) { return call.callStringArray(urls); },
        [](const std::string& url) { return KivGCPGetFilePathFromUrlJNI(url.c_str()); });
}

std::vector<int> KivGCPGetDownloadedSizesJNI(const std::vector<std::string>& urls) {
    static HostMethodSite site(kClassPath, "getDownloadedSizes", "([Ljava/lang/String;)[I");
    // The empty vector is the fallback and also selects the int[] return type; HostStaticCall has
    // no typed shortcut for int arrays.
    return hostBatchCall<int>(
        kTag, site, urls, 0, [&](HostStaticCall& call) { return call.callOr(std::vector<int32_t>(), urls); },
        [](const std::string& url) { return KivGCPGetDownloadedSizeJNI(url.c_str()); });
}

bool KivGCPDeleteFileJNI(const char* url) {
    static HostMethodSite site(kClassPath, "deleteFile", "(Ljava/lang/String;)Z");
    return hostCall(site).callBool(url);
}

void KivGCPSetHandlerCallbackFrequencyJNI(int frequency) {
    static HostMethodSite site(kClassPath, "setHandlerCallbackFrequency", "(I)V");
    hostCall(site).callVoid(frequency);
}

uint64_t KivGCPGetFreeSpaceJNI() {
    static HostMethodSite site(kClassPath, "getFreeSpace", "()J");
    // 0 can mean full storage, a negative answer from the host or a call that failed; the caller
    // cannot tell them apart.
    return byteCountFromHost(hostCall(site).callLong());
}

bool KivGCPCheckFreeSpaceJNI(uint64_t bytes) {
    static HostMethodSite site(kClassPath, "checkFreeSpace", "(J)Z");
    // The signature takes a J, so the count has to go as int64_t; false may also mean that the
    // call failed.
    return hostCall(site).callBool(byteCountToHost(bytes));
}

KivGameContentProxy* KivGameContentProxy::sharedInstance() {
    static KivGameContentProxy* instance = new KivGameContentProxy();
    return instance;
}

bool KivGameContentProxy::download(const char* url, const char* checksum, bool flag, int tag) {
    // The tag is recorded before the host call, so a report that arrives while the call is still
    // running already finds it. A null URL gets no tag but is still passed on to the host.
    if (url) {
        _tags.recordUrl(url, tag);
    }
    return KivGCPDownloadJNI(url, checksum, flag);
}

bool KivGameContentProxy::cancelDownload(const char* url) {
    return KivGCPCancelDownloadJNI(url);
}

bool KivGameContentProxy::cancelAllDownloads(int tag) {
    for (const std::string& url : _tags.urlsWithTag(tag)) {
        cancelDownload(url.c_str());
    }
    // True whatever the single cancellations returned, and also when no URL carries the tag. The
    // loop forgets no tags itself; onDownloadState does that when a report with a final state
    // comes in.
    return true;
}

std::string KivGameContentProxy::getFilePathFromUrl(const char* url) {
    return KivGCPGetFilePathFromUrlJNI(url);
}

int KivGameContentProxy::getContentSize(const char* url) {
    return KivGCPGetContentSizeJNI(url);
}

int KivGameContentProxy::getDownloadedSize(const char* url) {
    return KivGCPGetDownloadedSizeJNI(url);
}

std::vector<std::string> KivGameContentProxy::getFilePathsFromUrls(const std::vector<std::string>& urls) {
    return KivGCPGetFilePathsFromUrlsJNI(urls);
}

std::vector<int> KivGameContentProxy::getDownloadedSizes(const std::vector<std::string>& urls) {
    return KivGCPGetDownloadedSizesJNI(urls);
}

bool KivGameContentProxy::deleteFile(const char* url) {
    return KivGCPDeleteFileJNI(url);
}

void KivGameContentProxy::setHandlerCallbackFrequency(int frequency) {
    KivGCPSetHandlerCallbackFrequencyJNI(frequency);
}

uint64_t KivGameContentProxy::getFreeSpace() {
    return KivGCPGetFreeSpaceJNI();
}

bool KivGameContentProxy::checkFreeSpace(uint64_t bytes) {
    return KivGCPCheckFreeSpaceJNI(bytes);
}

void KivGameContentProxy::addHandler(KivGameContentProxyHandler* handler, int tag) {
    _tags.addHandler(handler, tag);
}

void KivGameContentProxy::removeHandler(KivGameContentProxyHandler* handler, int tag) {
    _tags.removeHandler(handler, tag);
}

const KivGameContentProxy::HandlerList& KivGameContentProxy::getHandlerList() const {
    return _tags.entries();
}

int KivGameContentProxy::getTagFromUrl(const std::string& url) const {
    return _tags.tagOfUrl(url);
}

void KivGameContentProxy::removeTagFromUrl(std::string url) {
    _tags.forgetUrl(url);
}

void KivGameContentProxy::onDownloadState(const char* url, uint64_t downloaded, uint64_t total,
                                          int32_t state) {
    const std::string urlText = url ? url : "";
    // Read before the tag may be forgotten below; the other way round, a Complete report would no
    // longer find its listeners.
    const int tag = getTagFromUrl(urlText);
    // The host's number, passed on as it is, also when it is none of the named states.
    const auto downloadState = static_cast<DownloadState>(state);
    // Forgotten before the handlers run, so a handler that downloads the same URL again from its
    // callback records a new tag that nothing here erases afterwards. For state 2 on a URL with
    // tag 7, the link is removed first and then the handlers of tag 7 are called.
    if (forgetsTag(downloadState)) {
        removeTagFromUrl(urlText);
    }
    _tags.forEachHandlerOf(tag, [&](KivGameContentProxyHandler* handler) {
        // The text belongs to this function, so a handler that needs the URL after its callback
        // must copy it.
        handler->onKivGameContentProxyDownloadState(urlText.c_str(), downloaded, total, downloadState);
    });
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_KivGameContentProxy_onKivGameContentProxyDownloadState(
    JNIEnv* env, jclass, jstring url, jlong downloaded, jlong total, jint state) {
    // Converted at once, because env and the jstring are valid only during this native call and on
    // this thread, while the lambda may run later on another. The lambda owns its copy of the
    // text.
    const std::string urlText = glanport::JavaStrings::toUtf8(env, url);
    glanport::EngineThread::runOrPost(
        "KivGameContentProxy download state", [urlText, hasUrl = url != nullptr, downloaded, total, state] {
            if (!hasUrl) {
                // Only a warning: the report still goes on to onDownloadState.
                glanport::log(glanport::LogPriority::Warn, kTag, "Download state %d reported without a URL",
                              state);
            }
            KivGameContentProxy::sharedInstance()->onDownloadState(
                urlText.c_str(), byteCountFromHost(downloaded), byteCountFromHost(total), state);
        });
}
