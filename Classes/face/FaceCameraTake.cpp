/*
 * Runs the camera scene and turns a captured picture into the face photo of one slot. The buttons
 * only pass commands to the camera layer; the result comes in through takeComplete, which removes
 * the layer, cuts the face box out with saveFace, deletes the full picture and either moves on or
 * brings the camera back. The slot is marked as filled and selected only after the face file has
 * been saved. Where the scene goes next depends on _from, and leave sets _leaving to stop a second
 * departure.
 */
#include "Classes/face/FaceCameraTake.h"

#include <algorithm>
#include <cmath>

#include "Classes/app/LocalUtil.h"
#include "Classes/app/R.h"
#include "Classes/app/UserDataManager.h"
#include "Classes/face/CameraLayer.h"
#include "Classes/face/FaceCameraIntro.h"
#include "Classes/face/FaceSelect.h"
#include "Classes/face/FitToHeightLayout.h"
#include "Classes/menu/MainMenuScene.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/KivGameMsgBox.h"
#include "bridge/KivGameProperty.h"
#include "engine/base/RetainPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/rendertexture/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Rect;
using glanport::Size;

namespace {

constexpr const char* kTag = "FaceCameraTake";

void setX(Node* node, float x) {
    if (node != nullptr) {
        node->setPosition(x, node->getPosition().y);
    }
}

glanport::TextureCache* textureCache() {
    glanport::Renderer* renderer = glanport::Director::getInstance()->getRenderer();
    return renderer != nullptr ? &renderer->getTextureCache() : nullptr;
}

// The cache knows a file by the path it was resolved to, which may differ in spelling from the one given.
void forgetCachedPicture(const std::string& path) {
    glanport::TextureCache* cache = textureCache();
    if (cache == nullptr) {
        return;
    }
    cache->removeTextureForKey(path);
    const std::string resolved = glanport::FileUtils::getInstance()->fullPathForFilename(path);
    if (!resolved.empty() && resolved != path) {
        cache->removeTextureForKey(resolved);
    }
}

// The host's full-size picture of the child is not kept once the face is cut out of it, so that removing
// the face photo later leaves no other picture of the child behind. Only a file in the app's own folder is
// ever removed.
void removeCapturedPicture(const std::string& path) {
    glanport::FileUtils* files = glanport::FileUtils::getInstance();
    const std::string folder = files->getWritablePath();
    // The prefix test alone would accept the folder followed by "../x.jpg", which points outside
    // it, so a path containing ".." is refused as well. That also leaves alone a file whose name
    // merely contains two dots in a row.
    if (path.compare(0, folder.size(), folder) != 0 || path.find("..") != std::string::npos) {
        glanport::log(glanport::LogPriority::Warn, kTag, "the captured picture %s is outside %s; left alone",
                      path.c_str(), folder.c_str());
        return;
    }
    forgetCachedPicture(path);
    if (!files->removeFile(path)) {
        glanport::log(glanport::LogPriority::Warn, kTag, "cannot remove the captured picture %s",
                      path.c_str());
    }
}

void purgeUnusedPictures() {
    // Frames are dropped before textures, since a cached frame can keep its texture in use and so
    // hold it in the cache.
    glanport::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    if (glanport::TextureCache* cache = textureCache()) {
        cache->removeUnusedTextures();
    }
}

}  // namespace

FaceCameraTake* FaceCameraTake::create(int slot, const std::string& from) {
    return create(slot, from, kFaceSelectFromMain);
}

