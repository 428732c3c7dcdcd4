#pragma once

#include <string>
#include <vector>

#include "bridge/HostClientProxyHandler.h"
#include "bridge/MoviePlayerProxyHandler.h"
#include "engine/scene/Layer.h"
#include "framework/ZelkScene.h"

// Plays the lessons' song videos one after another over the host's video player, with a top bar (previous,
// play or pause, next), a bottom bar with the seek bar and a home button. The controls slide in when the
// scene starts or the screen is tapped and slide out after 3 s without use. The end of a video starts the
// next (a playlist of two or more loops); home or Back return to the home screen at the lesson last played.
// One usage record per loaded video goes to the web log.
class MoviePlayerScene : public ZelkScene, public MoviePlayerProxyHandler, public HostClientProxyHandler {
public:
    static constexpr const char* kTopLayout = "video/video_control_top.ccbi";
    static constexpr const char* kBottomLayout = "video/video_control_bottom.ccbi";
    static constexpr const char* kHomeLayout = "video/video_control_home.ccbi";
    static constexpr const char* kButtonSound = "sound/main/button.mp3";
    static constexpr const char* kPackMovieEntry = "song.mp4";
    static constexpr const char* kPackImageEntry = "s.jpg";
    static constexpr const char* kLogEvent = "movie_play_info";
    static constexpr int kLessonViewMode = 5;
    static constexpr float kAutoHideSeconds = 3.0f;
    static constexpr float kHomeDelaySeconds = 0.3f;

    struct PlayListItem {
        std::string path;  // a stream address or a local pack
        int albumIndex = 0;
    };
    struct LogInfo {
        double startTime = 0;
        int seekCount = 0;
        int controlShowCount = 0;
        int albumIndex = 0;
        bool sent = false;
    };

    // albumIndices: zero-based lessons of the catalogue, in playing order; start: the position in that list
    // to begin with.
    static MoviePlayerScene* create(const std::vector<int>& albumIndices, int start);
    // The base's init stays reachable beside this one, which takes the playlist.
    using ZelkScene::init;
    virtual bool init(const std::vector<int>& albumIndices, int start);

    virtual void onComeToForeground(glanport::Ref* object);
    virtual void onComeToBackground(glanport::Ref* object);
    // With a sender (the button) the press is heard and logged; without one it is the scene's own way home.
    virtual void onClickHomeBtn(glanport::Ref* sender);
    virtual void onClickPrevBtn(glanport::Ref* sender);
    virtual void onClickPauseBtn(glanport::Ref* sender);
    virtual void onClickPlayBtn(glanport::Ref* sender);
    virtual void onClickNextBtn(glanport::Ref* sender);
    virtual void onAutoHideControls(float dt);
    virtual void onIntroAnimationFinish();

    void onHostClientProxy_OnMessageFromHost(const char* key, const char* value) override;
    void onMoviePlayerPrepared(bool ok, int position, int duration) override;
    void onMoviePlayerPlayingInfo(bool playing, int position, int duration) override;
    void onMoviePlayerComplete() override;
    void onMoviePlayerError() override;
    void onScreenShotReceived(void* bytes, int length) override;

    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;
    void keyBackClicked() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Moves to the next (previous) video, wrapping round a playlist of two or more; false with one video or
    // none.
    bool playNext();
    bool playPrev();
    void showControls();
    void hideControls();
    void setSeekBar(int position);

    const std::vector<PlayListItem>& getPlaylist() const { return _playlist; }
    int getCurrentIndex() const { return _currentIndex; }
    int getDuration() const { return _duration; }
    bool isControlsShown() const { return _controlsShown; }
    bool isPaused() const { return _paused; }
    bool isLeaving() const { return _leaving; }
    const LogInfo& getLogInfo() const { return _log; }
    glanport::Node* getTopControls() const { return _topControls; }
    glanport::Node* getBottomControls() const { return _bottomControls; }
    glanport::Node* getHomeControl() const { return _homeControl; }
    glanport::Node* getTouchLayer() const { return _touchLayer; }
    glanport::Node* getSeekBarGauge() const { return _seekBarGauge; }
    glanport::Node* getSeekBarThumb() const { return _seekBarThumb; }

protected:
    void onTouchEvent(glanport::Node* node, glanport::Touch* touch, int phase) override;
    void onClickEvent(glanport::Node* node, ZelkCommand* command, glanport::Touch* touch) override;

private:
    void buildPlaylist(const std::vector<int>& albumIndices);
    void placeControls();
    void fitSeekBar();
    void loadMovie();
    void goTo(int index);
    void sendLog(const char* lastAction);
    void rescheduleAutoHide();
    void cancelAutoHide();
    void clearPicture();
    void showPlayButton(bool paused);
    void goHome();
    int thumbPosition(glanport::Touch* touch) const;
    glanport::Node* loadControls(const char* file);

    glanport::Node* _seekBarGauge = nullptr;  // inside the bottom controls
    glanport::Node* _seekBarThumb = nullptr;  // inside the bottom controls
    int _duration = 100;
    bool _dragging = false;
    int _dragPosition = 0;
    glanport::Node* _topControls = nullptr;     // child
    glanport::Node* _bottomControls = nullptr;  // child
    glanport::Node* _homeControl = nullptr;     // child
    bool _controlsShown = false;
    std::vector<PlayListItem> _playlist;
    int _currentIndex = 0;
    float _scale = 1.0f;
    bool _entered = false;
    glanport::Layer* _pictureLayer = nullptr;  // child
    glanport::Layer* _touchLayer = nullptr;    // child
    bool _paused = true;
    bool _errorPending = false;
    // Set once the way home has started: the 0.3 s wait ignores Back and the buttons.
    bool _leaving = false;
    // Errors since the last video that played: when every item of the playlist failed, go home instead of
    // wrapping for ever.
    int _failuresInARow = 0;
    LogInfo _log;
};
