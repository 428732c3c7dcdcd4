#pragma once

#include <array>
#include <string>

#include "bridge/KidsLockProxyHandler.h"
#include "framework/ZelkPopupScene.h"

class Intro;

namespace glanport {
class Node;
class Touch;
}  // namespace glanport

// The service agreement of the editions with accounts: three check boxes, each with a link to its full text
// behind the host's parental gate, and a confirm button that works only with all three ticked. Confirming
// stores the agreement and lets the intro go on.
class PopupServiceAgree : public ZelkPopupScene, public KidsLockProxyHandler {
public:
    static constexpr const char* kLayoutFile = "popup/popup_vorn.ccbi";
    static constexpr const char* kCheckOnPicture = "popup/vorn/check_on.png";
    static constexpr const char* kCheckOffPicture = "popup/vorn/check_off.png";
    static constexpr const char* kConfirmOnPicture = "popup/vorn/btn_ok_on.png";
    static constexpr const char* kConfirmOffPicture = "popup/vorn/btn_ok_off.png";
    static constexpr const char* kAgreementProperty = "vorn_service_agree";
    static constexpr const char* kButtonSound = "sound/main/button.mp3";
    static constexpr int kBoxes = 3;

    static PopupServiceAgree* create(Intro* intro);

    virtual bool initWithIntroScene(Intro* intro);
    void onKidsLockProxy_OnKidsLockResult(bool passed, std::string reason) override;
    void closePopup() override;

    // Box n is 1 to 3.
    void changeAgree(int n);
    void updateCheckbox(int n, bool on);
    void updateConfirm();
    void readMore(int n);

    void onEnter() override;
    void onExit() override;
    // Nothing closes the agreement but confirming it.
    void keyBackClicked() override {}

    bool isAgreed(int n) const { return n >= 1 && n <= kBoxes && _agreed[n - 1]; }
    bool isConfirmEnabled() const { return _confirmEnabled; }
    bool isGatePending() const { return _gatePending; }
    glanport::Node* getLayout() const { return _layout; }

protected:
    void onClickEvent(glanport::Node* node, ZelkCommand* command, glanport::Touch* touch) override;

private:
    void findMembers();
    // The box number of "checkbox_N" / "read_more_N", or 0.
    static int numberAfter(const std::string& command, const std::string& prefix);

    Intro* _intro = nullptr;  // the intro holds the popup
    glanport::Node* _layout = nullptr;
    std::array<glanport::Node*, kBoxes> _checkboxes{};
    std::array<glanport::Node*, kBoxes> _readMores{};
    std::array<glanport::Node*, kBoxes> _opens{};
    glanport::Node* _confirm = nullptr;
    std::array<bool, kBoxes> _agreed{};
    bool _confirmEnabled = false;
    bool _busy = false;
    bool _gatePending = false;
    bool _closed = false;
};
