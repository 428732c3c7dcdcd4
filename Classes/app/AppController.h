#pragma once

#include <functional>
#include <map>
#include <string>

#include "bridge/KivGamePatcherHandler.h"

namespace glanport {
class Scene;
}

// The application object: turns the host's start-up values into the environment, fits the design resolution
// to the screen, picks the resources for the language and density, runs the first scene, pauses and resumes
// the app, and drives the data patcher.
class AppController : public KivGamePatcherHandler {
public:
    // Makes the first scene (the start-up in entry/ chooses it). Without one, or when it makes none, the app
    // starts on an empty scene.
    using FirstSceneFactory = std::function<glanport::Scene*()>;

    // A tablet whose frame is at least kHighResolutionMinWidth pixels wide; set at launch.
    static bool g_IsHighResolution;
    static constexpr float kHighResolutionMinWidth = 1536.0f;

    // The object the renderer's first nativeInit created; null before that.
    static AppController* sharedApplication();

    AppController();
    virtual ~AppController();

    void setFirstSceneFactory(FirstSceneFactory factory);

    virtual bool applicationDidFinishLaunching();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();

    virtual void setKey2Str(const std::string& key, const std::string& value);
    // The pointer stays valid until the key is written again.
    virtual const char* getKey2Str(const std::string& key, const char* fallback);
    virtual void setEnvJson(const std::string& json);
    virtual void startPatch();

    const char* onKivPatcherCheckToBeUpdatedFile(const char* list) override;
    void onKivPatcherEventPopupClosed(bool closed) override;
    void onKivPatcherPatchComplete() override;
    void onKivPatcherDownloadStatus(float percent) override;
    virtual void onKivPatcherFirstTimeAppInstall();

    std::string getPublishStore();
    bool isForGoogle();
    bool isForAppstore();
    bool isForAmazon();
    bool isForBrennik();
    bool isForFlindle();
    bool isForMembership();

    bool showPatcherEvent();
    bool isPatchComplete() const { return _patchComplete; }

private:
    void fitDesignResolution();
    void useResourceDirectories(const std::string& lang);
    void loadStringTable(const std::string& lang);
    void connectDataLayer();
    void runFirstScene();

    FirstSceneFactory _firstSceneFactory;
    std::map<std::string, std::string> _key2str;
    bool _patchComplete = false;
    bool _eventShown = false;
    double _lastTransitionTime = 0;
};
