/*
 * Offers two ways out of the scene, to the camera or to the main menu, and remembers in the game
 * properties which one was taken. The camera way may first wait for a permission answer, which
 * arrives later in onRequestPermissionResult. Both ways end in leave, which sets _leaving once the
 * next scene exists; the click handlers and the permission answer check that flag so the scene is
 * replaced only once.
 */
#include "Classes/face/FaceCameraIntro.h"

#include "Classes/app/LocalUtil.h"
#include "Classes/face/FaceCameraTake.h"
#include "Classes/face/FaceSelect.h"
#include "Classes/face/FitToHeightLayout.h"
#include "Classes/menu/MainMenuScene.h"
#include "base/Log.h"
#include "bridge/KivGamePermission.h"
#include "bridge/KivGameProperty.h"
#include "engine/scene/NodeCreate.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kTag = "FaceCameraIntro";

}  // namespace

FaceCameraIntro* FaceCameraIntro::create() {
    return glanport::createInitialized<FaceCameraIntro>();
}

bool FaceCameraIntro::init() {
    if (!ZelkScene::init()) {
        return false;
    }
    FitToHeightLayout layout = FitToHeightLayout::build(this, kLayoutFile);
    _layoutRoot = layout.root;
    _windowSize = layout.windowSize;
    _layoutScale = layout.scale;
    _designSize = layout.designSize;
    return true;
}

// With the first slot taken and the second free, this returns the second. When none is free it
// returns the first, and the new picture is then saved over the one there.
int FaceCameraIntro::slotForNewPhoto() {
    for (int slot = FaceCameraTake::kFirstSlot; slot <= FaceCameraTake::kLastSlot; ++slot) {
        if (!FaceSelect::slotHoldsPhoto(slot)) {
            return slot;
        }
    }
    return FaceCameraTake::kFirstSlot;
}

glanport::SEL_MenuHandler FaceCameraIntro::onResolveMenuItemSelector(glanport::Ref* target,
                                                                     const std::string& selectorName) {
    if (selectorName == "onClickSkip") {
        return menu_selector(FaceCameraIntro::onClickSkip);
    }
    if (selectorName == "onClickCamera") {
        return menu_selector(FaceCameraIntro::onClickCamera);
    }
    return ZelkScene::onResolveMenuItemSelector(target, selectorName);
}

void FaceCameraIntro::onClickCamera(glanport::Ref*) {
    if (_leaving || !ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    // Already true when permission was granted but the camera scene could not be made, so another
    // click tries again without asking.
    if (_cameraAllowed) {
        openCamera();
        return;
    }
    KivGamePermission::sharedInstance()->requestPermission(
        KivRequestPermissionParam(kPermissionRequest, KivRequestPermissionType::Camera, this));
}

// The answer may come after Skip was pressed, when it must not start a second transition. A
// refusal is handled like Skip, including the stored skip property.
void FaceCameraIntro::onRequestPermissionResult(KivRequestPermissionParam, bool granted, bool) {
    if (_leaving) {
        return;
    }
    if (!granted) {
        skip();
        return;
    }
    _cameraAllowed = true;
    openCamera();
}

void FaceCameraIntro::openCamera() {
    ZelkSoundManager::playEffect(kButtonSound);
    KivGameProperty::sharedInstance()->setBool(kClickedKey, true);
    leave(FaceCameraTake::create(slotForNewPhoto(), FaceCameraTake::kFromFaceIntro));
}

void FaceCameraIntro::onClickSkip(glanport::Ref*) {
    if (_leaving || !ZelkUtil::isSafeFromDoubleClick()) {
        return;
    }
    skip();
}

void FaceCameraIntro::keyBackClicked() {
    onClickSkip(nullptr);
}

void FaceCameraIntro::skip() {
    ZelkSoundManager::playEffect(kButtonSound);
    KivGameProperty::sharedInstance()->setBool(kSkipKey, true);
    leave(MainMenuScene::create(0, true));
}

// When the next scene is null, _leaving stays false, so the buttons keep working and the child can
// try again.
void FaceCameraIntro::leave(glanport::Scene* next) {
    if (next == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "the next scene could not be made; staying");
        return;
    }
    _leaving = true;
    LocalUtil::replaceSceneByDefaultTransition(kCrossFadeSeconds, next);
}

void FaceCameraIntro::onExit() {
    ZelkScene::onExit();
    // The permission request carries this scene as its handler; without this call a late answer
    // could reach a scene that is already destroyed.
    KivGamePermission::sharedInstance()->removeCallbacks(this);
}
