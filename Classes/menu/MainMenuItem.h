#pragma once

#include <string>

#include "bridge/KivGameContentProxyHandler.h"
#include "engine/layout/MemberVariableAssigner.h"
#include "engine/scene/Layer.h"

namespace glanport {
class Node;
class Sprite;
class Touch;
}  // namespace glanport
class ZelkClipLayer;

// One panel of the home screen's strip: a lesson (its song video, its word game and its lesson game), a chick
// that sings its vowel, or the companion-app banner. A finger that goes down on one of the panel's buttons
// and lifts again without having moved further than a ninth of an inch is a tap; the panel then hands the
// button's command to the home screen. The strip scrolls under the same fingers, so a finger that travels is
// a scroll, never a tap.
class MainMenuItem : public glanport::Layer, public glanport::MemberVariableAssigner {
public:
    static constexpr float kHeight = 473.0f;
    static constexpr const char* kLayoutFile = "main/listitem.ccbi";
    static constexpr const char* kPanelPictureFormat = "main/main_%02d.png";
    static constexpr const char* kWordPictureFormat = "main/main_word_%02d.png";
    static constexpr const char* kGamePictureFormat = "main/main_game_%02d.png";
    static constexpr const char* kChickSignFormat = "main/bg_%s.png";
    static constexpr const char* kChickLayoutFormat = "main/main_chick_%s.ccbi";
    static constexpr const char* kBannerPicture = "main/ad.png";
    static constexpr const char* kBarEmptyPicture = "main/main_download_01.png";
    static constexpr const char* kBarFillPicture = "main/main_download_02.png";
    static constexpr const char* kTagButton = "button";
    static constexpr const char* kUserObjectButtonType = "button_type";
    static constexpr float kBarWidth = 330.0f;
    static constexpr float kBarHeight = 28.0f;
    // A tap may travel this far (points, 1/72 inch) and still be a tap.
    static constexpr float kTapSlopPoints = 8.0f;

    // Null when the panel cannot be made. The vowel of a chick panel comes from its slot.
    static MainMenuItem* create(int slot, float width, int lessonIndex);

    bool initWithData(int slot, float width, int lessonIndex);
    // Grey with a bar filled to its progress while the lesson's album is missing, white once it is there. The
    // state is not consulted: the album data decide.
    void refreshLayout(KivGameContentProxyHandler::DownloadState state);
    // Makes the node a button of this panel carrying the command.
    static void registerButton(glanport::Node* node, const std::string& command);
    // The vowel of a chick slot ("a" for slot 0 ...), or "" for any other slot.
    static std::string vowelOfSlot(int slot);
    // The word picture of a lesson: its index mod 3 where 0 counts as 3, except lessons 7 (3) and 8 (2).
    static int wordPictureNumber(int lessonIndex);

    int getSlot() const { return _slot; }
    int getLessonIndex() const { return _lessonIndex; }
    bool isLessonPanel() const { return _playMarker != nullptr; }
    glanport::Node* getDownloadBar() const { return _downloadBar; }
    ZelkClipLayer* getGauge() const { return _gauge; }
    glanport::Node* getPlayMarker() const { return _playMarker; }
    glanport::Node* getContainer() const { return _container; }
    // The button under a point of the container's space, or null.
    glanport::Node* buttonAt(const glanport::Vec2& pointInContainer) const;

    bool onAssignMember(glanport::Ref* target, const std::string& memberName, glanport::Node* node) override;

    void onEnter() override;
    bool touchBegan(glanport::Touch* touch, glanport::Event* event) override;
    void touchMoved(glanport::Touch* touch, glanport::Event* event) override;
    void touchEnded(glanport::Touch* touch, glanport::Event* event) override;
    void touchCancelled(glanport::Touch* touch, glanport::Event* event) override;

private:
    void buildChickPanel(const std::string& vowel);
    void buildBanner();
    void buildLessonPanel();
    void buildDownloadBar(glanport::Node* layout);
    // The picture at the path replaces the sprite's, shown whole.
    static void showPicture(glanport::Node* sprite, const std::string& file);
    static bool isTapTravel(const glanport::Touch* touch);
    void runCommand(const std::string& command);

    int _slot = 0;
    int _lessonIndex = -1;
    bool _tapArmed = false;
    std::string _command;
    glanport::Node* _container = nullptr;    // child
    glanport::Node* _layout = nullptr;       // child of the container (lesson panels)
    glanport::Node* _downloadBar = nullptr;  // child of the layout
    ZelkClipLayer* _gauge = nullptr;         // child of the bar
    glanport::Node* _playMarker = nullptr;   // inside the layout
};
