#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Classes/app/EventPopupChecker.h"
#include "Classes/app/PatchCompleteListener.h"
#include "Classes/menu/MainMenuRoutes.h"
#include "bridge/KidsLockProxyHandler.h"
#include "bridge/KivGameMsgBoxHandler.h"
#include "data/OnAlbumDownloadStateListener.h"
#include "framework/ZelkScene.h"

namespace glanport {
class FiniteTimeAction;
class Node;
}  // namespace glanport
class MainMenuList;
class ZelkClipLayer;

// The home screen: a wide landscape that scrolls sideways behind the lesson strip in three layers (clouds,
// hills with the walking characters, the strip), the two characters in the chosen costume with the child's
// face, the face, settings and more-apps buttons. It sends lesson taps to the movie player and the games,
// starts the lesson downloads after checking the network, puts the parental gate in front of the settings,
// the store and other apps, and leaves the app on a second Back within two seconds.
class MainMenuScene : public ZelkScene,
                      public KivGameMsgBoxHandler,
                      public OnAlbumDownloadStateListener,
                      public KidsLockProxyHandler,
                      public PatchCompleteListener,
                      public EventPopupChecker {
public:
    static constexpr const char* kLayoutFile = "main/ui.ccbi";
    static constexpr const char* kMoreappsPictureFormat = "main/btn_moreapps_%d.png";
    static constexpr const char* kPhotoPopupFile = "main/popup.ccbi";
    static constexpr const char* kWalkerFile = "main/main_character_ptc.ccbi";
    static constexpr const char* kCostumeFormat = "character/c_%s.ccbi";
    static constexpr const char* kTouchEffectFile = "effect/touch_effect.ccbi";
    static constexpr const char* kDefaultFace = "facechange/default_face.png";
    static constexpr const char* kMusic = "sound/main/bgm_main.mp3";
    static constexpr const char* kButtonSound = "sound/main/button.mp3";
    static constexpr const char* kGiggleFormat = "sound/main/giggle%i.mp3";
    static constexpr const char* kPhotoHintKey = "showphotopopupcnt";
    static constexpr int kPhotoHintEntries = 3;
    static constexpr int kPhotoHintNever = 100;
    static constexpr int kMobileDownloadQuestion = 4353;
    static constexpr double kExitSeconds = 2.0;
    static constexpr float kWalkerStep = 3.0f;
    static constexpr float kWalkerLeftEnd = -140.0f;
    static constexpr float kWalkerRestart = 2870.0f;
    static constexpr float kStripWidth = 2802.0f;
    static constexpr float kCloudWidth = 2248.0f;
    // The companion app's page in the App Store edition's store.
    static constexpr const char* kCompanionAppStoreId = "1434210542";

    // index: an album number from 1 centres its panel, 0 starts the strip at its beginning, -1 restores the
    // saved strip position. The flag has no effect.
    static MainMenuScene* create(int index, bool unused);
    bool initWithIndex(int index, bool unused);

    // Where taps lead; tests swap in their own. Reset by passing MainMenuRoutes::standard().
    static void setRoutes(MainMenuRoutes routes);

    virtual void onComeToForeground(glanport::Ref* object);
    virtual void onComeToBackground(glanport::Ref* object);
    // A popup of this scene reports its button: "review" opens the store page behind the parental gate.
    virtual void popupButtonHandler(std::string name);
    void onKivPatcherPatchComplete() override;
    virtual void showPatcherEvent();
    void onAlbumDownloadState(int albumId, uint64_t downloaded, uint64_t total,
                              KivGameContentProxyHandler::DownloadState state) override;
    void onKivGameMsgBoxResult(int tag, int button) override;
    void onKidsLockProxy_OnKidsLockResult(bool passed, std::string reason) override;
    void checkEvent() override;

    // A tap on a lesson panel (zero-based album index), on a word or game button, on the banner.
    void videoHandler(int albumIndex);
    void listHandler(std::string kind, int a, int b);
    void bannerHandler(std::string kind, std::string name);
    // From 0 (strip at its start) to -1 (strip at its end).
    void listScrollHandler(float fraction);
    void startDownload(bool askAlways, bool wifiOnly, bool askOnMobile);
    void jumpToReview();
    void runOrInstallOtherApp(std::string name);
    // Shows the child's face, or the default face, in the node's "spMask", sized as its "spSample".
    void setFace(glanport::Node* node);
    // Shows the node and plays its timeline from the start; the action runs on the node when it ends.
    void playLayoutTimeline(glanport::Node* node, const std::string& timeline,
                            glanport::FiniteTimeAction* action);

    void onClickSetting(glanport::Ref* sender);
    void onClickMoreapps(glanport::Ref* sender);
    void onClickFace(glanport::Ref* sender);
    void onClickHome(glanport::Ref* sender);

    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;
    void keyBackClicked() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    MainMenuList* getList() const { return _list; }
    glanport::Node* getRootLayout() const { return _rootLayout; }
    glanport::Node* getCharactersLayer() const { return _charactersLayer; }
    const std::vector<glanport::Node*>& getCharacters() const { return _characters; }
    glanport::Node* getBackgroundStrip() const { return _backgroundStrip; }
    glanport::Node* getCloudStrip() const { return _cloudStrip; }
    float getLayoutScale() const { return _layoutScale; }
    const glanport::Size& getLayoutSize() const { return _layoutSize; }
    int getGiggleCount() const { return _giggleCount; }
    // The two process-wide flags, as at process start (tests).
    static void resetProcessFlags();

protected:
    void onTouchEvent(glanport::Node* node, glanport::Touch* touch, int phase) override;

private:
    void placeButtons();
    void replaceMoreappsPicture();
    void applyEdition();
    void addWalkers();
    void walk(float dt);
    void showPhotoHint();
    void showTouchEffect(glanport::Touch* touch);
    void openGate(const std::string& reason);
    // Runs once the parental gate has left the screen, so that what the gate lets through (the settings, a
    // page of the host) never comes under the gate that is leaving. A popup the gate was opened from (the
    // settings) stays open: it is not waited for.
    void afterGateLeaves(std::function<void()> step);
    bool hasGateOnScreen() const;
    void openSettingsPopup(bool serviceAvailable);
    void replaceWith(glanport::Scene* scene);
    glanport::Node* member(const std::string& name) const;

    int _entryIndex = 0;
    glanport::Node* _rootLayout = nullptr;       // inside the clip layer
    glanport::Node* _backgroundStrip = nullptr;  // inside the root layout
    glanport::Node* _cloudStrip = nullptr;       // inside the root layout
    glanport::Node* _charactersLayer = nullptr;  // child
    std::vector<glanport::Node*> _characters;    // inside the characters layer
    ZelkClipLayer* _clipLayer = nullptr;         // child
    glanport::Node* _backgroundSprite = nullptr;
    float _layoutScale = 1.0f;
    glanport::Size _layoutSize;
    glanport::Size _windowSize;
    MainMenuList* _list = nullptr;  // child
    int _giggleCount = 0;
    // Minus infinity until the first Back, so a host clock that reads 0 cannot take the first press as a
    // second.
    double _lastBackTime = -std::numeric_limits<double>::infinity();
    std::vector<std::function<void()>> _afterGate;
};
