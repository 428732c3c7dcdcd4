#pragma once

#include <string>

#include "engine/layout/MemberVariableAssigner.h"
#include "engine/scene/Layer.h"

namespace glanport {
class Node;
class Sprite;
class Touch;
}  // namespace glanport

// One costume of the strip: the character wearing it with the child's face when it is earned, its grey
// silhouette when not. A finger that goes down on the item and lifts without having moved further than 8
// points is a tap: an earned costume is then worn, a locked one opens the popup that says how costumes are
// won. The strip scrolls under the same fingers, so the item never swallows a touch.
class CostumeListItem : public glanport::Layer, public glanport::MemberVariableAssigner {
public:
    static constexpr float kWidth = 213.0f;
    static constexpr float kHeight = 410.0f;
    static constexpr float kTapSlopPoints = 8.0f;
    static constexpr const char* kCharacterFileFormat = "character/c_%s.ccbi";
    static constexpr const char* kLockedPictureFormat = "facechange/c_off_%s.png";
    static constexpr const char* kSelectedFrame = "facechange/btn_c_select_on.png";
    static constexpr const char* kUnselectedFrame = "facechange/btn_c_seclet_off.png";
    static constexpr const char* kTouchAreaPicture = "mainmenu/bg/rect_white.png";
    static constexpr const char* kTagButton = "button";
    static constexpr const char* kUserObjectButtonType = "button_type";

    // Null when the item cannot be made.
    static CostumeListItem* create(int index);
    virtual bool initWithIdx(int index);

    // The frame and the character's timeline of a selected or unselected costume.
    void refreshLayout(bool selected);
    // Puts the current face on the character again (after a photo was chosen or removed).
    void refreshFace();
    void setFace();
    static void registerButton(glanport::Node* node, const std::string& type);

    // The character's layout names its face window with tag commands; the item takes those.
    bool onAssignMember(glanport::Ref* target, const std::string& memberName, glanport::Node* node) override;
    void onEnter() override;
    bool touchBegan(glanport::Touch* touch, glanport::Event* event) override;
    void touchMoved(glanport::Touch* touch, glanport::Event* event) override;
    void touchEnded(glanport::Touch* touch, glanport::Event* event) override;
    void touchCancelled(glanport::Touch* touch, glanport::Event* event) override;

    int getIndex() const { return _index; }
    bool isEarned() const { return _earned; }
    bool isPressed() const { return _pressed; }
    glanport::Node* getCharacter() const { return _character; }
    glanport::Sprite* getOnFrame() const { return _onFrame; }
    glanport::Sprite* getOffFrame() const { return _offFrame; }
    glanport::Sprite* getTouchArea() const { return _touchArea; }

private:
    CostumeListItem() = default;
    bool isInsideScrollView(glanport::Touch* touch) const;
    static bool isTap(const glanport::Touch* touch);

    int _index = 0;
    bool _pressed = false;
    bool _earned = false;
    glanport::Sprite* _offFrame = nullptr;   // child
    glanport::Sprite* _onFrame = nullptr;    // child (earned items)
    glanport::Sprite* _touchArea = nullptr;  // child
    glanport::Node* _character = nullptr;    // child (earned items)
};
