/*
 * Plays a list of lesson videos through the shared MoviePlayerProxy, under controls that slide in
 * and out, and then goes back to the main menu. init turns album indices into a playlist; onEnter
 * connects the scene to host and player and loads the chosen item, and playback starts once the
 * scene transition has finished. From then on the player's callbacks move the seek bar, advance
 * the playlist or leave. _currentIndex and _log describe the loaded item, so its log has to go out
 * before goTo loads another. Leaving runs through onClickHomeBtn, whose _leaving flag makes the
 * input handlers ignore further input.
 */
#include "Classes/video/MoviePlayerScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/app/AppController.h"
#include "Classes/app/LocalUtil.h"
#include "Classes/app/R.h"
#include "Classes/menu/MainMenuScene.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/HostClientProxy.h"
#include "bridge/KivGameContentProxy.h"
#include "bridge/KivGameUtils.h"
#include "bridge/KivGameWebLog.h"
#include "bridge/MoviePlayerProxy.h"
#include "data/AlbumData.h"
#include "data/DataManager.h"
#include "data/WebData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/NotificationCenter.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Size;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "MoviePlayerScene";
constexpr const char* kForegroundNotification = "come_to_foreground";
constexpr const char* kBackgroundNotification = "come_to_background";
constexpr const char* kMovieModeMessage = "movie_mode";
constexpr const char* kPartnerErrorMessage = "brennik_movie_play_error";
constexpr const char* kTouchLayerName = "touchLayer";
// Scheduler keys. A timer is cancelled by the same key it was scheduled with, so the two must stay
// distinct.
constexpr const char* kAutoHideKey = "autoHideControls";
constexpr const char* kGoHomeKey = "goHome";
// The layouts are measured against this height. _scale is the scene height divided by it, so a
// scene 1536 high gives a scale of 2.
constexpr float kDesignHeight = 768.0f;
// In design units: multiply by _scale for scene units. At scale 2 a bar travels 202 units between
// shown and hidden.
constexpr float kBarHeight = 101.0f;
constexpr float kSlideSeconds = 0.35f;
constexpr float kCrossFadeSeconds = 0.3f;
constexpr float kHomeOffset = 26.25f;
constexpr float kHomeButtonWidth = 52.5f;
constexpr float kThumbPressedScale = 1.3f;
constexpr float kToastSeconds = 2.0f;

bool startsWithStream(const std::string& path) {
    return strutil::startsWith(path, "http://") || strutil::startsWith(path, "https://");
}

// Without an application object (a scene made on its own) every edition question answers no.
bool isPartnerEdition() {
    AppController* app = AppController::sharedApplication();
    return app != nullptr && app->isForBrennik();
}

void setX(Node* node, float x) {
    node->setPosition(x, node->getPosition().y);
}

// Accepts null, since a layout may lack the node. setX does not, so its callers check first.
void setWidth(Node* node, float width) {
    if (node != nullptr) {
        node->setContentSize(Size(width, node->getContentSize().height));
    }
}

}  // namespace

