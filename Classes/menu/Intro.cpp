/*
 * Plays the cover video, shows a still cover until the data patch is done, asks the host for
 * permission and hands over to the next scene. init picks cover and video by the frame's shape,
 * and onEnterTransitionDidFinish starts the video. Completion, a player error or a return to the
 * foreground all lead to startCover, whose timer calls onCoverShowEnd until the patch is complete.
 * Then checkPermission asks the host, and its answer leads through continueAfterPermission to
 * goNextScene or first to the agreement popup. Flags such as _coverShown and _handedOver keep
 * repeated callbacks from running a step twice.
 */
#include "Classes/menu/Intro.h"

#include <cmath>
#include <cstdio>

#include "Classes/app/AppController.h"
#include "Classes/app/LocalUtil.h"
#include "Classes/app/R.h"
#include "Classes/face/FaceCameraIntro.h"
#include "Classes/menu/AppExit.h"
#include "Classes/menu/MainMenuScene.h"
#include "Classes/menu/PopupServiceAgree.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/HostClientProxy.h"
#include "bridge/KivGameProperty.h"
#include "bridge/KivGameUtils.h"
#include "bridge/MoviePlayerProxy.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/NotificationCenter.h"
#include "engine/layer/LayerColor.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kTag = "Intro";
constexpr const char* kForegroundNotification = "come_to_foreground";
constexpr const char* kVideoFolderMark = "intro";
constexpr double kRatioTolerance = 0.001;
constexpr const char* const kSilentTitleLanguages[] = {"zh", "ja", "es"};

bool isTitleSilentIn(const std::string& language) {
    for (const char* silent : kSilentTitleLanguages) {
        if (language == silent) {
            return true;
        }
    }
    return false;
}

// The longest search directory the found path lies in; "" when none.
std::string searchRootOf(const std::string& fullPath) {
    std::string root;
    for (const std::string& directory : glanport::FileUtils::getInstance()->getSearchPaths()) {
        if (fullPath.compare(0, directory.size(), directory) == 0 && directory.size() > root.size()) {
            root = directory;
        }
    }
    return root;
}

}  // namespace

const Intro::CoverCandidate Intro::kCoverCandidates[kCoverCandidateCount] = {
    {"1024x768", 1024, 768}, {"1280x720", 1280, 720}, {"1920x1080", 1920, 1080}, {"2339x1080", 2339, 1080}};

Intro* Intro::create() {
    return glanport::createInitialized<Intro>();
}

Intro::~Intro() {
    // The cover is the biggest picture of the app; once the intro is gone nothing shows it again.
    removeAllChildrenWithCleanup(true);
    // Frames go before textures, because a cached frame keeps its texture in use; the children
    // above had to go first for the same reason.
    glanport::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    if (glanport::Renderer* renderer = glanport::Director::getInstance()->getRenderer()) {
        renderer->getTextureCache().removeUnusedTextures();
    }
}

int Intro::chooseCoverCandidate(double ratio, bool highResolution) {
    double best = 999;
    int chosen = 0;
    for (int i = 0; i < kCoverCandidateCount; ++i) {
        const CoverCandidate& candidate = kCoverCandidates[i];
        const double candidateRatio = static_cast<double>(candidate.width) / candidate.height;
        const double distance = std::abs(ratio - candidateRatio);
        const bool allowed = highResolution || i < kFirstHighResolutionCandidate;
        // 1280x720 and 1920x1080 have the same ratio, so the <= lets the later, larger one win on
        // high-resolution screens: a ratio of 2.0 gives index 2 there and index 1 elsewhere. A
        // frame clearly narrower than 4:3 matches nothing and keeps index 0.
        if (ratio >= candidateRatio - kRatioTolerance && distance <= best && allowed) {
            chosen = i;
            best = distance;
        }
    }
    return chosen;
}

const char* Intro::chooseCoverVideo(double ratio) {
    return ratio < kWideVideoMinRatio ? kVideoNarrow : kVideoWide;
}

std::string Intro::playerPathOf(const std::string& fullPath, const std::string& searchRoot) {
    // Looking from the search directory on, so an "intro" in the folders above the resources (a checkout
    // called "intro") is not taken for the video's folder.
    const size_t from = fullPath.compare(0, searchRoot.size(), searchRoot) == 0 ? searchRoot.size() : 0;
    const size_t mark = fullPath.find(kVideoFolderMark, from);
    // With the root "/a/intro/res/", the path "/a/intro/res/intro_cover/intro_16_9.mp4" becomes
    // "intro_cover/intro_16_9.mp4"; a path without the mark is handed on whole.
    return mark == std::string::npos ? fullPath : fullPath.substr(mark);
}

