/*
 * Runs the screen where a child picks a face photo and a costume, opens the camera for an empty
 * slot, or deletes a photo in trash mode. init builds the buttons, slots and costume strip from
 * the layout; touches then go by a node's tag string to the matching action, with the slot number
 * in its integer tag. The choices live in UserDataManager, so they outlast the scene. Opening the
 * camera and deleting both wait for an answer, with the slot kept in a member meanwhile. Once
 * _leaving is set, touches, Check and the camera no longer act.
 */
#include "Classes/face/FaceSelect.h"

#include <utility>
#include <vector>

#include "Classes/app/LocalUtil.h"
#include "Classes/app/R.h"
#include "Classes/app/UserDataManager.h"
#include "Classes/face/CostumeList.h"
#include "Classes/face/FaceCameraTake.h"
#include "Classes/face/FitToHeightLayout.h"
#include "Classes/face/PopupReward.h"
#include "Classes/game/GameBaseScene.h"
#include "Classes/menu/MainMenuScene.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/KivGameMsgBox.h"
#include "bridge/KivGamePermission.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/transition/TransitionSlideInR.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

using glanport::Node;

namespace {

constexpr const char* kTag = "FaceSelect";
// These strings are the link between the code and the layout files: nodes are found by them, so a
// rename has to happen on both sides.
constexpr const char* kTagRemove = "btnRemove";
constexpr const char* kTagCover = "spCover";
constexpr const char* kTagMask = "spMask";
constexpr const char* kTagSample = "spSample";
constexpr const char* kTagFaceLayer = "layerFace";
constexpr const char* kTagListLayer = "layerList";
constexpr const char* kTagLeftShadow = "spLeftShadow";
constexpr const char* kTagRightShadow = "spRightShadow";
constexpr const char* kTagDeleteBackground = "spDeleteBG";
// Filled with a number from 1 to kSlotCount, so slot 2 is looked up as "blank2".
constexpr const char* kPlaceholderFormat = "blank%i";

struct GameMusic {
    int kind;
    const char* path;
};
// Searched by kind once the scene has finished entering. A kind without a row here starts no
// music.
constexpr GameMusic kGameMusic[] = {
    {GameBaseScene::kKindArcade, "sound/arcade/bgm_game1.mp3"},
    {GameBaseScene::kKindBridge, "sound/bridge/bgm_game2.mp3"},
    {GameBaseScene::kKindBalloon, "sound/mole/bgm_game3.mp3"},
    {GameBaseScene::kKindRoller, "sound/roller/bgm_game4.mp3"},
};

// Returns a reference to one function-local static, so setCameraFactory can assign through it. It
// is built on first use and starts as the standard factory.
FaceSelect::CameraFactory& cameraFactory() {
    static FaceSelect::CameraFactory current = FaceSelect::standardCameraFactory();
    return current;
}

// Null while the director has no renderer, so callers test the result before touching the cache.
glanport::TextureCache* textureCache() {
    glanport::Renderer* renderer = glanport::Director::getInstance()->getRenderer();
    return renderer != nullptr ? &renderer->getTextureCache() : nullptr;
}

// Frames go before textures: a cached sprite frame can hold on to its texture, which would then
// still count as used in the second step.
void purgeUnusedPictures() {
    glanport::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    if (glanport::TextureCache* textures = textureCache()) {
        textures->removeUnusedTextures();
    }
}

// Slots count from 1. Zero is no slot; _faceIdx uses it for "no photo chosen".
bool isSlot(int slot) {
    return slot >= 1 && slot <= FaceSelect::kSlotCount;
}

}  // namespace

// An empty function puts the standard factory back, so openCamera has something to call either
// way.
void FaceSelect::setCameraFactory(CameraFactory factory) {
    cameraFactory() = factory ? std::move(factory) : standardCameraFactory();
}

// Two different origins meet here. The lambda's from is the route this scene was opened with and
// travels as the third argument, while the second is fixed to face select so the camera knows
// where to return.
FaceSelect::CameraFactory FaceSelect::standardCameraFactory() {
    return [](int slot, const std::string& from) -> glanport::Scene* {
        return FaceCameraTake::create(slot, FaceCameraTake::kFromFaceSelect, from);
    };
}