// Returns null when init fails, after releasing the half-built scene. On success the scene is
// autoreleased, so a caller that wants to keep it must retain it or hand it to something that
// does.
MoviePlayerScene* MoviePlayerScene::create(const std::vector<int>& albumIndices, int start) {
    auto* scene = new MoviePlayerScene();
    if (!scene->init(albumIndices, start)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// The order matters: placeControls adds the bars to the scene, fitSeekBar then finds the gauge and
// thumb by searching the scene, and setSeekBar needs both pointers.
bool MoviePlayerScene::init(const std::vector<int>& albumIndices, int start) {
    if (!ZelkScene::init()) {
        return false;
    }
    const Size size = getContentSize();
    _scale = size.height / kDesignHeight;

    _pictureLayer = glanport::Layer::create();
    addChild(_pictureLayer);
    _touchLayer = glanport::Layer::create();
    _touchLayer->setContentSize(size);
    // Added after the picture layer and before the controls, so the touch layer lies between them
    // in the drawing order.
    addChild(_touchLayer);
    registerClickEvent(_touchLayer, kTouchLayerName);

    _topControls = loadControls(kTopLayout);
    _bottomControls = loadControls(kBottomLayout);
    _homeControl = loadControls(kHomeLayout);
    placeControls();
    fitSeekBar();
    setSeekBar(0);

    buildPlaylist(albumIndices);
    // The start names a position of the list asked for; skipped lessons shift the playlist, so look for
    // the chosen lesson itself, or the first kept one after it.
    _currentIndex = 0;
    if (start >= 0 && start < static_cast<int>(albumIndices.size())) {
        const int chosen = albumIndices[static_cast<size_t>(start)];
        // The test for "this one or later" relies on ascending album indices. With 4, 7, 9 and
        // start 1 the chosen lesson is 7; if 7 was left out, the search lands on 9. If nothing
        // matches, the last kept item is used, or 0 for an empty playlist.
        const auto at = std::find_if(_playlist.begin(), _playlist.end(),
                                     [&](const PlayListItem& item) { return item.albumIndex >= chosen; });
        _currentIndex = at != _playlist.end() ? static_cast<int>(at - _playlist.begin())
                                              : std::max(0, static_cast<int>(_playlist.size()) - 1);
    } else if (start != 0) {
        glanport::log(glanport::LogPriority::Warn, kTag, "start %d is outside the playlist; starting at 0",
                      start);
    }
    return true;
}

// Gives back a node even when the layout can't be read: an empty one stands in, so callers can
// place and animate it without a null check. Searches inside it then find nothing, which is why
// the found nodes are tested.
Node* MoviePlayerScene::loadControls(const char* file) {
    Node* root = ZelkUtil::loadLayout(file, this);
    if (root == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", file);
        root = Node::create();
    }
    root->setScale(_scale);
    // Lets one fade on the root also fade the buttons and pictures below it.
    root->setCascadeOpacityEnabled(true);
    return root;
}

// Puts the bars at the same off-screen places hideControls moves them to, so the first
// showControls slides them the full way. At scale 1 and height 768 the top bar starts at y 869 and
// the bottom bar at -101.
void MoviePlayerScene::placeControls() {
    const Size size = getContentSize();
    _homeControl->setAnchorPoint(Vec2(0, 1));
    // Reads the x the layout gave before replacing the position. At scale 1 the shift is -26.25 +
    // 31.5 = 5.25 to the right; at scale 2 it is 36.75.
    _homeControl->setPosition(
        _homeControl->getPosition().x - kHomeOffset + _scale * kHomeButtonWidth * 0.5f * 1.2f, size.height);
    _topControls->setPosition(size.width * 0.5f, size.height + kBarHeight * _scale);
    _bottomControls->setPosition(size.width * 0.5f, -kBarHeight * _scale);
    _homeControl->setVisible(false);
    _homeControl->setOpacity(0);
    _topControls->setOpacity(0);
    _bottomControls->setOpacity(0);
    addChild(_topControls);
    addChild(_bottomControls);
    addChild(_homeControl);
}

// Stretches the bottom bar to the scene's width and keeps the slider's share of it. A band 1024
// wide at scale 1 on a scene 1366 wide becomes 1366 and moves left by 171; a slider of 512 becomes
// 683 and moves left by 85.5.
void MoviePlayerScene::fitSeekBar() {
    Node* background = ZelkUtil::findFirstChildByTag(_bottomControls, "bottomControlBG", true);
    Node* slider = ZelkUtil::findFirstChildByTag(_bottomControls, "slider", true);
    if (background != nullptr && background->getContentSize().width > 0) {
        const float oldWidth = background->getContentSize().width;
        // The bar's root is already scaled, so widths below it are in unscaled units: a scene 2048
        // wide at scale 2 needs a band of 1024.
        const float newWidth = getContentSize().width / _scale;
        setWidth(background, newWidth);
        // The band is drawn from its left edge: keep it centred under the bar on any screen width.
        setX(background, background->getPosition().x - (newWidth - oldWidth) / 2);
        if (slider != nullptr) {
            const float sliderWidth = newWidth * (slider->getContentSize().width / oldWidth);
            setX(slider, slider->getPosition().x - (sliderWidth - slider->getContentSize().width) / 2);
            setWidth(slider, sliderWidth);
            setWidth(ZelkUtil::findFirstChildByTag(_bottomControls, "sliderEmpty", true), sliderWidth);
            setWidth(ZelkUtil::findFirstChildByTag(_bottomControls, "sliderFill", true), sliderWidth);
        }
    }
    // The seek bar may be missing from the layout. Both pointers then stay null, and setSeekBar
    // and onTouchEvent check for that.
    _seekBarGauge = ZelkUtil::findFirstChildByTag(this, "sliderGauge", true);
    _seekBarThumb = ZelkUtil::findFirstChildByTag(this, "sliderThumb", true);
    if (_seekBarThumb != nullptr) {
        registerTouchableNode(_seekBarThumb);
    }
}

// Keeps the order asked for but drops lessons without a record, so playlist positions can differ
// from positions in albumIndices. Each item carries its album index for the log and the way home.
void MoviePlayerScene::buildPlaylist(const std::vector<int>& albumIndices) {
    DataManager* data = DataManager::shareInstance();
    for (int index : albumIndices) {
        AlbumData* album = data->getAlbumDataFromZeroIdx(index);
        if (album == nullptr || album->getWebData() == nullptr) {
            glanport::log(glanport::LogPriority::Warn, kTag, "lesson %d has no record; left out", index);
            continue;
        }
        const std::string& url = album->getWebData()->getUrl();
        PlayListItem item;
        item.albumIndex = index;
        // A web address plays as a stream unless it names an .npk pack; packs and other addresses
        // are mapped to a file path.
        item.path = startsWithStream(url) && !strutil::endsWith(url, ".npk")
                        ? url
                        : KivGameContentProxy::sharedInstance()->getFilePathFromUrl(url.c_str());
        _playlist.push_back(item);
    }
}

// --- lifecycle --------------------------------------------------------------------------------------------

void MoviePlayerScene::onEnter() {
    ZelkScene::onEnter();
    ZelkSoundManager::stopBackgroundMusic();
    HostClientProxy* host = HostClientProxy::sharedInstance();
    host->addHandler(this);
    host->sendMessageToHost(kMovieModeMessage, "true");
    MoviePlayerProxy* player = MoviePlayerProxy::sharedInstance();
    player->setViewMode(kLessonViewMode);
    // The handler is set before the player starts and loads, so that callbacks from those calls
    // find this scene.
    player->setHandler(this);
    player->startMoviePlayer();
    // Only loads: _entered is set in onIntroAnimationFinish, which also gives the first play
    // command. Later loads start playing by themselves.
    loadMovie();
    glanport::NotificationCenter* center = glanport::NotificationCenter::getInstance();
    center->addObserver(this, callfuncO_selector(MoviePlayerScene::onComeToForeground),
                        kForegroundNotification, nullptr);
    center->addObserver(this, callfuncO_selector(MoviePlayerScene::onComeToBackground),
                        kBackgroundNotification, nullptr);
}

void MoviePlayerScene::onEnterTransitionDidFinish() {
    ZelkScene::onEnterTransitionDidFinish();
    onIntroAnimationFinish();
}

void MoviePlayerScene::onIntroAnimationFinish() {
    showControls();
    _entered = true;
    MoviePlayerProxy::sharedInstance()->play();
    if (_errorPending) {
        onClickHomeBtn(nullptr);
    }
}

// Undoes what onEnter set up. The host, the player and the notification center are shared objects
// that outlive the scene, so a registration left behind would point at a scene that is gone.
void MoviePlayerScene::onExit() {
    HostClientProxy* host = HostClientProxy::sharedInstance();
    host->sendMessageToHost(kMovieModeMessage, "false");
    host->removeHandler(this);
    MoviePlayerProxy* player = MoviePlayerProxy::sharedInstance();
    player->endMoviePlayer();
    // Another screen may have installed its own handler by now; clearing it blindly would cut that
    // screen off from the player.
    if (player->getHandler() == this) {
        player->setHandler(nullptr);
    }
    glanport::NotificationCenter* center = glanport::NotificationCenter::getInstance();
    center->removeObserver(this, kForegroundNotification);
    center->removeObserver(this, kBackgroundNotification);
    ZelkScene::onExit();
}

void MoviePlayerScene::onComeToForeground(glanport::Ref*) {}

void MoviePlayerScene::onComeToBackground(glanport::Ref*) {}

void MoviePlayerScene::onHostClientProxy_OnMessageFromHost(const char*, const char*) {}

// --- the video --------------------------------------------------------------------------------------------

void MoviePlayerScene::loadMovie() {
    if (_currentIndex < 0 || _currentIndex >= static_cast<int>(_playlist.size())) {
        return;
    }
    const PlayListItem& item = _playlist[static_cast<size_t>(_currentIndex)];
    clearPicture();
    _pictureLayer->setVisible(true);
    MoviePlayerProxy* player = MoviePlayerProxy::sharedInstance();
    // The prefix decides the loader: a web address goes to the player as it is, while a file is
    // opened as a pack, with the names of its movie and image entries.
    if (startsWithStream(item.path)) {
        player->loadMovie(item.path.c_str());
    } else {
        player->loadMovieNPK(item.path.c_str(), kPackMovieEntry, kPackImageEntry);
    }
    _log = LogInfo();
    _log.albumIndex = item.albumIndex;
    _log.startTime = KivGameUtils::sharedInstance()->timeFrom1970();
    if (_entered) {
        player->play();
    }
    showPlayButton(false);
}

void MoviePlayerScene::goTo(int index) {
    _currentIndex = index;
    loadMovie();
}

// Wraps from the last lesson to the first: with three lessons the index goes 0, 1, 2, 0. It
// returns false only when there are fewer than two lessons, and then the loaded video is left
// alone.
bool MoviePlayerScene::playNext() {
    const int n = static_cast<int>(_playlist.size());
    if (n >= 2 && _currentIndex + 1 == n) {
        goTo(0);
    } else if (_currentIndex + 1 < n) {
        goTo(_currentIndex + 1);
    } else {
        return false;
    }
    return true;
}

// Mirror of playNext: with three lessons, index 0 goes to 2. One lesson or none gives false.
bool MoviePlayerScene::playPrev() {
    const int n = static_cast<int>(_playlist.size());
    if (_currentIndex > 0 && n > 0) {
        goTo(_currentIndex - 1);
    } else if (n >= 2) {
        goTo(n - 1);
    } else {
        return false;
    }
    return true;
}

// Shows a position as the gauge's width and the thumb's x, both measured in the gauge's parent.
// Position 50 of 200 on a bar 400 wide gives 100. The ratio is clamped, so a position beyond the
// duration still ends at the bar's edge.
void MoviePlayerScene::setSeekBar(int position) {
    // A duration below 2, including one not yet known, counts as 1, which avoids dividing by zero.
    const float duration = _duration < 2 ? 1.0f : static_cast<float>(_duration);
    const float ratio = std::clamp(static_cast<float>(position) / duration, 0.0f, 1.0f);
    if (_seekBarGauge != nullptr && _seekBarThumb != nullptr && _seekBarGauge->getParent() != nullptr) {
        const float width = ratio * _seekBarGauge->getParent()->getContentSize().width;
        setWidth(_seekBarGauge, width);
        setX(_seekBarThumb, width);
    }
}

void MoviePlayerScene::onMoviePlayerPrepared(bool, int position, int duration) {
    _duration = duration;
    setSeekBar(position);
}

void MoviePlayerScene::onMoviePlayerPlayingInfo(bool playing, int position, int duration) {
    _duration = duration;
    // During a drag the bar follows the finger; the player's reports would pull the thumb back.
    if (!_dragging) {
        setSeekBar(position);
    }
    // A position of 1 or more shows that the video really runs, so the picture can go and the
    // count of failures starts again.
    if (position >= 1) {
        clearPicture();
        _failuresInARow = 0;
    }
    _paused = !playing;
    showPlayButton(_paused);
}

// With two or more lessons playNext wraps round, so the playlist repeats until the user leaves; a
// single lesson goes home at its end.
void MoviePlayerScene::onMoviePlayerComplete() {
    _failuresInARow = 0;
    sendLog("normal");
    if (!playNext()) {
        onClickHomeBtn(nullptr);
    }
}

// The partner edition tells the host and leaves at the first error. Elsewhere the next lesson is
// tried: with three lessons that all fail, the first two errors move on and the third goes home.
void MoviePlayerScene::onMoviePlayerError() {
    sendLog("error");
    if (isPartnerEdition()) {
        HostClientProxy::sharedInstance()->sendMessageToHost(kPartnerErrorMessage, "");
        _errorPending = true;
        onClickHomeBtn(nullptr);
        return;
    }
    // Every video failing one after another would otherwise wrap round the playlist for ever.
    ++_failuresInARow;
    if (_failuresInARow >= static_cast<int>(_playlist.size()) || !playNext()) {
        onClickHomeBtn(nullptr);
    }
}

void MoviePlayerScene::onScreenShotReceived(void*, int) {
    clearPicture();
}

void MoviePlayerScene::clearPicture() {
    _pictureLayer->removeAllChildren();
}

void MoviePlayerScene::showPlayButton(bool paused) {
    if (Node* play = ZelkUtil::findFirstChildByTag(_topControls, "btnPlay", true)) {
        play->setVisible(paused);
    }
    if (Node* pause = ZelkUtil::findFirstChildByTag(_topControls, "btnPause", true)) {
        pause->setVisible(!paused);
    }
}

// --- the controls -----------------------------------------------------------------------------------------

void MoviePlayerScene::showControls() {
    _controlsShown = true;
    const Size size = getContentSize();
    const float travel = kBarHeight * _scale;
    _topControls->stopAllActions();
    _bottomControls->stopAllActions();
    // Also drops the last step of a hide still under way, which would otherwise make the home
    // button invisible again after it was shown.
    _homeControl->stopAllActions();
    const Vec2 topShown(size.width / 2, size.height);
    const Vec2 bottomShown(size.width / 2, 0);
    const float topTime = kSlideSeconds * std::fabs(_topControls->getPosition().y - topShown.y) / travel;
    const float bottomTime =
        kSlideSeconds * std::fabs(_bottomControls->getPosition().y - bottomShown.y) / travel;
    _topControls->runAction(glanport::Spawn::create(glanport::MoveTo::create(topTime, topShown),
                                                    glanport::FadeTo::create(topTime, 255)));
    _bottomControls->runAction(glanport::Spawn::create(glanport::MoveTo::create(bottomTime, bottomShown),
                                                       glanport::FadeTo::create(bottomTime, 255)));
    _homeControl->setVisible(true);
    _homeControl->runAction(glanport::FadeTo::create(topTime, 255));
    rescheduleAutoHide();
}

void MoviePlayerScene::hideControls() {
    _controlsShown = false;
    const Size size = getContentSize();
    const float travel = kBarHeight * _scale;
    _topControls->stopAllActions();
    _bottomControls->stopAllActions();
    _homeControl->stopAllActions();
    const Vec2 topHidden(size.width / 2, size.height + travel);
    const Vec2 bottomHidden(size.width / 2, -travel);
    // The share of the way already travelled, 0 in place and 1 hidden. At scale 1 and height 768 a
    // top bar at y 818.5 is at 0.5, so the rest takes 0.175 s.
    const float topOut = std::clamp((_topControls->getPosition().y - size.height) / travel, 0.0f, 1.0f);
    const float bottomOut = std::clamp(-_bottomControls->getPosition().y / travel, 0.0f, 1.0f);
    const float topTime = kSlideSeconds * (1 - topOut);
    const float bottomTime = kSlideSeconds * (1 - bottomOut);
    _topControls->runAction(glanport::Spawn::create(glanport::MoveTo::create(topTime, topHidden),
                                                    glanport::FadeTo::create(topTime, 0)));
    _bottomControls->runAction(glanport::Spawn::create(glanport::MoveTo::create(bottomTime, bottomHidden),
                                                       glanport::FadeTo::create(bottomTime, 0)));
    Node* home = _homeControl;
    // The home button fades without sliding. Opacity 0 leaves a node's visible flag set, so the
    // flag is cleared as well, but only after the fade, or the fade would not be seen.
    _homeControl->runAction(
        glanport::Sequence::create(glanport::FadeTo::create(topTime, 0),
                                   glanport::CallFunc::create([home] { home->setVisible(false); })));
    cancelAutoHide();
}

// Restarts the countdown. Cancelling first keeps a single timer, so each button press gives the
// controls their full time again.
void MoviePlayerScene::rescheduleAutoHide() {
    cancelAutoHide();
    scheduleOnce([this](float dt) { onAutoHideControls(dt); }, kAutoHideSeconds, kAutoHideKey);
}

void MoviePlayerScene::cancelAutoHide() {
    unschedule(kAutoHideKey);
}

void MoviePlayerScene::onAutoHideControls(float) {
    // A drag cancels the timer when it begins, but a button pressed with another finger can start
    // it again meanwhile.
    if (!_dragging) {
        hideControls();
    }
}

// A tap on the bare scene toggles the controls. controlShowCount counts these taps alone, not the
// showing at the start.
void MoviePlayerScene::onClickEvent(Node* node, ZelkCommand*, glanport::Touch*) {
    if (node != _touchLayer || _leaving) {
        return;
    }
    if (_controlsShown) {
        hideControls();
    } else {
        showControls();
        ++_log.controlShowCount;
    }
}

// The inverse of setSeekBar: x 100 on a bar 400 wide with duration 200 gives 50, and x 500 gives
// 250, clamped to 200. A bar without width gives 0. The thumb must exist, which onTouchEvent has
// checked.
int MoviePlayerScene::thumbPosition(glanport::Touch* touch) const {
    Node* parent = _seekBarThumb->getParent();
    const float width = parent != nullptr ? parent->getContentSize().width : 0;
    if (width <= 0) {
        return 0;
    }
    const float x = parent->convertTouchToNodeSpace(touch).x;
    // A finger past either end seeks to that end, never outside the video.
    return std::clamp(static_cast<int>(x * static_cast<float>(_duration) / width), 0, std::max(0, _duration));
}

void MoviePlayerScene::onTouchEvent(Node* node, glanport::Touch* touch, int phase) {
    // The null test matters when the layout has no thumb: a null node would otherwise equal the
    // null _seekBarThumb.
    if (node == nullptr || node != _seekBarThumb || _leaving) {
        return;
    }
    switch (phase) {
        case TouchPhase::Began:
            _dragging = true;
            _dragPosition = thumbPosition(touch);
            cancelAutoHide();
            _seekBarThumb->setScale(kThumbPressedScale);
            break;
        case TouchPhase::Moved:
            _dragPosition = thumbPosition(touch);
            // Moves only the bar. The video itself is sought once, when the finger lifts, to the
            // last position stored here.
            setSeekBar(_dragPosition);
            break;
        case TouchPhase::Ended:
            _dragging = false;
            MoviePlayerProxy::sharedInstance()->seek(_dragPosition);
            rescheduleAutoHide();
            _seekBarThumb->setScale(1.0f);
            ++_log.seekCount;
            break;
        // No seek, so playback carries on where it was, and the next playing report puts the bar
        // back.
        case TouchPhase::Cancelled:
            _dragging = false;
            rescheduleAutoHide();
            _seekBarThumb->setScale(1.0f);
            break;
        default:
            break;
    }
}

// --- buttons ----------------------------------------------------------------------------------------------

glanport::SEL_MenuHandler MoviePlayerScene::onResolveMenuItemSelector(glanport::Ref* target,
                                                                      const std::string& selectorName) {
    if (target != this) {
        return nullptr;
    }
    if (selectorName == "onClickPrevBtn") {
        return menu_selector(MoviePlayerScene::onClickPrevBtn);
    }
    if (selectorName == "onClickPauseBtn") {
        return menu_selector(MoviePlayerScene::onClickPauseBtn);
    }
    if (selectorName == "onClickPlayBtn") {
        return menu_selector(MoviePlayerScene::onClickPlayBtn);
    }
    if (selectorName == "onClickNextBtn") {
        return menu_selector(MoviePlayerScene::onClickNextBtn);
    }
    if (selectorName == "onClickHomeSceneBtn") {
        return menu_selector(MoviePlayerScene::onClickHomeBtn);
    }
    return nullptr;
}

// The play and pause buttons are not swapped here; that follows when the player reports its new
// state to onMoviePlayerPlayingInfo.
void MoviePlayerScene::onClickPauseBtn(glanport::Ref*) {
    if (_leaving) {
        return;
    }
    rescheduleAutoHide();
    MoviePlayerProxy::sharedInstance()->pause();
    ZelkSoundManager::playEffect(kButtonSound);
}

void MoviePlayerScene::onClickPlayBtn(glanport::Ref*) {
    if (_leaving) {
        return;
    }
    rescheduleAutoHide();
    MoviePlayerProxy::sharedInstance()->play();
    ZelkSoundManager::playEffect(kButtonSound);
}

void MoviePlayerScene::onClickPrevBtn(glanport::Ref*) {
    if (_leaving) {
        return;
    }
    rescheduleAutoHide();
    // Must come before playPrev, because loading the other lesson replaces _log and its counts.
    sendLog("prev");
    ZelkSoundManager::playEffect(kButtonSound);
    if (!playPrev()) {
        LocalUtil::showToast(R::play_noti_first_song(), kToastSeconds);
    }
}

void MoviePlayerScene::onClickNextBtn(glanport::Ref*) {
    if (_leaving) {
        return;
    }
    rescheduleAutoHide();
    sendLog("next");
    ZelkSoundManager::playEffect(kButtonSound);
    // Since playNext wraps round, this message appears only when there is no second lesson to go
    // to.
    if (!playNext()) {
        LocalUtil::showToast(R::play_noti_last_song(), kToastSeconds);
    }
}

// The single way out, for the button and for the scene itself. A null sender means the end of the
// list, an error or the back key; those paths handle their own log and sound, so both are skipped
// here.
void MoviePlayerScene::onClickHomeBtn(glanport::Ref* sender) {
    if (_leaving) {
        return;
    }
    // Set before anything else, so a second tap or a late callback can't schedule another goHome.
    _leaving = true;
    MoviePlayerProxy::sharedInstance()->pause();
    LocalUtil::showLoading();
    if (sender != nullptr) {
        ZelkSoundManager::playEffect(kButtonSound);
        sendLog("home");
    }
    scheduleOnce([this](float) { goHome(); }, kHomeDelaySeconds, kGoHomeKey);
}

void MoviePlayerScene::goHome() {
    const bool hasItem = _currentIndex >= 0 && _currentIndex < static_cast<int>(_playlist.size());
    // The menu's index is one above the album index, with 0 for no lesson: album index 6 opens the
    // menu at 7.
    const int menuIndex = hasItem ? _playlist[static_cast<size_t>(_currentIndex)].albumIndex + 1 : 0;
    if (MainMenuScene* menu = MainMenuScene::create(menuIndex, false)) {
        LocalUtil::replaceSceneByDefaultTransition(kCrossFadeSeconds, menu);
    } else {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot open the home screen");
    }
}

void MoviePlayerScene::keyBackClicked() {
    if (_leaving) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    // Sent here because the null sender below keeps onClickHomeBtn from logging "home".
    sendLog("backbtn");
    onClickHomeBtn(nullptr);
}

// --- web log ----------------------------------------------------------------------------------------------

void MoviePlayerScene::sendLog(const char* lastAction) {
    const bool hasItem = _currentIndex >= 0 && _currentIndex < static_cast<int>(_playlist.size());
    if (_log.sent || !hasItem) {
        return;
    }
    _log.sent = true;
    const double playTime = KivGameUtils::sharedInstance()->timeFrom1970() - _log.startTime;
    // The texts are kept in named variables because log receives bare pointers, which must stay
    // valid during the call.
    const std::string zidx = strutil::format("%d", _log.albumIndex);
    const std::string time = strutil::format("%.1f", playTime);
    const std::string seeks = strutil::format("%d", _log.seekCount);
    const std::string shows = strutil::format("%d", _log.controlShowCount);
    // The event is followed by pairs of key and value, and the closing nullptr ends the list; a
    // new pair goes before it.
    KivGameWebLog::sharedInstance()->log(kLogEvent, "zidx", zidx.c_str(), "play_time", time.c_str(),
                                         "seeking_cnt", seeks.c_str(), "ctrl_show_cnt", shows.c_str(),
                                         "last_act", lastAction, nullptr);
}
