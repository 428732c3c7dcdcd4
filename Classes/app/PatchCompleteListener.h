#pragma once

// A scene that refreshes itself when the data patcher has finished (the main menu): the application object
// tells the running scene when it is one.
class PatchCompleteListener {
public:
    virtual void onKivPatcherPatchComplete() = 0;
    virtual ~PatchCompleteListener() = default;
};