FaceSelect* FaceSelect::create() {
    return create(0, 0, kOriginMain);
}

FaceSelect* FaceSelect::create(int faceIdx) {
    return create(faceIdx, 0, kOriginMain);
}

FaceSelect* FaceSelect::create(int, int, const std::string& from) {
    auto* scene = new FaceSelect();
    // A new object starts with one reference. When init fails, release gives it up and the caller
    // gets null; on success autorelease hands it to the pool, so the caller must retain it or run
    // it as a scene.
    if (!scene->init(from)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// The message box and the permission helper are shared and are given this scene as a listener.
// Dropping the registration here as well as in onExit keeps them from calling a destroyed scene.
FaceSelect::~FaceSelect() {
    KivGameMsgBox::sharedInstance()->removeCallbacks(this);
    KivGamePermission::sharedInstance()->removeCallbacks(this);
}

// Both the saved flag and the file on disk must agree, so a flag whose picture has vanished counts
// as an empty slot. The range test comes first, which keeps a bad number away from the lookups.
bool FaceSelect::slotHoldsPhoto(int slot) {
    UserDataManager* data = UserDataManager::it();
    return isSlot(slot) && data->getFaceAvailable(slot) &&
           glanport::FileUtils::getInstance()->isFileExist(data->getFacePath(slot));
}

bool FaceSelect::init(const std::string& from) {
    if (!ZelkScene::init()) {
        return false;
    }
    _from = from;
    UserDataManager* data = UserDataManager::it();
    // Read before buildSlots, because addFaceSet compares it with each slot to decide which cover
    // shows.
    _faceIdx = data->getFaceIdx();
    data->setFaceIdx(_faceIdx);
    const int costume = data->getSelectedCostumeIdx();
    _mode = kModeSelect;

    const FitToHeightLayout layout = FitToHeightLayout::build(this, kLayoutFile);
    layout.clipLayer->addTagStr(kTagClipLayer);
    // Has to be set before the first call of member, which searches below this node.
    _layout = layout.root;
    _windowSize = layout.windowSize;
    _layoutScale = layout.scale;
    _designSize = layout.designSize;
    if (_layout->getChildrenCount() == 0) {
        // Without its slots and buttons the scene could not be left again: stay where the child was.
        glanport::log(glanport::LogPriority::Error, kTag, "no face select without %s", kLayoutFile);
        return false;
    }
    // Null when the node is missing or is no sprite; setMode then leaves the background picture
    // alone.
    _background = dynamic_cast<glanport::Sprite*>(member(FitToHeightLayout::kBackgroundTag));
    placeButtons();
    buildSlots();
    buildCostumeList(costume);
    return true;
}

// Logs a missing node and returns null instead of failing, so a caller can skip that part of the
// layout.
Node* FaceSelect::member(const std::string& name) const {
    Node* found = ZelkUtil::findFirstChildByTag(_layout, name, true);
    if (found == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "%s has no node \"%s\"", kLayoutFile, name.c_str());
    }
    return found;
}

void FaceSelect::placeButtons() {
    _btnBack = member("btnBack");
    _btnTrash = member("btnTrash");
    _btnCheck = member("btnCheck");
    // The layout's x origin is its middle, so the edges lie at plus and minus half the design
    // width. With a width of 1000 and a margin of 60, say, Back and trash go to -440 and Check to
    // 440. Heights stay as the layout has them.
    const float left = kButtonMargin - _designSize.width * 0.5f;
    for (Node* button : {_btnBack, _btnTrash}) {
        if (button != nullptr) {
            button->setPosition(left, button->getPosition().y);
        }
    }
    if (_btnCheck != nullptr) {
        _btnCheck->setPosition(_designSize.width * 0.5f - kButtonMargin, _btnCheck->getPosition().y);
    }
    if (_btnBack != nullptr) {
        // The scene starts in select mode, and Back belongs to trash mode.
        _btnBack->setVisible(false);
    }
}

void FaceSelect::buildSlots() {
    Node* faceLayer = member(kTagFaceLayer);
    for (int i = 1; i <= kSlotCount; ++i) {
        Node* placeholder = member(strutil::format(kPlaceholderFormat, i));
        if (placeholder == nullptr) {
            continue;
        }
        // The slot comes from the placeholder's integer tag, while removePhoto finds the
        // placeholder by name. The layout must keep the two in step: "blank2" carries tag 2.
        const int slot = placeholder->getTag();
        if (!isSlot(slot)) {
            glanport::log(glanport::LogPriority::Error, kTag, "placeholder %i carries the slot %d", i, slot);
            continue;
        }
        placeholder->addTagStr(kTagBlank);
        // Registered even when the slot has a photo, since removePhoto only makes the placeholder
        // visible again and does not register it.
        registerTouchDownEvent(placeholder, "");
        if (faceLayer != nullptr && slotHoldsPhoto(slot)) {
            placeholder->setVisible(false);
            addFaceSet(placeholder, slot);
        }
    }
}

// Puts a photo with its cover and remove button where the placeholder stands. The caller has
// already hidden the placeholder, so a face set that cannot be loaded shows it again.
void FaceSelect::addFaceSet(Node* placeholder, int slot) {
    Node* set = ZelkUtil::loadLayout(kFaceSetFile, this);
    if (set == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kFaceSetFile);
        placeholder->setVisible(true);
        return;
    }
    set->addTagStr(kTagFaceSet);
    // The slot number is repeated on the set, the photo and the remove button: getFaceSet and
    // selectSlot read it from the set, onTouchEvent from the node that was touched.
    set->setTag(slot);
    set->setPosition(placeholder->getPosition());
    placeholder->getParent()->addChild(set);

    if (Node* cover = ZelkUtil::findFirstChildByTag(set, kTagCover, false)) {
        cover->setVisible(slot == _faceIdx);
    }
    Node* mask = ZelkUtil::findFirstChildByTag(set, kTagMask, false);
    Node* sample = ZelkUtil::findFirstChildByTag(set, kTagSample, false);
    const std::string path = UserDataManager::it()->getFacePath(slot);
    glanport::Sprite* photo = glanport::Sprite::create(path);
    // The height test also guards the division below. If any part is missing the set stays without
    // a touchable photo, but its remove button is still wired up, so the slot can be cleared.
    if (mask != nullptr && sample != nullptr && photo != nullptr && photo->getContentSize().height > 0) {
        // Scales the photo to the height the sample has on screen. A sample 300 high at scale 0.5
        // covers 150, so a photo 600 high gets 0.25. The sample is removed only after it has been
        // measured.
        photo->setScale(sample->getContentSize().height * sample->getScaleY() /
                        photo->getContentSize().height);
        photo->setPosition(ZelkUtil::getCenterOfContentSize(mask));
        photo->addTagStr(kTagFace);
        photo->setTag(slot);
        mask->addChild(photo);
        sample->removeFromParent();
        registerTouchDownEvent(photo, "");
    } else {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot show the photo of slot %d", slot);
    }
    if (Node* remove = ZelkUtil::findFirstChildByTag(set, kTagRemove, false)) {
        // Follows the current mode, as setMode only reaches sets that exist when it runs.
        remove->setVisible(_mode == kModeTrash);
        remove->setTag(slot);
        registerTouchDownEvent(remove, "");
    }
}

