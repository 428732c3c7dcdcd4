#pragma once

#include <array>
#include <string>
#include <vector>

#include "bridge/KidsLockProxyHandler.h"
#include "framework/ZelkPopupScene.h"

namespace glanport {
class Node;
class Sprite;
}  // namespace glanport

// The app's own parental gate: three digits shown as pictures of their number words, to be entered on
// numeral buttons, so that only a reader gets through. It answers through the host gate's result interface,
// so the screen that opened it handles both gates in one place. The handler hears exactly one answer.
class PopupKidsLock : public ZelkPopupScene {
public:
    static constexpr const char* kLayoutFile = "kidslock/kidslock_popup.ccbi";
    static constexpr const char* kWordPictureFormat = "kidslock/kidslock_wordnum_%d.png";
    static constexpr const char* kCommaPicture = "kidslock/kidslock_wordnum_comma.png";
    static constexpr const char* kNumeralPictureFormat = "kidslock/kidslock_num_%d.png";
    static constexpr const char* kButtonSound = "sound/main/button.mp3";
    static constexpr int kDigits = 3;
    // Wrong attempts followed by a new one; the next wrong attempt fails the gate.
    static constexpr int kRetries = 2;
    static constexpr float kSuccessDelay = 0.3f;

    // Null when the handler is null.
    static PopupKidsLock* create(std::string reason, KidsLockProxyHandler* handler);

    virtual bool initWithListener(std::string reason, KidsLockProxyHandler* handler);
    virtual void onClickCloseBtn(glanport::Ref* sender);
    virtual void onClickNum(glanport::Ref* sender);
    virtual void refreshLayout();
    virtual void onCancel();
    virtual void onFailed();
    virtual void onSuccess();

    void closePopup() override;
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;
    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;

    // Lays the pictures out left to right in a new container centred on its origin: every running width is
    // cut to a whole number, so the pictures sit on whole points and the container is exactly as wide.
    static glanport::Node* makeQuestionRow(const std::vector<glanport::Sprite*>& pictures);

    const std::array<int, kDigits>& getAnswer() const { return _answer; }
    // A gate with chosen digits (each 0 to 9), for a caller that must know them.
    void setAnswer(const std::array<int, kDigits>& digits);
    int getInputPos() const { return _inputPos; }
    int getFailures() const { return _failures; }
    glanport::Node* getLayout() const { return _layout; }
    glanport::Node* getInputSlot(int index) const { return _inputs[index]; }
    glanport::Node* getQuestionHolder() const { return _questionHolder; }

private:
    void judgeAttempt();
    // Closes the popup and tells the handler; only the first ending counts.
    void end(bool passed);
    static glanport::Sprite* pictureOrEmpty(const std::string& file);

    glanport::Node* _layout = nullptr;  // child of the holder
    KidsLockProxyHandler* _handler = nullptr;
    std::array<glanport::Node*, kDigits> _inputs{};
    glanport::Node* _questionHolder = nullptr;
    std::array<int, kDigits> _answer{};
    int _inputPos = 0;
    bool _allCorrect = true;
    int _failures = 0;
    std::string _reason;
    bool _ended = false;
};