// The count is the one before this pass: 0, 1 and 2 lead to the face-camera introduction, 3 and
// above to the main menu.
Intro::NextScene Intro::nextSceneForCount(int introCount) {
    return introCount >= kFaceIntroRuns ? NextScene::MainMenu : NextScene::FaceCameraIntro;
}

bool Intro::init() {
    if (!ZelkScene::init()) {
        return false;
    }
    // The frame, not the window: on letter-boxed phones the window is always 16:9.
    glanport::GLView* view = glanport::Director::getInstance()->getOpenGLView();
    const glanport::Size frame = view != nullptr ? view->getFrameSize() : glanport::Size();
    // Without a view or a height the ratio becomes 0 instead of dividing by zero, which selects
    // the 1024x768 cover and the narrow video.
    const double ratio = frame.height > 0 ? static_cast<double>(frame.width) / frame.height : 0;
    const CoverCandidate& cover =
        kCoverCandidates[chooseCoverCandidate(ratio, AppController::g_IsHighResolution)];
    char picture[64];
    std::snprintf(picture, sizeof picture, kCoverPictureFormat, cover.name);
    _coverPicture = picture;
    _coverWidth = cover.width;
    _coverHeight = cover.height;
    _coverVideo = chooseCoverVideo(ratio);
    MoviePlayerProxy::sharedInstance()->setViewMode(kPlayerViewMode);
    return true;
}

void Intro::onEnter() {
    ZelkScene::onEnter();
    glanport::NotificationCenter::getInstance()->addObserver(
        this, callfuncO_selector(Intro::onComeToForeground), kForegroundNotification, nullptr);
    HostClientProxy::sharedInstance()->addHandler(this);
}

void Intro::onEnterTransitionDidFinish() {
    ZelkScene::onEnterTransitionDidFinish();
    startVideo();
}

void Intro::onExit() {
    ZelkScene::onExit();
    endVideo();
    // Undoes both registrations made in onEnter, so neither the notification center nor the host
    // proxy calls an intro that has been left.
    glanport::NotificationCenter::getInstance()->removeObserver(this, kForegroundNotification);
    HostClientProxy::sharedInstance()->removeHandler(this);
}

void Intro::startVideo() {
    MoviePlayerProxy* player = MoviePlayerProxy::sharedInstance();
    player->setHandler(this);
    player->startMoviePlayer();
    const std::string found = glanport::FileUtils::getInstance()->fullPathForFilename(_coverVideo);
    if (found.empty()) {
        glanport::log(glanport::LogPriority::Warn, kTag, "no %s among the resources; the host looks for it",
                      _coverVideo.c_str());
    }
    const std::string path = found.empty() ? _coverVideo : playerPathOf(found, searchRootOf(found));
    // Set before loadMovie and play, so an error reported from inside either call clears the flag
    // last and it does not stay true.
    _videoPlaying = true;
    player->loadMovie(path.c_str());
    player->play();
}

void Intro::endVideo() {
    MoviePlayerProxy* player = MoviePlayerProxy::sharedInstance();
    player->endMoviePlayer();
    // This runs from startCover and again from onExit; by then another handler may be in place,
    // which must not be cleared.
    if (player->getHandler() == this) {
        player->setHandler(nullptr);
    }
}

void Intro::onMoviePlayerPrepared(bool, int, int) {}

void Intro::onMoviePlayerPlayingInfo(bool, int, int) {}

void Intro::onMoviePlayerComplete() {
    _videoPlaying = false;
    startCover();
}

void Intro::onMoviePlayerError() {
    _videoPlaying = false;
    startCover();
}

void Intro::onScreenShotReceived(void*, int) {}

void Intro::onComeToForeground(glanport::Ref*) {
    // The rest of the video is skipped after the app returns from the background.
    if (_videoPlaying) {
        _videoPlaying = false;
        startCover();
    }
}

void Intro::startCover() {
    // Runs ahead of the check, so the player is ended on every call, while picture, sounds, patch
    // and timer start just once.
    endVideo();
    if (_coverShown) {
        return;
    }
    _coverShown = true;
    const glanport::Size window = glanport::Director::getInstance()->getWinSize();
    // The cover is fitted by height, so a window wider than the picture shows this black layer at
    // the sides: a 2339x1080 cover in a 2400x1080 window leaves 30.5 on each.
    addChild(glanport::LayerColor::create(glanport::Color4B(0, 0, 0, 255), window.width, window.height));
    if (glanport::Sprite* cover = glanport::Sprite::create(_coverPicture)) {
        cover->setScale(window.height / _coverHeight);
        cover->setPosition(window.width * 0.5f, window.height * 0.5f);
        addChild(cover);
    } else {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot show the cover %s", _coverPicture.c_str());
    }
    if (!isTitleSilentIn(ZelkUtil::getCurrentLanguageCode())) {
        ZelkSoundManager::playEffect(kTitleSound);
    }
    ZelkSoundManager::playBackgroundMusic(kMenuMusic);
    if (AppController* app = AppController::sharedApplication()) {
        app->startPatch();
    } else {
        glanport::log(glanport::LogPriority::Error, kTag, "no application object to start the patch");
    }
    runAfter(kCoverSeconds, &Intro::onCoverShowEnd);
}