void FaceSelect::buildCostumeList(int costume) {
    std::vector<glanport::Sprite*> shadows;
    for (const char* name : {kTagLeftShadow, kTagRightShadow}) {
        if (auto* shadow = dynamic_cast<glanport::Sprite*>(member(name))) {
            shadows.push_back(shadow);
        }
    }
    // The strip gets the saved costume less two: a saved 5 goes in as 3, a saved 0 as -2. Shadows
    // that are missing or are no sprites are simply left out of the list.
    _costumeList = CostumeList::create(costume - 2, shadows);
    Node* listLayer = member(kTagListLayer);
    if (_costumeList == nullptr || listLayer == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no costume strip");
        // A strip with no layer to hang on is not kept. The null pointer makes selectSlot,
        // removePhoto and listHandler skip it, and the scene works on without costumes.
        _costumeList = nullptr;
        return;
    }
    listLayer->addChild(_costumeList);
}

// The tag string narrows the search to face sets and the integer tag picks the slot. Null means
// the slot shows no photo.
Node* FaceSelect::getFaceSet(int slot) const {
    std::vector<Node*> sets;
    ZelkUtil::findAllChildsByTag(_layout, kTagFaceSet, sets, ZelkUtil::kDefaultSearchDepth, false);
    for (Node* set : sets) {
        if (set->getTag() == slot) {
            return set;
        }
    }
    return nullptr;
}

