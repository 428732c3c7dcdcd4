/*
 * Runs the camera preview for the face photo, from the permission request to handing the picture
 * to the scene. init registers the layer as the camera's handler and asks for permission, and the
 * camera starts when the permission is granted. Button actions come in through controlCamera, and
 * the photo comes back through onCameraProxyCaptureComplete. _cameraSetUp guards use of the
 * camera, while _capturing pairs each photo request with one answer. Finishing, leaving the stage
 * and destruction all go through releaseCamera.
 */
#include "Classes/face/CameraLayer.h"

#include "Classes/app/LocalUtil.h"
#include "Classes/app/R.h"
#include "Classes/face/FaceCameraTake.h"
#include "base/Log.h"
#include "bridge/CameraProxy.h"
#include "bridge/KivGameMsgBox.h"
#include "bridge/KivGamePermission.h"
#include "bridge/KivGameProperty.h"
#include "engine/base/RetainPtr.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCreate.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/ZelkSoundManager.h"

namespace {

constexpr const char* kTag = "CameraLayer";

// Null when the running scene is of another type, so callers test it before use.
FaceCameraTake* runningCameraScene() {
    return dynamic_cast<FaceCameraTake*>(glanport::Director::getInstance()->getRunningScene());
}

void purgeUnusedPictures() {
    // Frames are dropped before textures, so that a texture held only by an unused frame can go in
    // the same pass.
    glanport::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    if (glanport::Renderer* renderer = glanport::Director::getInstance()->getRenderer()) {
        renderer->getTextureCache().removeUnusedTextures();
    }
}

}  // namespace

CameraLayer* CameraLayer::create() {
    return glanport::createInitialized<CameraLayer>();
}

CameraLayer::~CameraLayer() {
    // A layer that goes without finishing (its scene torn down) must not stay the camera's handler.
    releaseCamera();
    KivGamePermission::sharedInstance()->removeCallbacks(this);
}

bool CameraLayer::init() {
    if (!glanport::Layer::init()) {
        return false;
    }
    _previewHolder = glanport::Node::create();
    addChild(_previewHolder);
    initCamera();
    return true;
}

CameraProxyInitParam CameraLayer::previewRect(bool letterBoxed, int barWidth, int frameWidth) {
    CameraProxyInitParam param;
    param.y = 0.0f;
    param.height = 1.0f;
    param.flag = true;
    param.x = 0.0f;
    param.width = 1.0f;
    if (!letterBoxed) {
        return param;
    }
    if (frameWidth <= 0 || barWidth < 0 || barWidth * 2 >= frameWidth) {
        glanport::log(glanport::LogPriority::Error, kTag,
                      "letter-box bars of %d on a frame %d wide make no preview; the whole width is used",
                      barWidth, frameWidth);
        return param;
    }
    param.x = static_cast<float>(barWidth) / static_cast<float>(frameWidth);
    param.width = 1.0f - 2.0f * param.x;
    return param;
}

void CameraLayer::initCamera() {
    KivGamePermission::sharedInstance()->requestPermission(
        KivRequestPermissionParam(kPermissionRequest, KivRequestPermissionType::Camera, this));
    KivGameProperty* properties = KivGameProperty::sharedInstance();
    const bool letterBoxed = properties->getBool(kLetterBoxShownKey, false);
    // The sizes are read only when the bars are shown. If the frame width was not saved it reads
    // as 0, and previewRect then uses the whole width.
    const int barWidth = letterBoxed ? properties->getInt(kLetterBoxWidthKey, 0) : 0;
    const int frameWidth = letterBoxed ? properties->getInt(kFrameWidthKey, 0) : 0;
    CameraProxy* camera = CameraProxy::sharedInstance();
    // Registered before the camera is initialised, so that state changes reported during set-up
    // reach this layer.
    camera->setHandler(this);
    camera->initCamera(previewRect(letterBoxed, barWidth, frameWidth));
    _cameraSetUp = true;
}

// Can be called repeatedly: the flag is cleared before endCamera, so the camera is ended once per
// set-up. The handler is cleared only while it is still this layer, which leaves another layer's
// registration in place.
void CameraLayer::releaseCamera() {
    CameraProxy* camera = CameraProxy::sharedInstance();
    if (camera->getHandler() == this) {
        camera->setHandler(nullptr);
    }
    if (_cameraSetUp) {
        _cameraSetUp = false;
        camera->endCamera();
    }
}