void Intro::runAfter(float seconds, void (Intro::*step)()) {
    // The action runs on this node, and the step is called through a member pointer, so a
    // subclass's override of onCoverShowEnd is honoured.
    runAction(glanport::Sequence::create(glanport::DelayTime::create(seconds),
                                         glanport::CallFunc::create([this, step] { (this->*step)(); })));
}

void Intro::onCoverShowEnd() {
    AppController* app = AppController::sharedApplication();
    // Without an application object there is no patch to wait for.
    if (app == nullptr || app->isPatchComplete()) {
        LocalUtil::hideLoading();
        checkPermission();
        return;
    }
    LocalUtil::showLoading();
    // Checks again every half second with no upper limit, so the cover stays up as long as the
    // patch takes.
    runAfter(kPatchPollSeconds, &Intro::onCoverShowEnd);
}

void Intro::checkPermission() {
    // Set before the message goes out, because the answer of a host that replies at once would
    // otherwise find no request open and be ignored.
    _permissionAsked = true;
    HostClientProxy::sharedInstance()->sendMessageToHost(kPermissionMessage, "");
}

void Intro::onHostClientProxy_OnMessageFromHost(const char* key, const char* value) {
    // Any other key or value leaves _permissionAsked set, so a refusal keeps the intro waiting and
    // a later "SUCCESS_ALL" still counts.
    if (!strutil::equalsIgnoreCase(key, kPermissionMessage) ||
        !strutil::equalsIgnoreCase(value, kPermissionGranted)) {
        return;
    }
    // Only the answer to our own request counts, and only once: a repeated answer would hand over twice.
    if (!_permissionAsked) {
        return;
    }
    _permissionAsked = false;
    continueAfterPermission();
}

void Intro::continueAfterPermission() {
    AppController* app = AppController::sharedApplication();
    const bool membership = app != nullptr && app->isForMembership();
    if (membership && !checkServiceAgree()) {
        // With the popup open this method stops here, and the hand-over waits until goNextScene is
        // called later.
        if (PopupServiceAgree* agreement = PopupServiceAgree::create(this)) {
            agreement->showPopup(this, LocalUtil::kPopupZOrder);
            return;
        }
    }
    goNextScene();
}

bool Intro::checkServiceAgree() {
    return KivGameProperty::sharedInstance()->getBool(kAgreementProperty, false);
}

void Intro::goNextScene() {
    // A second call would count this pass twice and replace the scene again.
    if (_handedOver) {
        return;
    }
    _handedOver = true;
    KivGameProperty* properties = KivGameProperty::sharedInstance();
    const int count = properties->getInt(kIntroCountProperty, 0);
    properties->setInt(kIntroCountProperty, count + 1);
    _nextScene = nextSceneForCount(count);
    if (glanport::Scene* next = createNextScene(_nextScene)) {
        LocalUtil::replaceSceneByDefaultTransition(kCrossFadeSeconds, next);
    }
}

glanport::Scene* Intro::createNextScene(NextScene which) {
    if (which == NextScene::FaceCameraIntro) {
        return FaceCameraIntro::create();
    }
    return MainMenuScene::create(0, true);
}

void Intro::keyBackClicked() {
    if (_videoPlaying) {
        if (isKeypadEnabled()) {
            AppExit::leaveOnce();
        }
        return;
    }
    if (LocalUtil::hidePopup()) {
        return;
    }
    const double now = KivGameUtils::sharedInstance()->timeFrom1970();
    // Presses at 10.0 and 11.5 seconds leave the app; at 10.0 and 12.0 the second only shows the
    // toast again. The flag is needed because _lastBackTime starts at 0, which a clock value below
    // 2 would take for an earlier press.
    if (_exitToastShown && now - _lastBackTime < kExitConfirmSeconds) {
        AppExit::leaveOnce();
        return;
    }
    LocalUtil::showToast(R::exit_program(), kToastSeconds);
    _lastBackTime = now;
    _exitToastShown = true;
}
