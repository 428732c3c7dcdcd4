#pragma once

#include <functional>
#include <string>

#include "bridge/KivGameMsgBoxHandler.h"
#include "bridge/KivGamePermissionHandler.h"
#include "framework/ZelkScene.h"

class CostumeList;

namespace glanport {
class Node;
class Sprite;
class Touch;
}  // namespace glanport

// The scene where the child picks which of three face photos the character wears, removes photos, opens the
// camera for an empty slot and picks an earned costume from the strip at the bottom. It is opened from the
// home screen, from a game's costume reward (with the game's route, so that Check goes on to the next
// lesson's game) and back from the camera.
//
// Slot 1 to 3 holds a photo when the store says so and its file is still there; otherwise the slot shows
// its empty placeholder, which opens the camera. Trash mode shows a remove button on every photo; removing
// asks first, and a confirmed removal also deletes the photo file, because "remove" must remove the child's
// picture and not only hide it.
class FaceSelect : public ZelkScene, public KivGameMsgBoxHandler, public KivGamePermissionHandler {
public:
    static constexpr const char* kLayoutFile = "facechange/ui.ccbi";
    static constexpr const char* kFaceSetFile = "facechange/faceset.ccbi";
    static constexpr const char* kSelectBackground = "facechange/c_bg_select.png";
    static constexpr const char* kDeleteBackground = "facechange/c_bg_delete.png";
    static constexpr const char* kButtonSound = "sound/main/button.mp3";
    static constexpr const char* kModeSelect = "select";
    static constexpr const char* kModeTrash = "trash";
    static constexpr const char* kOriginMain = "main";
    static constexpr const char* kCameraOrigin = "faceselect";
    static constexpr const char* kTagClipLayer = "cliplayer";
    static constexpr const char* kTagFaceSet = "faceset";
    static constexpr const char* kTagFace = "face";
    static constexpr const char* kTagBlank = "blank";
    static constexpr int kSlotCount = 3;
    static constexpr int kRemoveBoxTag = 4361;
    static constexpr int kCameraRequestId = 4660;
    static constexpr float kSceneChangeSeconds = 0.3f;
    static constexpr float kButtonMargin = 30.0f;

    // What opening the camera for a slot makes: the face camera scene, which hands this scene's route back
    // when it returns here. Tests put their own in to see that the camera was asked for.
    using CameraFactory = std::function<glanport::Scene*(int slot, const std::string& from)>;
    static void setCameraFactory(CameraFactory factory);
    static CameraFactory standardCameraFactory();

    // From the home screen.
    static FaceSelect* create();
    // Back from the camera with the slot just photographed (the store already selects it).
    static FaceSelect* create(int faceIdx);
    // The two numbers are read from the store instead; `from` is "main" or the route of the game that
    // offered a costume ("game|%02d|%02d", "word|%02d|%02d").
    static FaceSelect* create(int faceIdx, int costumeIdx, const std::string& from);

    ~FaceSelect() override;
    using ZelkScene::init;
    virtual bool init(const std::string& from);

    // An earned costume of the strip was tapped.
    void listHandler(int costumeIdx);
    // A costume not yet earned was tapped: the popup says how costumes are won.
    void showRewardPopup();

    void onClickTrash(glanport::Ref* sender);
    void onClickCheck(glanport::Ref* sender);
    void onClickBack(glanport::Ref* sender);
    void keyBackClicked() override;

    void onKivGameMsgBoxResult(int tag, int button) override;
    void onRequestPermissionResult(KivRequestPermissionParam param, bool granted, bool second) override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;

    const std::string& getFrom() const { return _from; }
    const std::string& getMode() const { return _mode; }
    int getFaceIdx() const { return _faceIdx; }
    bool isCameraAllowed() const { return _cameraAllowed; }
    CostumeList* getCostumeList() const { return _costumeList; }
    glanport::Node* getLayout() const { return _layout; }
    // The slot's face set, or null while the slot shows its placeholder.
    glanport::Node* getFaceSet(int slot) const;
    float getLayoutScale() const { return _layoutScale; }
    // Whether the slot holds a photo: marked available and its file present.
    static bool slotHoldsPhoto(int slot);

protected:
    FaceSelect() = default;
    void onTouchEvent(glanport::Node* node, glanport::Touch* touch, int phase) override;

private:
    void placeButtons();
    void buildSlots();
    void addFaceSet(glanport::Node* placeholder, int slot);
    void buildCostumeList(int costume);
    void tapPlaceholder(int slot);
    void tapFace(int slot);
    void askToRemove(int slot);
    void removePhoto(int slot);
    void selectSlot(int slot);
    void openCamera(int slot);
    void setMode(const char* mode);
    void leave();
    void leaveForGame(const std::string& route);
    glanport::Node* member(const std::string& name) const;

    std::string _from = kOriginMain;
    std::string _mode = kModeSelect;
    int _faceIdx = 0;
    int _slotToRemove = 0;
    glanport::Node* _layout = nullptr;        // inside the clip layer
    glanport::Sprite* _background = nullptr;  // "spBG", inside the layout
    CostumeList* _costumeList = nullptr;      // inside the layout
    glanport::Size _windowSize;
    float _layoutScale = 1.0f;
    glanport::Size _designSize;
    glanport::Node* _btnTrash = nullptr;  // inside the layout
    glanport::Node* _btnBack = nullptr;
    glanport::Node* _btnCheck = nullptr;
    bool _cameraAllowed = false;
    int _slotToPhotograph = 0;
    bool _leaving = false;
};
