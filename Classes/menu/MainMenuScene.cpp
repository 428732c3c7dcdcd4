/*
 * Puts the home screen together and routes what happens on it. Taps in the strip arrive as
 * listHandler, videoHandler and bannerHandler, the layout's buttons as onClick methods, and both
 * open screens through the routes table. Steps meant for grown-ups pass openGate first and
 * continue in onKidsLockProxy_OnKidsLockResult once the gate is gone. Scrolling comes back as
 * listScrollHandler, which moves the landscape. Downloads start on foreground or by a tap on a
 * missing lesson, stop on background and exit, and their reports refresh the panels.
 */
#include "Classes/menu/MainMenuScene.h"

#include <cmath>
#include <utility>

#include "Classes/app/AppController.h"
#include "Classes/app/LocalUtil.h"
#include "Classes/app/R.h"
#include "Classes/app/UserDataManager.h"
#include "Classes/face/CharacterFace.h"
#include "Classes/menu/AppExit.h"
#include "Classes/menu/MainMenuList.h"
#include "Classes/menu/PopupKidsLock.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/HostClientProxy.h"
#include "bridge/KidsLockProxy.h"
#include "bridge/KivGameAppLaunch.h"
#include "bridge/KivGameMsgBox.h"
#include "bridge/KivGameProperty.h"
#include "bridge/KivGameUtils.h"
#include "bridge/MembershipProxy.h"
#include "data/DataManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/NotificationCenter.h"
#include "engine/layout/AnimationManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeFinder.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkPopupScene.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Size;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "MainMenuScene";
constexpr const char* kForegroundNotification = "come_to_foreground";
constexpr const char* kBackgroundNotification = "come_to_background";
constexpr const char* kHomeIndicatorMessage = "ios_home_indicator_autohidden_yes";
constexpr const char* kPartnerMovieErrorMessage = "brennik_movie_play_error";
constexpr const char* kReasonSetting = "setting";
constexpr const char* kReasonMoreapps = "moreapps";
constexpr const char* kReasonReview = "review";
constexpr const char* kReasonBannerPrefix = "banner_";
constexpr const char* kPhotoHintTag = "layerPhotoPopup";
constexpr const char* kAfterGateKey = "afterGateLeaves";
constexpr float kDesignHeight = 768.0f;
constexpr float kWalkInterval = 1.0f / 60.0f;
constexpr float kCrossFadeSeconds = 0.3f;
constexpr float kCharactersLayerHeight = 100.0f;
constexpr float kCostumeScale = 0.45f;
constexpr int kPopupZOrder = 500;

// Lives as long as the process, not the scene: the unasked question about mobile data belongs to
// the first foreground, and a later home screen must not repeat it.
bool g_firstForegroundHandled = false;

void setX(Node* node, float x) {
    node->setPosition(x, node->getPosition().y);
}

// The table is made on first use and handed out by reference, so setRoutes replaces it for every
// home screen of the process.
MainMenuRoutes& routes() {
    static MainMenuRoutes current = MainMenuRoutes::standard();
    return current;
}

// Without an application object (a scene made on its own) every edition question answers no.
bool edition(bool (AppController::*question)()) {
    // Takes a pointer to one of the AppController's isFor methods, so the check for a missing
    // application object stands in one place.
    AppController* app = AppController::sharedApplication();
    return app != nullptr && (app->*question)();
}