// --- touches
// -------------------------------------------------------------------------------------------------

void FaceSelect::onTouchEvent(Node* node, glanport::Touch*, int phase) {
    // Only the start of a touch counts, and nothing is accepted once a scene change is under way.
    if (phase != TouchPhase::Began || node == nullptr || _leaving) {
        return;
    }
    if (node->hasTagStr(kTagBlank)) {
        if (ZelkUtil::isSafeFromDoubleClick()) {
            ZelkSoundManager::playEffect(kButtonSound);
            tapPlaceholder(node->getTag());
        }
    } else if (node->hasTagStr(kTagFace)) {
        // No double-click guard is needed here: choosing the same slot twice sets the same state
        // again, whereas the other two branches open a camera or a message box.
        ZelkSoundManager::playEffect(kButtonSound);
        tapFace(node->getTag());
    } else if (node->hasTagStr(kTagRemove)) {
        if (ZelkUtil::isSafeFromDoubleClick()) {
            ZelkSoundManager::playEffect(kButtonSound);
            askToRemove(node->getTag());
        }
    }
}

void FaceSelect::tapPlaceholder(int slot) {
    if (_cameraAllowed) {
        openCamera(slot);
        return;
    }
    // The answer comes back through onRequestPermissionResult, which carries no slot, so the
    // tapped one is kept here. After one grant _cameraAllowed skips this request for the rest of
    // the scene's life.
    _slotToPhotograph = slot;
    KivGamePermission::sharedInstance()->requestPermission(
        KivRequestPermissionParam(kCameraRequestId, KivRequestPermissionType::Camera, this));
}

void FaceSelect::tapFace(int slot) {
    selectSlot(slot);
}

void FaceSelect::selectSlot(int slot) {
    _faceIdx = slot;
    UserDataManager::it()->setFaceIdx(slot);
    std::vector<Node*> sets;
    ZelkUtil::findAllChildsByTag(_layout, kTagFaceSet, sets, ZelkUtil::kDefaultSearchDepth, false);
    for (Node* set : sets) {
        if (Node* cover = ZelkUtil::findFirstChildByTag(set, kTagCover, false)) {
            // Sets every cover, not just the new one, so at most the chosen slot's is shown.
            cover->setVisible(set->getTag() == slot);
        }
    }
    if (_costumeList != nullptr) {
        _costumeList->faceChanged();
    }
}

void FaceSelect::askToRemove(int slot) {
    // The box reports only a tag and a button, so the slot waits here until onKivGameMsgBoxResult
    // picks it up.
    _slotToRemove = slot;
    KivGameMsgBox::sharedInstance()->show(this, kRemoveBoxTag, R::title_confirm(), R::remove_photo(),
                                          R::btn_ok(), R::cancel(), nullptr);
}

void FaceSelect::onKivGameMsgBoxResult(int tag, int button) {
    // Button 0 is taken as the go-ahead; another button, or another box's tag, leaves the photo
    // alone.
    if (tag == kRemoveBoxTag && button == 0) {
        removePhoto(_slotToRemove);
    }
}

void FaceSelect::removePhoto(int slot) {
    if (!isSlot(slot)) {
        glanport::log(glanport::LogPriority::Error, kTag, "no slot %d to remove", slot);
        return;
    }
    UserDataManager* data = UserDataManager::it();
    data->setFaceAvailable(slot, false);
    data->resetCapture(slot);
    // The set leaves the scene before the texture is dropped below, so its sprite no longer holds
    // the picture when unused textures are purged.
    if (Node* set = getFaceSet(slot)) {
        set->removeFromParent();
    }
    if (Node* placeholder =
            ZelkUtil::findFirstChildByTag(_layout, strutil::format(kPlaceholderFormat, slot), true)) {
        placeholder->setVisible(true);
    }
    // Deleting the chosen face leaves none chosen, and the strip is told to follow. Deleting
    // another slot keeps the choice as it is.
    if (slot == _faceIdx) {
        _faceIdx = 0;
        data->setFaceIdx(0);
        if (_costumeList != nullptr) {
            _costumeList->faceChanged();
        }
    }
    // The child asked for the photo to go: the file goes, and no texture keeps a copy of it.
    glanport::FileUtils* files = glanport::FileUtils::getInstance();
    const std::string path = data->getFacePath(slot);
    // Resolved while the file still exists, because the texture is dropped under its full path. If
    // nothing is resolved, the plain path serves as the key.
    const std::string fullPath = files->fullPathForFilename(path);
    if (glanport::TextureCache* textures = textureCache()) {
        textures->removeTextureForKey(fullPath.empty() ? path : fullPath);
    }
    if (files->isFileExist(path) && !files->removeFile(path)) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot delete the photo of slot %d", slot);
    }
    purgeUnusedPictures();
}

