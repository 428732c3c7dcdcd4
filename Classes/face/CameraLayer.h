#pragma once

#include "bridge/CameraProxyHandler.h"
#include "bridge/CameraProxyInitParam.h"
#include "bridge/KivGamePermissionHandler.h"
#include "engine/scene/Layer.h"

namespace glanport {
class Node;
}

// The camera inside the camera scene: asks for the camera permission, places the host's preview between the
// letter-box bars, owns the host's camera while it runs, and hands the captured picture to the scene.
class CameraLayer : public glanport::Layer, public CameraProxyHandler, public KivGamePermissionHandler {
public:
    static constexpr int kPermissionRequest = 4660;
    static constexpr int kDeniedMessageTag = 2;
    static constexpr const char* kShutterSound = "sound/photo/camera.mp3";
    static constexpr const char* kLetterBoxShownKey = "isShowLetterBox";
    static constexpr const char* kLetterBoxWidthKey = "widthLetterBox";
    static constexpr const char* kFrameWidthKey = "widthOrigin";

    enum Action { Capture = 0, SwitchCamera = 1, Finish = 2 };

    static CameraLayer* create();
    ~CameraLayer() override;
    bool init() override;

    // Where the preview goes, from the bars written at start-up: between the bars, the full height.
    static CameraProxyInitParam previewRect(bool letterBoxed, int barWidth, int frameWidth);

    // Nothing happens while the loading indicator is up (a capture in progress).
    virtual void controlCamera(int action);
    virtual void finishCamera();
    // keepCaches: the scene goes on to use the captured picture, so nothing is purged and the layer stays.
    virtual void finishCamera(bool keepCaches);
    virtual void captureCamera();
    virtual void changeCamera();

    bool isPermissionGranted() const { return _permissionGranted; }
    bool isCapturing() const { return _capturing; }
    // The plain child the preview belongs to; null once the camera has finished.
    glanport::Node* getPreviewHolder() const { return _previewHolder; }

    void onCameraProxyState(int state) override;
    void onCameraProxyCaptureComplete(const char* request, bool ok, const char* savedPath) override;
    void onCameraProxyRegisterPhotoAlbumComplete(const char* path, int result) override;
    void onRequestPermissionResult(KivRequestPermissionParam param, bool granted, bool second) override;

    void onExit() override;

private:
    void initCamera();
    // Lets go of the host's camera: no more events reach this layer, and a camera that was set up is ended.
    void releaseCamera();
    void showDeniedMessage();

    bool _permissionGranted = false;
    // Between initCamera and endCamera.
    bool _cameraSetUp = false;
    bool _capturing = false;
    glanport::Node* _previewHolder = nullptr;  // a child
};
