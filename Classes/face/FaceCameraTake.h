#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "framework/ZelkScene.h"

namespace glanport {
class Node;
class Scene;
}  // namespace glanport
class CameraLayer;

// The camera scene: the host's live preview under the app's frame, with the shutter, the camera switch and
// Back. The photo is cropped to the frame's face box and saved as the slot's face picture; the scene then
// goes back where it came from, face select or (from the face-camera introduction) the main menu.
class FaceCameraTake : public ZelkScene {
public:
    static constexpr const char* kLayoutFile = "camera/ui2.ccbi";
    static constexpr const char* kClipLayerTag = "cliplayer";
    static constexpr const char* kButtonSound = "sound/main/button.mp3";
    static constexpr const char* kFromFaceSelect = "faceselect";
    static constexpr const char* kFromFaceIntro = "faceintro";
    // The route face select was opened with when nobody says otherwise: the main menu's.
    static constexpr const char* kFaceSelectFromMain = "main";
    static constexpr const char* kIntroCountKey = "photointrocnt";
    static constexpr const char* kIntroSkipKey = "photointroskip";
    // The count the intro reads after a photo: far past the runs that open the introduction.
    static constexpr int kIntroCountAfterPhoto = 10;
    static constexpr int kSaveFailedMessageTag = 3;
    static constexpr float kCrossFadeSeconds = 0.3f;
    // The face box of the frame, as fractions of the window's height: its height, its width for that
    // height, and its top edge from the window's top.
    static constexpr float kFaceBoxHeight = 610.0f / 768.0f;
    static constexpr float kFaceBoxAspect = 500.0f / 610.0f;
    static constexpr float kFaceBoxTop = 59.0f / 576.0f;
    static constexpr int kFirstSlot = 1;
    static constexpr int kLastSlot = 3;

    // from: "faceselect" or "faceintro" (any case); anything else goes back to the main menu.
    static FaceCameraTake* create(int slot, const std::string& from);
    // faceSelectRoute: the route face select was opened with, handed back to it on the way back.
    static FaceCameraTake* create(int slot, const std::string& from, const std::string& faceSelectRoute);
    using ZelkScene::init;
    virtual bool init(int slot, const std::string& from, const std::string& faceSelectRoute);

    // The face box in picture pixels from the picture's top-left corner, for a window of that size in
    // points and a picture of that size in pixels, kept inside the picture. Empty when nothing is left.
    static glanport::Rect faceBoxInPicture(const glanport::Size& window, const glanport::Size& picture);

    // The captured picture: its face box becomes the slot's face picture.
    virtual void takeComplete(const std::string& savedPath);
    virtual void removeCameraLayer();
    virtual void moveToNextScene();

    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;
    void onClickChangeCamera(glanport::Ref* sender);
    void onClickCamera(glanport::Ref* sender);
    void onClickBack(glanport::Ref* sender);
    void keyBackClicked() override;

    int getSlot() const { return _slot; }
    const std::string& getFacePath() const { return _facePath; }
    const std::string& getFrom() const { return _from; }
    CameraLayer* getCameraLayer() const { return _cameraLayer; }
    glanport::Node* getLayoutRoot() const { return _layoutRoot; }
    const glanport::Size& getDesignSize() const { return _designSize; }

private:
    void addCameraLayer();
    void placeButtons();
    // Crops the picture into the face file; false (logged) when the picture or the file fails.
    bool saveFace(const std::string& savedPath);
    void leave(glanport::Scene* next);
    glanport::Scene* createFaceSelect(int slot) const;

    int _slot = kFirstSlot;
    std::string _facePath;
    std::string _from;
    std::string _faceSelectRoute = kFaceSelectFromMain;
    glanport::Node* _layoutRoot = nullptr;
    glanport::Size _windowSize;
    float _layoutScale = 1.0f;
    glanport::Size _designSize;
    CameraLayer* _cameraLayer = nullptr;  // a child, null once removed
    bool _leaving = false;
};
