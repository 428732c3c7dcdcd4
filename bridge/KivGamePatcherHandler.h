#pragma once

// The one listener of the host's data patcher (the application object).

class KivGamePatcherHandler {
public:
    // list is the list configuration's JSON text; the answer is the JSON text of the files to fetch and must
    // stay valid until the next call.
    virtual const char* onKivPatcherCheckToBeUpdatedFile(const char* list) = 0;
    virtual void onKivPatcherEventPopupClosed(bool closed) = 0;
    virtual void onKivPatcherPatchComplete() = 0;
    virtual void onKivPatcherDownloadStatus(float percent) = 0;
    virtual ~KivGamePatcherHandler() = default;
};