void FaceSelect::onRequestPermissionResult(KivRequestPermissionParam param, bool granted, bool) {
    if (param.requestId != kCameraRequestId) {
        return;
    }
    if (!granted) {
        // The null listener makes this box a plain notice, so pressing its button reports nothing
        // to this scene.
        KivGameMsgBox::sharedInstance()->show(nullptr, 0, R::alert_title_info(),
                                              R::camera_permission_denied_for_aos(), R::btn_ok(), nullptr);
        return;
    }
    _cameraAllowed = true;
    openCamera(_slotToPhotograph);
}

void FaceSelect::openCamera(int slot) {
    // Checked again here because a permission answer can arrive well after the tap, when the scene
    // may already be on its way out.
    if (!isSlot(slot) || _leaving) {
        return;
    }
    // The camera hands the route back, so Check still goes on to the next lesson's game afterwards.
    glanport::Scene* camera = cameraFactory()(slot, _from);
    if (camera == nullptr) {
        return;
    }
    // Set only once a camera scene exists. A factory that returns null leaves this scene fully
    // usable.
    _leaving = true;
    LocalUtil::replaceSceneByDefaultTransition(kSceneChangeSeconds, camera);
}

// --- the strip
// -----------------------------------------------------------------------------------------------

void FaceSelect::listHandler(int costumeIdx) {
    // The strip is locked in trash mode, so a stray tap while deleting cannot change the saved
    // costume.
    if (_mode == kModeTrash) {
        return;
    }
    UserDataManager::it()->setSelectedCostumeIdx(costumeIdx);
    if (_costumeList != nullptr) {
        _costumeList->listSelected(costumeIdx);
    }
}

void FaceSelect::showRewardPopup() {
    if (_mode == kModeTrash) {
        return;
    }
    PopupReward* popup = PopupReward::create(this);
    if (popup == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no reward popup");
        return;
    }
    popup->showPopup(this, LocalUtil::kPopupZOrder);
}

// --- buttons
// -------------------------------------------------------------------------------------------------

glanport::SEL_MenuHandler FaceSelect::onResolveMenuItemSelector(glanport::Ref* target,
                                                                const std::string& selectorName) {
    if (selectorName == "onClickTrash") {
        return menu_selector(FaceSelect::onClickTrash);
    }
    if (selectorName == "onClickCheck") {
        return menu_selector(FaceSelect::onClickCheck);
    }
    if (selectorName == "onClickBack") {
        return menu_selector(FaceSelect::onClickBack);
    }
    // Names not handled here are passed on to the base class.
    return ZelkScene::onResolveMenuItemSelector(target, selectorName);
}