void CameraLayer::onRequestPermissionResult(KivRequestPermissionParam, bool granted, bool) {
    _permissionGranted = granted;
    if (!granted) {
        showDeniedMessage();
        return;
    }
    // The answer can come after the player has left the camera, and starting it then would leave
    // it running with nobody to end it.
    if (!_cameraSetUp) {
        glanport::log(glanport::LogPriority::Warn, kTag, "permission granted after the camera finished");
        return;
    }
    CameraProxy::sharedInstance()->startCamera();
}

void CameraLayer::showDeniedMessage() {
    KivGameMsgBox::sharedInstance()->show(nullptr, kDeniedMessageTag, R::alert_title_info(),
                                          R::camera_access_denied(), R::btn_ok(), nullptr);
}

void CameraLayer::onCameraProxyState(int state) {
    if (state == kStateDenied) {
        showDeniedMessage();
    }
}

void CameraLayer::controlCamera(int action) {
    // While the loading display is up, all actions are dropped, Finish included.
    if (LocalUtil::isNowLoading()) {
        return;
    }
    switch (action) {
        case Capture:
            captureCamera();
            break;
        case SwitchCamera:
            changeCamera();
            break;
        case Finish:
            finishCamera();
            break;
        default:
            glanport::log(glanport::LogPriority::Error, kTag, "controlCamera(%d): no such action", action);
            break;
    }
}

void CameraLayer::captureCamera() {
    // Until the host answers, a further press would ask for a second photo over the first.
    if (LocalUtil::isNowLoading() || _capturing) {
        return;
    }
    if (!_cameraSetUp) {
        glanport::log(glanport::LogPriority::Warn, kTag, "no photo: the camera has finished");
        return;
    }
    // Set before the request goes out, so that an answer arriving during the capture call itself
    // is accepted.
    _capturing = true;
    LocalUtil::showLoading();
    ZelkSoundManager::playEffect(kShutterSound);
    CameraProxy::sharedInstance()->capture(nullptr);
}

void CameraLayer::changeCamera() {
    if (!_cameraSetUp) {
        return;
    }
    CameraProxy::sharedInstance()->switchFace();
}

// Accepts an answer only while a photo is pending. On success it ends the camera and passes the
// path to the scene, with an empty string for a null path. On failure the camera stays set up, so
// captureCamera can run again.
void CameraLayer::onCameraProxyCaptureComplete(const char*, bool ok, const char* savedPath) {
    if (!_capturing) {
        glanport::log(glanport::LogPriority::Warn, kTag, "a photo nobody asked for was ignored");
        return;
    }
    _capturing = false;
    // Taking the photo over removes this layer from its scene; it lives until this call is done.
    const glanport::RetainPtr<CameraLayer> keep(this);
    LocalUtil::hideLoading();
    if (!ok) {
        // The preview stays, so the child can take another photo or leave.
        glanport::log(glanport::LogPriority::Warn, kTag, "the camera could not take the photo");
        return;
    }
    // Passing true stops finishCamera before it purges the caches and has the scene remove this
    // layer; takeComplete follows instead.
    finishCamera(true);
    if (FaceCameraTake* scene = runningCameraScene()) {
        scene->takeComplete(savedPath != nullptr ? savedPath : "");
    }
}

void CameraLayer::onCameraProxyRegisterPhotoAlbumComplete(const char*, int) {}

void CameraLayer::finishCamera() {
    finishCamera(false);
}

void CameraLayer::finishCamera(bool keepCaches) {
    // Having the scene remove the layer may drop the last reference to it while this method is
    // still running.
    const glanport::RetainPtr<CameraLayer> keep(this);
    releaseCamera();
    if (_previewHolder != nullptr) {
        _previewHolder->removeFromParent();
        _previewHolder = nullptr;
    }
    if (keepCaches) {
        return;
    }
    // Comes after the preview is gone, so pictures that only it used can count as unused.
    purgeUnusedPictures();
    if (FaceCameraTake* scene = runningCameraScene()) {
        scene->removeCameraLayer();
    }
}

void CameraLayer::onExit() {
    glanport::Layer::onExit();
    // Removed on leaving the stage, so that a late permission answer does not reach a layer no
    // longer shown.
    KivGamePermission::sharedInstance()->removeCallbacks(this);
    releaseCamera();
}