FaceCameraTake* FaceCameraTake::create(int slot, const std::string& from,
                                       const std::string& faceSelectRoute) {
    auto* scene = new FaceCameraTake();
    if (!scene->init(slot, from, faceSelectRoute)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool FaceCameraTake::init(int slot, const std::string& from, const std::string& faceSelectRoute) {
    if (!ZelkScene::init()) {
        return false;
    }
    // Corrected before _facePath is worked out, so that the file written by saveFace and the slot
    // marked in moveToNextScene belong together.
    if (slot < kFirstSlot || slot > kLastSlot) {
        glanport::log(glanport::LogPriority::Error, kTag, "there is no face slot %d; slot %d is used", slot,
                      kFirstSlot);
        slot = kFirstSlot;
    }
    _slot = slot;
    _from = from;
    _faceSelectRoute = faceSelectRoute.empty() ? kFaceSelectFromMain : faceSelectRoute;
    _facePath = UserDataManager::it()->getFacePath(_slot);

    FitToHeightLayout layout = FitToHeightLayout::build(this, kLayoutFile);
    layout.clipLayer->addTagStr(kClipLayerTag);
    _layoutRoot = layout.root;
    _windowSize = layout.windowSize;
    _layoutScale = layout.scale;
    _designSize = layout.designSize;

    // The scene being left still runs, so the indicator is its own and goes with it.
    LocalUtil::showLoading();
    addCameraLayer();
    placeButtons();
    return true;
}

// Used by init and again by takeComplete after a failed save. If no layer can be made the pointer
// stays null: the capture and switch buttons then do nothing, while Back still leaves the scene.
void FaceCameraTake::addCameraLayer() {
    _cameraLayer = CameraLayer::create();
    if (_cameraLayer == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "the camera layer could not be made");
        return;
    }
    addChild(_cameraLayer, 0);
}

void FaceCameraTake::placeButtons() {
    // The x values count from the middle of the layout. A design width of 1024 puts btnBack at 30
    // - 512 = -482, btnCamera at 492 and btnChange at 472, so the buttons follow the screen's
    // edges on wider or narrower windows; their y is kept.
    const float w = _designSize.width;
    setX(ZelkUtil::findFirstChildByTag(_layoutRoot, "btnBack", true), 30 - w * 0.5f);
    setX(ZelkUtil::findFirstChildByTag(_layoutRoot, "btnCamera", true), w * 0.5f - 20);
    setX(ZelkUtil::findFirstChildByTag(_layoutRoot, "btnChange", true), w * 0.5f - 40);
}

glanport::SEL_MenuHandler FaceCameraTake::onResolveMenuItemSelector(glanport::Ref* target,
                                                                    const std::string& selectorName) {
    if (selectorName == "onClickChangeCamera") {
        return menu_selector(FaceCameraTake::onClickChangeCamera);
    }
    if (selectorName == "onClickCamera") {
        return menu_selector(FaceCameraTake::onClickCamera);
    }
    if (selectorName == "onClickBack") {
        return menu_selector(FaceCameraTake::onClickBack);
    }
    return ZelkScene::onResolveMenuItemSelector(target, selectorName);
}

void FaceCameraTake::onClickCamera(glanport::Ref*) {
    if (_cameraLayer == nullptr || !ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    _cameraLayer->controlCamera(CameraLayer::Capture);
}

void FaceCameraTake::onClickChangeCamera(glanport::Ref*) {
    if (_cameraLayer == nullptr || !ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    _cameraLayer->controlCamera(CameraLayer::SwitchCamera);
}

void FaceCameraTake::onClickBack(glanport::Ref*) {
    if (_leaving || !ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    // The camera is told to finish before the next scene is built, so the two don't overlap.
    if (_cameraLayer != nullptr) {
        _cameraLayer->finishCamera();
    }
    ZelkSoundManager::playEffect(kButtonSound);
    // Goes back to where the child came from, ignoring case in _from; a value that matches neither
    // name leads to the main menu. Face select gets 0 here, whereas after a saved photo
    // moveToNextScene passes the slot just filled.
    if (strutil::equalsIgnoreCase(_from, kFromFaceSelect)) {
        leave(createFaceSelect(0));
    } else if (strutil::equalsIgnoreCase(_from, kFromFaceIntro)) {
        leave(FaceCameraIntro::create());
    } else {
        leave(MainMenuScene::create(0, true));
    }
}

void FaceCameraTake::keyBackClicked() {
    onClickBack(nullptr);
}

// Converts the face box from window points to picture pixels, taking the picture to fill the
// window's height: with a window 768 high and a picture 1536 high, pointsPerPixel is 0.5 and 100
// points cover 200 pixels. Window and picture share x 0 at the left, so the box lies in the
// picture's middle when both have the same aspect ratio. Empty sizes give an empty rectangle,
// which also avoids dividing by zero.
Rect FaceCameraTake::faceBoxInPicture(const Size& window, const Size& picture) {
    if (window.width <= 0 || window.height <= 0 || picture.width <= 0 || picture.height <= 0) {
        return Rect();
    }
    const float pointsPerPixel = window.height / picture.height;
    const float boxHeight = window.height * kFaceBoxHeight;
    const float boxWidth = boxHeight * kFaceBoxAspect;
    const float left = window.width * 0.5f - boxWidth * 0.5f;
    const float top = window.height * kFaceBoxTop;
    // The box is clipped to the picture. If nothing is left the result is empty, and saveFace then
    // refuses the picture.
    const float x0 = std::max(0.0f, left / pointsPerPixel);
    const float y0 = std::max(0.0f, top / pointsPerPixel);
    const float x1 = std::min(picture.width, (left + boxWidth) / pointsPerPixel);
    const float y1 = std::min(picture.height, (top + boxHeight) / pointsPerPixel);
    if (x1 <= x0 || y1 <= y0) {
        return Rect();
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The pointer is cleared because the layer may be destroyed once its parent lets go of it. The
// purge comes after that, when pictures only the layer used can be freed, and before saveFace
// loads the full-size picture.
void FaceCameraTake::removeCameraLayer() {
    if (_cameraLayer != nullptr) {
        _cameraLayer->removeFromParent();
        _cameraLayer = nullptr;
    }
    purgeUnusedPictures();
}

// The order matters: saveFace must read the captured file before it is deleted. The file is
// deleted whether or not the face could be saved, so a failed attempt leaves no full picture
// either. An empty path counts as a failed save and there is nothing to delete.
void FaceCameraTake::takeComplete(const std::string& savedPath) {
    removeCameraLayer();
    const bool saved = saveFace(savedPath);
    if (!savedPath.empty()) {
        removeCapturedPicture(savedPath);
    }
    if (!saved) {
        // The slot stays as it was; the child hears why and gets the camera back to try again or leave.
        KivGameMsgBox::sharedInstance()->show(nullptr, kSaveFailedMessageTag, R::alert_title_info(),
                                              R::photo_not_saved(), R::btn_ok(), nullptr);
        addCameraLayer();
        return;
    }
    moveToNextScene();
}

bool FaceCameraTake::saveFace(const std::string& savedPath) {
    if (savedPath.empty()) {
        glanport::log(glanport::LogPriority::Error, kTag, "the camera named no picture");
        return false;
    }
    // Held by a RetainPtr so that the sprite surely lives until it has been drawn into the target
    // below.
    const glanport::RetainPtr<glanport::Sprite> picture(glanport::Sprite::create(savedPath));
    glanport::Texture2D* texture = picture != nullptr ? picture->getTexture() : nullptr;
    if (texture == nullptr || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot load the captured picture %s",
                      savedPath.c_str());
        return false;
    }
    const Size pixels(static_cast<float>(texture->getPixelsWide()),
                      static_cast<float>(texture->getPixelsHigh()));
    // The box is worked out in pixels, so the texture's pixel size is used here and not the
    // sprite's content size. Less than one pixel either way counts as no face.
    const Rect box = faceBoxInPicture(_windowSize, pixels);
    if (box.size.width < 1 || box.size.height < 1) {
        glanport::log(glanport::LogPriority::Error, kTag, "the picture %s (%gx%g) holds no face box",
                      savedPath.c_str(), pixels.width, pixels.height);
        return false;
    }
    // Texture rectangles are in points of the picture's own density.
    const float density = texture->getScaleFactor() > 0 ? texture->getScaleFactor() : 1.0f;
    // With a density of 2, a box 400 pixels wide becomes 200 points.
    const Rect boxInPoints(box.origin.x / density, box.origin.y / density, box.size.width / density,
                           box.size.height / density);
    picture->setTextureRect(boxInPoints);
    // With its lower left corner at the origin, the cropped sprite covers the target, which is
    // made to the same size rounded to whole points.
    picture->setAnchorPoint(glanport::Vec2(0, 0));
    picture->setPosition(0, 0);

    // The new face is written to the same path as the slot's earlier one. If the old texture
    // stayed cached under that path, later scenes would go on showing the old face.
    forgetCachedPicture(_facePath);
    glanport::RenderTexture* target =
        glanport::RenderTexture::create(static_cast<int>(std::lround(boxInPoints.size.width)),
                                        static_cast<int>(std::lround(boxInPoints.size.height)));
    if (target == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no off-screen target for the face");
        return false;
    }
    // Cleared to fully transparent first, so that a strip left uncovered by rounding holds no
    // leftover pixels. Drawing has to be ended before the target is saved.
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(picture.get());
    target->end();
    if (!target->saveToFile(_facePath)) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot save the face to %s", _facePath.c_str());
        return false;
    }
    return true;
}

void FaceCameraTake::moveToNextScene() {
    // A picture that completes after Back has started a transition neither selects the slot nor
    // replaces the scene again.
    if (_leaving) {
        return;
    }
    UserDataManager* user = UserDataManager::it();
    // Set before the next scene is created, because CharacterFace::wear reads the selected slot
    // while characters are being dressed; set later, a scene that dresses them as it is built
    // would show the earlier face.
    user->setFaceAvailable(_slot, true);
    user->setFaceIdx(_slot);
    if (strutil::equalsIgnoreCase(_from, kFromFaceSelect)) {
        leave(createFaceSelect(_slot));
        return;
    }
    // Reached only when the child didn't come from face select, which has returned above; the
    // intro properties therefore stay untouched on that route.
    KivGameProperty* properties = KivGameProperty::sharedInstance();
    properties->setInt(kIntroCountKey, kIntroCountAfterPhoto);
    properties->setBool(kIntroSkipKey, false);
    leave(MainMenuScene::create(0, true));
}

// Without a next scene the current one stays and _leaving remains false, so Back can be pressed
// again.
void FaceCameraTake::leave(glanport::Scene* next) {
    if (next == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "the next scene could not be made; staying");
        return;
    }
    _leaving = true;
    LocalUtil::replaceSceneByDefaultTransition(kCrossFadeSeconds, next);
}

// Hands back the route given to create, so face select still knows how it was first reached after
// a detour through the camera.
glanport::Scene* FaceCameraTake::createFaceSelect(int slot) const {
    return FaceSelect::create(slot, 0, _faceSelectRoute);
}