// A node of the tree carrying the name as a string tag or as its layout member name, hidden ones included.
Node* findNamed(Node* root, const std::string& name) {
    if (root == nullptr) {
        return nullptr;
    }
    // The root itself is tried before its children, and the search goes down one branch fully
    // before the next. With several nodes of the same name the first in child order is returned.
    if (glanport::NodeFinder::carriesName(root, name)) {
        return root;
    }
    for (Node* child : root->getChildren()) {
        if (Node* found = findNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The photo hint's bubble stands to the right of the face button, its tail on the button's middle: below
// the button it would cover the first vowel chick's letter, and on 4:3 screens the first panel's title.
// The tail's tip lies this far from the middle of the bubble's picture.
constexpr float kHintTailTipX = -108;
constexpr float kHintTailTipY = 14;
constexpr float kHintGapToFaceButton = 4;

// The middle of the button's right edge is taken through world space into the space of the
// bubble's parent. From there the bubble's middle lies 4 + 108 to the right and 14 down: an edge
// at (300, 200) gives (412, 186). Without a button or a parent just x is set.
void placeBesideFaceButton(Node* bubble, Node* face, float xWithoutFace) {
    Node* hint = bubble->getParent();
    if (face == nullptr || hint == nullptr) {
        bubble->setPosition(xWithoutFace, bubble->getPosition().y);
        return;
    }
    const Size size = face->getContentSize();
    const Vec2 edge = hint->convertToNodeSpace(face->convertToWorldSpace(Vec2(size.width, size.height / 2)));
    bubble->setPosition(edge.x + kHintGapToFaceButton - kHintTailTipX, edge.y - kHintTailTipY);
}

}  // namespace

MainMenuScene* MainMenuScene::create(int index, bool unused) {
    auto* scene = new MainMenuScene();
    if (!scene->initWithIndex(index, unused)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// Takes effect with the next screen that is opened, since the table is read at each tap and not
// copied into the scene.
void MainMenuScene::setRoutes(MainMenuRoutes replacement) {
    routes() = std::move(replacement);
}

// Puts back what outlives a scene, so that the next home screen behaves like the first of a new
// process.
void MainMenuScene::resetProcessFlags() {
    g_firstForegroundHandled = false;
    AppExit::reset();
}

Node* MainMenuScene::member(const std::string& name) const {
    return findNamed(_rootLayout, name);
}

// The order matters: the picture swap comes before the edition and the button placing, which look
// nodes up by name, and the landscape strips come before the list, which reports its scroll
// position while it is being made.
bool MainMenuScene::initWithIndex(int index, bool) {
    if (!ZelkScene::init()) {
        return false;
    }
    _entryIndex = index;
    _windowSize = glanport::Director::getInstance()->getWinSize();

    _rootLayout = ZelkUtil::loadLayout(kLayoutFile, this);
    if (_rootLayout == nullptr) {
        // The strip still works without the landscape and the buttons.
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kLayoutFile);
        _rootLayout = Node::create();
    }
    _rootLayout->setPosition(_windowSize.width / 2, _windowSize.height / 2);
    _mainRootLayoutNode = _rootLayout;

    _backgroundSprite = ZelkUtil::findFirstChildByTag(_rootLayout, "spBG", true);
    // The picture's own vertical scale counts, since the layout may already stretch it.
    const float backgroundHeight = _backgroundSprite != nullptr ? _backgroundSprite->getContentSize().height *
                                                                      _backgroundSprite->getScaleY()
                                                                : 0;
    if (backgroundHeight > 0) {
        // The layout is scaled until its background fills the window's height. A 768 high
        // background in a 1136 x 640 window gives about 0.833, and _layoutSize becomes about 1363
        // x 768, the window measured in layout points.
        _layoutScale = _windowSize.height / backgroundHeight;
    } else {
        glanport::log(glanport::LogPriority::Error, kTag,
                      "no background picture; the layout is scaled to %.0f points", kDesignHeight);
        _layoutScale = _windowSize.height / kDesignHeight;
    }
    _layoutSize = Size(_windowSize.width / _layoutScale, _windowSize.height / _layoutScale);

    setFace(member("ccbFace"));

    _clipLayer = ZelkClipLayer::create();
    _clipLayer->setContentSize(getContentSize());
    addChild(_clipLayer);
    _rootLayout->setScale(_layoutScale);
    _clipLayer->addChild(_rootLayout);

    replaceMoreappsPicture();
    applyEdition();
    ZelkSoundManager::playBackgroundMusic(kMusic);
    placeButtons();

    _backgroundStrip = member("ccbBG");
    _cloudStrip = member("spCloud");
    // Made before the list, because listScrollHandler moves this layer as well.
    _charactersLayer = Node::create();
    _charactersLayer->setContentSize(Size(kStripWidth, kCharactersLayerHeight));
    _charactersLayer->setAnchorPoint(Vec2::zero());
    addWalkers();

    _list = MainMenuList::create(index, this);
    if (_list == nullptr) {
        // The strip is the one part the home screen cannot do without: a missing layout is
        // survived above, but here create returns null.
        glanport::log(glanport::LogPriority::Error, kTag, "the lesson strip could not be made");
        return false;
    }
    _list->setAnchorPoint(Vec2::zero());
    // This layer is a child of the scene and not of the scaled root, so it needs the layout's
    // scale itself.
    _charactersLayer->setScale(_layoutScale);
    addChild(_list);
    addChild(_charactersLayer);
    if (_backgroundSprite != nullptr) {
        // A finger on the landscape comes to onTouchEvent, which shows the touch effect there.
        registerTouchDownEvent(_backgroundSprite, "");
    }
    return true;
}

void MainMenuScene::replaceMoreappsPicture() {
    Node* old = member("spMoreapps");
    glanport::Sprite* picture =
        glanport::Sprite::create(strutil::format(kMoreappsPictureFormat, ZelkUtil::random_int(2) + 1));
    // If either picture is missing the layout's own stays. The width test also guards the division
    // below.
    if (old == nullptr || picture == nullptr || picture->getContentSize().width <= 0) {
        return;
    }
    // The new picture takes over the old one's width: one 200 wide in place of one 100 wide is
    // scaled by 0.5, and its height follows.
    picture->setScale(old->getContentSize().width / picture->getContentSize().width);
    picture->setPosition(old->getPosition());
    picture->setAnchorPoint(old->getAnchorPoint());
    old->removeTagStr("spMoreapps");
    // The new picture takes the name over, so applyEdition and placeButtons find it in place of
    // the old one.
    picture->addTagStr("spMoreapps");
    old->removeFromParent();
    _rootLayout->addChild(picture);
}

// Names the layout does not have are skipped. The edition that hides these buttons is also the one
// for which MainMenuList leaves the banner out.
void MainMenuScene::applyEdition() {
    if (edition(&AppController::isForFlindle)) {
        for (const char* name : {"btnMoreapps", "spMoreapps", "btnSetting"}) {
            if (Node* node = member(name)) {
                node->setVisible(false);
            }
        }
    }
    if (edition(&AppController::isForBrennik)) {
        if (Node* home = member("btnHome")) {
            home->setVisible(true);
        }
    }
}

// Fits the buttons to the window's width; their height stays as the layout has it. x counts from
// the middle of the window, so with a layout 1024 wide the moreapps button goes to -487, the face
// to -272 and the settings to 487.
void MainMenuScene::placeButtons() {
    const float w = _layoutSize.width;
    const float moreappsX = -w / 2 + 25;
    auto placeX = [this](const char* name, float x) {
        if (Node* node = member(name)) {
            setX(node, x);
        }
    };
    placeX("btnMoreapps", moreappsX);
    placeX("spMoreapps", moreappsX + 11);
    placeX("btnFace", moreappsX + 215);
    placeX("ccbFace", moreappsX + 215);
    placeX("btnSetting", w / 2 - 25);
}

// Both walkers wear the selected costume and start 1400 apart, the first in the right half of the
// layout. Without the walker's layout the home screen goes on with none.
void MainMenuScene::addWalkers() {
    const float w = _layoutSize.width;
    const float x0 = ZelkUtil::random(0.3f * w) + 0.5f * w;
    const std::string costume = strutil::format(
        kCostumeFormat,
        UserDataManager::it()->getImageName(UserDataManager::it()->getSelectedCostumeIdx()).c_str());
    for (int i = 0; i < 2; ++i) {
        Node* walker = ZelkUtil::loadLayout(kWalkerFile, this);
        if (walker == nullptr) {
            glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kWalkerFile);
            return;
        }
        walker->setPosition(x0 + 1400 * i, 20);
        // This tag is how onTouchEvent tells a walker from the landscape.
        walker->addTagStr("char");
        if (Node* dress = ZelkUtil::loadLayout(costume, this)) {
            dress->addTagStr("ccbCharacter");
            dress->setScale(kCostumeScale);
            dress->setPosition(0, 14);
            // The costume belongs in the walker's holder node. Without one it hangs on the walker
            // itself, so that it still walks along.
            if (Node* holder = findNamed(walker, "layerCharacter")) {
                holder->addChild(dress);
            } else {
                glanport::log(glanport::LogPriority::Error, kTag, "%s has no layerCharacter", kWalkerFile);
                walker->addChild(dress);
            }
            setFace(dress);
        } else {
            glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", costume.c_str());
        }
        _charactersLayer->addChild(walker);
        // A plain pointer for walk; the layer added as a child of the scene holds the node.
        _characters.push_back(walker);
        registerTouchDownEvent(walker, "");
    }
}

// Null is accepted, because the layout may have no ccbFace.
void MainMenuScene::setFace(Node* node) {
    if (node != nullptr) {
        CharacterFace::wear(node, false);
    }
}

void MainMenuScene::playLayoutTimeline(Node* node, const std::string& timeline,
                                       glanport::FiniteTimeAction* action) {
    if (node == nullptr) {
        return;
    }
    node->setVisible(true);
    glanport::AnimationManager* manager = ZelkUtil::getAnimationManager(node);
    // A negative result means that the timeline did not start. Otherwise the manager has been
    // given the action, and running it here as well would run it twice.
    if (manager == nullptr || manager->runAnimationsForSequenceNamed(timeline, 0.0f, action) < 0) {
        glanport::log(glanport::LogPriority::Warn, kTag, "no timeline %s to play", timeline.c_str());
        // What was to follow the timeline still happens, so a touch effect never stays on screen.
        if (action != nullptr) {
            node->runAction(action);
        }
    }
}

// --- parallax ---------------------------------------------------------------------------------------------

void MainMenuScene::listScrollHandler(float fraction) {
    // At fraction 0 a strip's x is the window's left edge, and at -1 its far end meets the right
    // edge. For a strip 3000 wide and a layout 1000 wide, x goes from -500 to -2500. The clouds
    // use their own width and so move at another speed.
    const float w = _layoutSize.width;
    if (_backgroundStrip != nullptr) {
        setX(_backgroundStrip, (kStripWidth - w) * fraction - w / 2);
    }
    if (_cloudStrip != nullptr) {
        setX(_cloudStrip, (kCloudWidth - w) * fraction - w / 2);
    }
    if (_charactersLayer != nullptr) {
        // The layer lies in window points, so the distance is multiplied by the layout's scale to
        // keep the walkers in step with the ground.
        setX(_charactersLayer, _layoutScale * fraction * (kStripWidth - w));
    }
}

// --- lifecycle --------------------------------------------------------------------------------------------

void MainMenuScene::onEnter() {
    ZelkScene::onEnter();
    HostClientProxy::sharedInstance()->sendMessageToHost(kHomeIndicatorMessage, "");
    // There is room for one listener, so the home screen that entered last gets the reports;
    // onExit takes this into account.
    DataManager::shareInstance()->setOnAlbumDownloadStateListener(this);
    glanport::NotificationCenter* center = glanport::NotificationCenter::getInstance();
    center->addObserver(this, callfuncO_selector(MainMenuScene::onComeToForeground), kForegroundNotification,
                        nullptr);
    center->addObserver(this, callfuncO_selector(MainMenuScene::onComeToBackground), kBackgroundNotification,
                        nullptr);
}

void MainMenuScene::onEnterTransitionDidFinish() {
    ZelkScene::onEnterTransitionDidFinish();
    showPatcherEvent();
    // Called by hand, as no notification comes when the scene is merely opened: it refreshes the
    // panels and starts the waiting downloads.
    onComeToForeground(nullptr);
    showPhotoHint();
    // The walkers stand still until the transition is over.
    schedule([this](float dt) { walk(dt); }, "walk", kWalkInterval);
}

void MainMenuScene::onExit() {
    ZelkScene::onExit();
    DataManager* data = DataManager::shareInstance();
    data->stopDownloadQueue(true);
    // A home screen that entered before this one left (behind a cross-fade) listens now.
    if (data->getOnAlbumDownloadStateListener() == this) {
        data->setOnAlbumDownloadStateListener(nullptr);
    }
    glanport::NotificationCenter* center = glanport::NotificationCenter::getInstance();
    center->removeObserver(this, kForegroundNotification);
    center->removeObserver(this, kBackgroundNotification);
    // A question or lock may still be open when the scene goes. Without these two calls its answer
    // would be sent to a scene that has left.
    KivGameMsgBox::sharedInstance()->removeCallbacks(this);
    KidsLockProxy::sharedInstance()->removeCallbacks(this);
}

// Shows the hint on the first kPhotoHintEntries visits, counted in the stored properties.
// onClickFace ends it early by storing kPhotoHintNever.
void MainMenuScene::showPhotoHint() {
    KivGameProperty* properties = KivGameProperty::sharedInstance();
    const int shown = properties->getInt(kPhotoHintKey, 0);
    if (shown > kPhotoHintEntries - 1) {
        return;
    }
    // Counted before the layout is loaded, so a visit on which loading fails is used up too.
    properties->setInt(kPhotoHintKey, shown + 1);
    Node* hint = ZelkUtil::loadLayout(kPhotoPopupFile, this);
    if (hint == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kPhotoPopupFile);
        return;
    }
    hint->setPosition(_windowSize.width / 2, _windowSize.height / 2);
    hint->setScale(_layoutScale);
    hint->addTagStr(kPhotoHintTag);
    // The hint has to be in the tree before the bubble is placed, since the placing converts
    // through world coordinates.
    addChild(hint);
    if (Node* bubble = findNamed(hint, "spPhotoPopup")) {
        bubble->setOpacity(0);
        placeBesideFaceButton(bubble, member("btnFace"), -_layoutSize.width / 2 + 220);
        // The bubble starts 10 points low and transparent. After a tenth of a second it fades in
        // while rising those 10 points, and so ends on the spot just computed.
        bubble->setPosition(bubble->getPosition().x, bubble->getPosition().y - 10);
        bubble->runAction(
            glanport::Sequence::create(glanport::DelayTime::create(0.1f),
                                       glanport::Spawn::create(glanport::FadeIn::create(0.5f),
                                                               glanport::MoveBy::create(0.5f, Vec2(0, 10)))));
    }
}

// Moves by a fixed step per call and ignores the time passed, so the walking speed depends on how
// often the schedule fires. A walker that passes the left end starts again at kWalkerRestart.
void MainMenuScene::walk(float) {
    for (Node* walker : _characters) {
        setX(walker, walker->getPosition().x - kWalkerStep);
        if (walker->getPosition().x < kWalkerLeftEnd) {
            setX(walker, kWalkerRestart);
        }
    }
}

void MainMenuScene::onComeToForeground(glanport::Ref*) {
    if (_list != nullptr) {
        _list->refreshItemPanels();
    }
    if (DataManager::shareInstance()->hasDownloadableItems()) {
        // On a mobile network the first foreground of the process asks the user, and later ones do
        // nothing there. On the local network the queue starts without a question.
        startDownload(false, true, !g_firstForegroundHandled);
    }
    // Set even when there was nothing to download, so a later foreground will not ask either.
    g_firstForegroundHandled = true;
}

void MainMenuScene::onComeToBackground(glanport::Ref*) {
    // The next foreground starts the queue again through onComeToForeground.
    DataManager::shareInstance()->stopDownloadQueue(true);
}

void MainMenuScene::onKivPatcherPatchComplete() {
    showPatcherEvent();
    // A new catalogue may change which lessons are on the device.
    if (_list != nullptr) {
        _list->refreshItemPanels();
    }
}

void MainMenuScene::showPatcherEvent() {
    if (AppController* app = AppController::sharedApplication()) {
        app->showPatcherEvent();
    }
}

void MainMenuScene::checkEvent() {
    showPatcherEvent();
}

// --- touches ----------------------------------------------------------------------------------------------

void MainMenuScene::onTouchEvent(Node* node, glanport::Touch* touch, int phase) {
    // Only the finger going down counts. A walker giggles and plays its touch timeline; for any
    // other registered node the effect appears under the finger.
    if (phase != TouchPhase::Began || node == nullptr) {
        return;
    }
    if (node->hasTagStr("char")) {
        playLayoutTimeline(node, "touch", nullptr);
        // The remainder plus 1 makes the two giggle sounds take turns.
        ZelkSoundManager::playEffect(strutil::format(kGiggleFormat, _giggleCount % 2 + 1));
        ++_giggleCount;
        return;
    }
    showTouchEffect(touch);
}

void MainMenuScene::showTouchEffect(glanport::Touch* touch) {
    Node* effect = ZelkUtil::loadLayout(kTouchEffectFile, this);
    if (effect == nullptr) {
        return;
    }
    // The effect becomes a child of the scaled layout, so the touch is converted into that space
    // and not into the window's.
    effect->setPosition(_rootLayout->convertTouchToNodeSpace(touch));
    _rootLayout->addChild(effect);
    // The effect removes itself when its timeline has ended, or at once if the timeline cannot be
    // played.
    playLayoutTimeline(effect, "touch", glanport::RemoveSelf::create());
}

// --- routes -----------------------------------------------------------------------------------------------

void MainMenuScene::replaceWith(glanport::Scene* scene) {
    // A route that made nothing leaves the home screen running.
    if (scene != nullptr) {
        LocalUtil::replaceSceneByDefaultTransition(kCrossFadeSeconds, scene);
    }
}

// The meaning of the numbers depends on the kind: for a word a is the lesson and b is unused,
// while for a game a is the kind of game and b the lesson. The sound plays even for an unknown
// kind.
void MainMenuScene::listHandler(std::string kind, int a, int b) {
    if (strutil::equalsIgnoreCase(kind, "word")) {
        replaceWith(routes().game(1, a));
    } else if (strutil::equalsIgnoreCase(kind, "game")) {
        replaceWith(routes().game(a, b));
    }
    ZelkSoundManager::playEffect(kButtonSound);
}

// A downloaded lesson opens the player. A missing one switches the download queue on or off, and
// an index without an album just makes the sound.
void MainMenuScene::videoHandler(int albumIndex) {
    DataManager* data = DataManager::shareInstance();
    AlbumData* album = data->getAlbumDataFromZeroIdx(albumIndex);
    if (album != nullptr && album->isDownloaded()) {
        std::vector<int> playlist;
        int start = 0;
        for (int i = 0; i < MainMenuList::kLessons; ++i) {
            AlbumData* entry = data->getAlbumDataFromZeroIdx(i);
            if (entry != nullptr && entry->isDownloaded()) {
                if (i == albumIndex) {
                    // The start is a position in the playlist, not a lesson index. With lessons 0,
                    // 2 and 5 downloaded and 5 tapped, the playlist is 0, 2, 5 and the start is 2.
                    start = static_cast<int>(playlist.size());
                }
                playlist.push_back(i);
            }
        }
        const int network = KivGameUtils::sharedInstance()->getNetworkState();
        // This edition opens the player only while a local or mobile network is there, even though
        // the lesson is on the device. Otherwise the host is told and the home screen stays.
        if (edition(&AppController::isForBrennik) && network != KivGameUtils::NETWORK_LOCAL &&
            network != KivGameUtils::NETWORK_MOBILE) {
            HostClientProxy::sharedInstance()->sendMessageToHost(kPartnerMovieErrorMessage, "");
        } else {
            replaceWith(routes().moviePlayer(playlist, start));
        }
    } else if (album != nullptr) {
        if (data->isDownloadingNow()) {
            data->stopDownloadQueue(true);
        } else {
            startDownload(true, false, false);
        }
    }
    ZelkSoundManager::playEffect(kButtonSound);
}

void MainMenuScene::bannerHandler(std::string, std::string name) {
    // The name is packed into the reason, as "banner_phonics", and taken out again when the gate
    // reports back.
    openGate(kReasonBannerPrefix + name);
    ZelkSoundManager::playEffect(kButtonSound);
}

// With askAlways a mobile network brings the question and no network a notice. With askOnMobile
// the question comes on a mobile network alone. Where neither applies, wifiOnly gives up silently
// on anything but the local network. With all three false the queue starts without a check.
void MainMenuScene::startDownload(bool askAlways, bool wifiOnly, bool askOnMobile) {
    const int network = KivGameUtils::sharedInstance()->getNetworkState();
    KivGameMsgBox* box = KivGameMsgBox::sharedInstance();
    if (askAlways || (askOnMobile && network == KivGameUtils::NETWORK_MOBILE)) {
        if (network == KivGameUtils::NETWORK_MOBILE) {
            box->show(this, kMobileDownloadQuestion, R::alert_title_info(), R::threeg_download_alert(),
                      R::yes(), R::no(), nullptr);
            // Nothing is started yet; a yes comes back through onKivGameMsgBoxResult.
            return;
        }
        if (network == KivGameUtils::NETWORK_NONE) {
            box->show(this, 0, R::alert_title_info(), R::network_not_connected(), R::btn_ok(), nullptr);
            return;
        }
    } else if (wifiOnly && network != KivGameUtils::NETWORK_LOCAL) {
        return;
    }
    DataManager* data = DataManager::shareInstance();
    // A queue that is already running is left as it is and not started over.
    if (!data->isDownloadingNow()) {
        data->startDownloadQueue(0);
    }
}

void MainMenuScene::onKivGameMsgBoxResult(int tag, int button) {
    // Button 0 is the yes, the first label given to the box. All three flags are false, so the
    // question is not asked a second time.
    if (tag == kMobileDownloadQuestion && button == 0) {
        startDownload(false, false, false);
    }
}

void MainMenuScene::onAlbumDownloadState(int albumId, uint64_t, uint64_t,
                                         KivGameContentProxyHandler::DownloadState state) {
    // Album ids count from 1 and panels from 0, so album 1 refreshes panel 0. The byte counts are
    // not needed, since the panel reads its progress from the album data.
    if (albumId < 1 || albumId > MainMenuList::kLessons) {
        glanport::log(glanport::LogPriority::Warn, kTag, "album %d has no panel", albumId);
        return;
    }
    if (_list != nullptr) {
        _list->refreshItemPanel(albumId - 1, state);
    }
}

// --- buttons ----------------------------------------------------------------------------------------------

glanport::SEL_MenuHandler MainMenuScene::onResolveMenuItemSelector(glanport::Ref* target,
                                                                   const std::string& selectorName) {
    // Links the selector names in the layout file to methods. A button added to the layout needs
    // its name here, or it gets null.
    if (target != this) {
        return nullptr;
    }
    if (selectorName == "onClickSetting") {
        return menu_selector(MainMenuScene::onClickSetting);
    }
    if (selectorName == "onClickMoreapps") {
        return menu_selector(MainMenuScene::onClickMoreapps);
    }
    if (selectorName == "onClickFace") {
        return menu_selector(MainMenuScene::onClickFace);
    }
    if (selectorName == "onClickHome") {
        return menu_selector(MainMenuScene::onClickHome);
    }
    return nullptr;
}

// The reason is what ties question and answer together: onKidsLockProxy_OnKidsLockResult decides
// by this string alone what happens next, so a new reason needs a branch there.
void MainMenuScene::openGate(const std::string& reason) {
    if (PopupKidsLock* gate = PopupKidsLock::create(reason, this)) {
        gate->showPopup(this, kPopupZOrder);
    }
}

void MainMenuScene::onClickSetting(glanport::Ref*) {
    if (!ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    // Three ways lead to the settings: the membership edition asks through the proxy's lock, the
    // next one opens its popup directly, and the rest go through the gate. The first and the last
    // continue in onKidsLockProxy_OnKidsLockResult.
    if (edition(&AppController::isForMembership)) {
        KidsLockProxy::sharedInstance()->showKidsLock(kReasonSetting, this);
    } else if (edition(&AppController::isForBrennik)) {
        if (ZelkPopupScene* popup = routes().settings(this)) {
            popup->showPopup(this, kPopupZOrder);
        }
    } else {
        openGate(kReasonSetting);
    }
}

void MainMenuScene::onClickMoreapps(glanport::Ref*) {
    if (!ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    if (_list != nullptr) {
        // Saved so that a home screen created with a negative index returns to this place.
        _list->savePosition();
    }
    // Other apps are for grown-ups: the gate stands in front of them.
    openGate(kReasonMoreapps);
}

void MainMenuScene::onClickFace(glanport::Ref*) {
    if (!ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    if (_list != nullptr) {
        _list->savePosition();
    }
    // Whoever has found the face button needs no more hints, so none is shown on later visits, and
    // one on screen now is hidden.
    KivGameProperty::sharedInstance()->setInt(kPhotoHintKey, kPhotoHintNever);
    if (Node* hint = ZelkUtil::findFirstChildByTag(this, kPhotoHintTag, false)) {
        hint->setVisible(false);
    }
    replaceWith(routes().faceSelect());
}

void MainMenuScene::onClickHome(glanport::Ref*) {
    if (!ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    AppExit::leaveOnce();
}

void MainMenuScene::popupButtonHandler(std::string name) {
    // Other popup buttons are ignored here.
    if (name == kReasonReview) {
        // The store page is for grown-ups: the gate stands in front of it.
        openGate(kReasonReview);
    }
}

// Picks the step by the reason given to openGate or showKidsLock. A failed gate does nothing, and
// each step waits until the gate has left the screen.
void MainMenuScene::onKidsLockProxy_OnKidsLockResult(bool passed, std::string reason) {
    if (!passed) {
        return;
    }
    if (strutil::startsWith(reason, kReasonBannerPrefix)) {
        const std::vector<std::string> pieces = strutil::split(reason, "_");
        // "banner_phonics" splits into "banner" and "phonics". A banner name must not contain an
        // underscore, because whatever follows it would be lost.
        const std::string name = pieces.size() > 1 ? pieces[1] : "";
        afterGateLeaves([this, name] { runOrInstallOtherApp(name); });
    } else if (strutil::equalsIgnoreCase(reason, kReasonSetting)) {
        // Read now and stored in the step, so the popup gets the answer that held when the gate
        // was passed.
        const bool available = MembershipProxy::sharedInstance()->isServiceAvailable();
        afterGateLeaves([this, available] { openSettingsPopup(available); });
    } else if (reason == kReasonMoreapps) {
        afterGateLeaves([] { MembershipProxy::sharedInstance()->moreApps(); });
    } else if (reason == kReasonReview) {
        afterGateLeaves([this] { jumpToReview(); });
    }
}

void MainMenuScene::openSettingsPopup(bool serviceAvailable) {
    if (ZelkPopupScene* popup = routes().accountSettings(this, serviceAvailable)) {
        popup->showPopup(this, kPopupZOrder);
    }
}

// Looks at direct children only, which is enough as long as the gate is shown as a child of this
// scene.
bool MainMenuScene::hasGateOnScreen() const {
    for (Node* child : getChildren()) {
        if (dynamic_cast<PopupKidsLock*>(child) != nullptr) {
            return true;
        }
    }
    return false;
}

// Runs the step at once if no gate is up. Otherwise the step is queued, and a single scheduled
// check waits for the gate to go and then runs the queue in order.
void MainMenuScene::afterGateLeaves(std::function<void()> step) {
    if (!hasGateOnScreen()) {
        step();
        return;
    }
    _afterGate.push_back(std::move(step));
    if (isScheduled(kAfterGateKey)) {
        return;
    }
    schedule(
        [this](float) {
            if (hasGateOnScreen()) {
                return;
            }
            // The check is ended and the queue emptied before the steps run, so a step that calls
            // afterGateLeaves again can queue and schedule anew without disturbing this loop.
            unschedule(kAfterGateKey);
            std::vector<std::function<void()>> steps;
            steps.swap(_afterGate);
            for (const auto& next : steps) {
                next();
            }
        },
        kAfterGateKey);
}

void MainMenuScene::jumpToReview() {
    // Set before the store opens, so it records that the user was sent there and not that a review
    // was written.
    KivGameProperty::sharedInstance()->setBool("reviewed", true);
    KivGameAppLaunch::AppLaunchInfo info;
    AppController* app = AppController::sharedApplication();
    info.storeId = app != nullptr ? app->getKey2Str("marketid", "") : "";
    info.store = app != nullptr ? app->getPublishStore() : "";
    KivGameAppLaunch::sharedInstance()->installApp(info);
}

void MainMenuScene::runOrInstallOtherApp(std::string name) {
    // Any name but the one buildBanner registers is ignored.
    if (name != "phonics") {
        return;
    }
    KivGameAppLaunch::AppLaunchInfo info;
    info.urlScheme = "quillary-brimfold://api";
    // The first edition that matches supplies the store id. For an edition not listed here it
    // stays unset, and the launch has just the scheme and the store.
    if (edition(&AppController::isForGoogle)) {
        info.storeId = "wimblet.brimfold_android_googlemarket";
    } else if (edition(&AppController::isForAppstore)) {
        info.storeId = kCompanionAppStoreId;
    } else if (edition(&AppController::isForAmazon)) {
        info.storeId = "wimblet.brimfold_android_amazon";
    }
    AppController* app = AppController::sharedApplication();
    info.store = app != nullptr ? app->getPublishStore() : "";
    KivGameAppLaunch::sharedInstance()->runOrInstallApp(info);
}

// --- Back -------------------------------------------------------------------------------------------------

void MainMenuScene::keyBackClicked() {
    // Back closes an open popup first, and such a press does not count towards leaving.
    if (LocalUtil::hidePopup()) {
        return;
    }
    const double now = KivGameUtils::sharedInstance()->timeFrom1970();
    // A second press within kExitSeconds of the last one leaves. A later press counts as a first
    // one again: it shows the toast and restarts the wait.
    if (now - _lastBackTime < kExitSeconds) {
        AppExit::leaveOnce();
        return;
    }
    LocalUtil::showToast(R::exit_program(), 2.0f);
    _lastBackTime = now;
}
