#pragma once

#include <string>

#include "bridge/HostClientProxyHandler.h"
#include "bridge/MoviePlayerProxyHandler.h"
#include "framework/ZelkScene.h"

namespace glanport {
class Ref;
class Scene;
}  // namespace glanport

// The first scene: a short cover video through the host's player, then the still cover with the title
// sound and the menu music while the data patcher runs, the host's permission request, the service
// agreement once in the editions with accounts, and the hand-over to the face-camera introduction (first
// three launches) or the main menu.
class Intro : public ZelkScene, public MoviePlayerProxyHandler, public HostClientProxyHandler {
public:
    struct CoverCandidate {
        const char* name;
        float width;
        float height;
    };
    static constexpr int kCoverCandidateCount = 4;
    static const CoverCandidate kCoverCandidates[kCoverCandidateCount];
    // Candidates from this index on are drawn for high-resolution screens only.
    static constexpr int kFirstHighResolutionCandidate = 2;

    static constexpr const char* kCoverPictureFormat = "introimg/%s.png";
    static constexpr const char* kVideoNarrow = "intro_cover/intro_16_9.mp4";
    static constexpr const char* kVideoWide = "intro_cover/intro_19_9.mp4";
    // Below this ratio the 16:9 video fits better than the 19:9 one.
    static constexpr double kWideVideoMinRatio = 1.7787777777777776;
    static constexpr int kPlayerViewMode = 3;
    static constexpr const char* kTitleSound = "sound/main/title.mp3";
    static constexpr const char* kMenuMusic = "sound/main/bgm_main.mp3";
    static constexpr float kCoverSeconds = 3.0f;
    static constexpr float kPatchPollSeconds = 0.5f;
    static constexpr double kExitConfirmSeconds = 2.0;
    static constexpr float kToastSeconds = 2.0f;
    static constexpr float kCrossFadeSeconds = 0.3f;
    static constexpr const char* kPermissionMessage = "check_permission";
    static constexpr const char* kPermissionGranted = "SUCCESS_ALL";
    static constexpr const char* kAgreementProperty = "vorn_service_agree";
    static constexpr const char* kIntroCountProperty = "photointrocnt";
    // Passes through the intro that still lead to the face-camera introduction.
    static constexpr int kFaceIntroRuns = 3;

    enum class NextScene { FaceCameraIntro, MainMenu };

    static Intro* create();
    ~Intro() override;
    bool init() override;

    // The cover for a frame of this width / height ratio: the closest candidate not wider than the frame
    // (by 0.001), among those the screen's resolution allows.
    static int chooseCoverCandidate(double ratio, bool highResolution);
    static const char* chooseCoverVideo(double ratio);
    // The path the host's player gets: the video's found path from its "intro" folder on.
    static std::string playerPathOf(const std::string& fullPath, const std::string& searchRoot);
    static NextScene nextSceneForCount(int introCount);

    virtual void startCover();
    virtual void onCoverShowEnd();
    virtual void checkPermission();
    // True once the agreement has been confirmed.
    virtual bool checkServiceAgree();
    virtual void goNextScene();

    void onMoviePlayerPrepared(bool ok, int position, int duration) override;
    void onMoviePlayerPlayingInfo(bool playing, int position, int duration) override;
    void onMoviePlayerComplete() override;
    void onMoviePlayerError() override;
    void onScreenShotReceived(void* bytes, int length) override;
    void onHostClientProxy_OnMessageFromHost(const char* key, const char* value) override;
    virtual void onComeToForeground(glanport::Ref* object);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void keyBackClicked() override;

    const std::string& getCoverPicture() const { return _coverPicture; }
    const std::string& getCoverVideo() const { return _coverVideo; }
    bool isVideoPlaying() const { return _videoPlaying; }
    bool isCoverShown() const { return _coverShown; }
    // What the last hand-over chose; meaningful once goNextScene has run.
    NextScene getNextScene() const { return _nextScene; }
    bool hasHandedOver() const { return _handedOver; }

private:
    void startVideo();
    void endVideo();
    void continueAfterPermission();
    // The scene the hand-over replaces the intro with.
    glanport::Scene* createNextScene(NextScene which);
    void runAfter(float seconds, void (Intro::*step)());

    std::string _coverPicture;
    std::string _coverVideo;
    bool _videoPlaying = false;
    float _coverWidth = 0;
    float _coverHeight = 0;
    double _lastBackTime = 0;
    bool _exitToastShown = false;
    bool _coverShown = false;
    bool _permissionAsked = false;
    bool _handedOver = false;
    NextScene _nextScene = NextScene::FaceCameraIntro;
};