void FaceSelect::onClickTrash(glanport::Ref* sender) {
    if (sender != nullptr && !ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    setMode(kModeTrash);
}

void FaceSelect::onClickBack(glanport::Ref* sender) {
    // A null sender means the call comes from the code, as from keyBackClicked, and skips the
    // double-click guard.
    if (sender != nullptr && !ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    setMode(kModeSelect);
}

// Switches everything that differs between the two modes in one place. Trash mode shows Back, the
// remove buttons and the delete background; select mode shows trash, Check and the strip's
// shadows. Calling it twice with the same mode changes nothing further.
void FaceSelect::setMode(const char* mode) {
    _mode = mode;
    const bool trash = _mode == kModeTrash;
    if (_btnBack != nullptr) {
        _btnBack->setVisible(trash);
    }
    if (_btnTrash != nullptr) {
        _btnTrash->setVisible(!trash);
    }
    if (_btnCheck != nullptr) {
        _btnCheck->setVisible(!trash);
    }
    std::vector<Node*> removes;
    ZelkUtil::findAllChildsByTag(_layout, kTagRemove, removes, ZelkUtil::kDefaultSearchDepth, false);
    for (Node* remove : removes) {
        remove->setVisible(trash);
    }
    for (const char* name : {kTagLeftShadow, kTagRightShadow}) {
        if (Node* shadow = member(name)) {
            shadow->setVisible(!trash);
        }
    }
    if (_background != nullptr) {
        _background->setTextureWithFile(trash ? kDeleteBackground : kSelectBackground);
    }
    if (Node* deleteBackground = member(kTagDeleteBackground)) {
        deleteBackground->setVisible(trash);
    }
}

void FaceSelect::onClickCheck(glanport::Ref* sender) {
    if (_leaving || (sender != nullptr && !ZelkUtil::isSafeFromDoubleClick())) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    leave();
}

// The device's back key first ends trash mode; only from select mode does it leave the scene, by
// the same way as Check.
void FaceSelect::keyBackClicked() {
    if (_mode == kModeTrash) {
        onClickBack(nullptr);
    } else {
        onClickCheck(nullptr);
    }
}

void FaceSelect::leave() {
    if (!strutil::equalsIgnoreCase(_from, kOriginMain)) {
        leaveForGame(_from);
        // leaveForGame returns nothing, so _leaving tells whether it worked. If it did not,
        // control falls through and the child lands in the main menu instead of being stuck.
        if (_leaving) {
            return;
        }
    }
    MainMenuScene* home = MainMenuScene::create(-1, true);
    if (home == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no home screen to go back to");
        return;
    }
    _leaving = true;
    LocalUtil::replaceSceneByDefaultTransition(kSceneChangeSeconds, home);
}

void FaceSelect::leaveForGame(const std::string& route) {
    const std::vector<std::string> fields = strutil::split(route, "|");
    GameBaseScene::GameId game;
    // The count is tested first, which makes the three field accesses valid. Only the first field
    // is lowered: "GAME|2|5" is parsed as "game|2|5". The scene opened afterwards is the one
    // nextGame gives, not the game named in the route.
    if (fields.size() != 3 ||
        !GameBaseScene::parseRoute(strutil::toLower(fields[0]) + "|" + fields[1] + "|" + fields[2], &game)) {
        glanport::log(glanport::LogPriority::Error, kTag, "\"%s\" names no game: going home", route.c_str());
        return;
    }
    const GameBaseScene::GameId next = GameBaseScene::nextGame(game);
    GameBaseScene* scene = GameBaseScene::create(next.kind, next.index, "");
    if (scene == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no game %d|%d to go on to: going home", next.kind,
                      next.index);
        return;
    }
    glanport::Scene* transition = glanport::TransitionSlideInR::create(kSceneChangeSeconds, scene);
    _leaving = true;
    // Without a transition object the game scene is put in directly, so only the slide is lost.
    LocalUtil::replaceScene(transition != nullptr ? transition : scene);
}

// --- entering and leaving
// ------------------------------------------------------------------------------------

void FaceSelect::onEnterTransitionDidFinish() {
    ZelkScene::onEnterTransitionDidFinish();
    const std::vector<std::string> fields = strutil::split(_from, "|");
    // The main menu's route has a single field and stops here, leaving the music as it is. A route
    // such as "game|2|5" goes on with its second field as the kind.
    if (fields.size() < 2 || !strutil::equalsIgnoreCase(fields[0], "game")) {
        return;
    }
    const int kind = strutil::parseString<int>(fields[1]);
    for (const GameMusic& music : kGameMusic) {
        if (music.kind == kind) {
            ZelkSoundManager::playBackgroundMusic(music.path);
        }
    }
}

void FaceSelect::onExit() {
    ZelkScene::onExit();
    // From here on no late answer from a message box or permission request may reach a scene that
    // is no longer running.
    KivGameMsgBox::sharedInstance()->removeCallbacks(this);
    KivGamePermission::sharedInstance()->removeCallbacks(this);
}
