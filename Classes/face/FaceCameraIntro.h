#pragma once

#include <string>

#include "bridge/KivGamePermissionHandler.h"
#include "engine/base/Size.h"
#include "framework/ZelkScene.h"

namespace glanport {
class Node;
class Scene;
}  // namespace glanport

// The invitation to put the child's own face on the cartoon character, shown after the intro on the first
// starts of the app: the camera button (after the camera permission) opens the camera scene, Skip and Back
// go to the main menu.
class FaceCameraIntro : public ZelkScene, public KivGamePermissionHandler {
public:
    static constexpr const char* kLayoutFile = "camera/ui1.ccbi";
    static constexpr const char* kButtonSound = "sound/main/button.mp3";
    static constexpr const char* kClickedKey = "introphotoclicked";
    static constexpr const char* kSkipKey = "photointroskip";
    static constexpr int kPermissionRequest = 4660;
    static constexpr float kCrossFadeSeconds = 0.3f;

    static FaceCameraIntro* create();
    bool init() override;

    // The slot a photo from here goes to: the first without a photo, else the first.
    static int slotForNewPhoto();

    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;
    void onClickSkip(glanport::Ref* sender);
    void onClickCamera(glanport::Ref* sender);
    void keyBackClicked() override;
    void onRequestPermissionResult(KivRequestPermissionParam param, bool granted, bool second) override;
    void onExit() override;

    bool isCameraAllowed() const { return _cameraAllowed; }
    glanport::Node* getLayoutRoot() const { return _layoutRoot; }

private:
    void openCamera();
    void skip();
    void leave(glanport::Scene* next);

    glanport::Node* _layoutRoot = nullptr;
    glanport::Size _windowSize;
    float _layoutScale = 1.0f;
    glanport::Size _designSize;
    bool _cameraAllowed = false;
    bool _leaving = false;
};
