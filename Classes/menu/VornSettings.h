#pragma once

#include <string>
#include <vector>

#include "bridge/MembershipProxyHandler.h"
#include "framework/ZelkPopupScene.h"

class MainMenuScene;

namespace glanport {
class Node;
class Ref;
}  // namespace glanport

// The settings of the editions with accounts: the content language, the account (sign in, sign up, account
// details, sign out) and the information pages, all served by the host's account service.
class VornSettings : public ZelkPopupScene, public MembershipProxyHandler {
public:
    static constexpr const char* kLayoutWithAccounts = "vorn/vorn.ccbi";
    static constexpr const char* kLayoutWithoutAccounts = "vorn/vorn_eu.ccbi";
    static constexpr const char* kLocalePictureFormat = "vorn/language_%s.png";
    static constexpr const char* kAuthorizedProperty = "vorn_authorized";
    static constexpr const char* kButtonSound = "sound/main/button.mp3";
    // The fonts of the account name: those the pictures of text of the same languages are drawn with.
    static constexpr const char* kLatinFont = "fonts/Andika-Regular.ttf";
    static constexpr const char* kCjkFont = "fonts/wqy-microhei.ttc";

    static VornSettings* create(MainMenuScene* scene, bool serviceAvailable);

    virtual bool initWithMainScene(MainMenuScene* scene, bool serviceAvailable);
    virtual void onClickClose(glanport::Ref* sender);
    virtual void onClickLocaleLeft(glanport::Ref* sender);
    virtual void onClickLocaleRight(glanport::Ref* sender);
    virtual void onClickSignIn(glanport::Ref* sender);
    virtual void onClickSignUp(glanport::Ref* sender);
    virtual void onClickMyInfo(glanport::Ref* sender);
    virtual void onClickPrivacy(glanport::Ref* sender);
    virtual void onClickOpenSource(glanport::Ref* sender);
    virtual void onClickTerms(glanport::Ref* sender);
    virtual void onClickSignOut(glanport::Ref* sender);
    void onMembershipProxy_OnMembershipResult(RequestType type, std::string text, bool ok) override;

    void closePopup() override;
    void keyBackClicked() override;
    void onEnter() override;
    void onExit() override;
    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;

    void initLocale();
    void changeToLeftLocale();
    void changeToRightLocale();
    void changeSelectedLocale();
    void refreshLayout();
    void signIn();
    void signUp();
    void myInfo();
    void privacy();
    void openSource();
    void terms();
    void signOut();

    // The font that draws `text` in the app's language `languageCode`: the CJK font for Korean, Japanese
    // and Chinese, and for a text with CJK characters in any language (an account name need not be written
    // in the device's language); else the Latin one.
    static const char* fontForText(const std::string& text, const std::string& languageCode);

    bool isSignedIn() const { return _signedIn; }
    const std::string& getAccountText() const { return _accountText; }
    const std::string& getSelectedLocale() const { return _selectedLocale; }
    glanport::Node* getLayout() const { return _layout; }

private:
    void findMembers();
    void showLocalePicture();
    // Plays the button sound; true when an account or page button may act.
    static bool acceptPageButton();
    // The main menu refreshes its lesson panels for the new content language.
    void tellMenuTheLocaleChanged();

    MainMenuScene* _mainScene = nullptr;  // the opener, which holds the popup
    bool _serviceAvailable = false;
    glanport::Node* _layout = nullptr;
    glanport::Node* _signInUp = nullptr;
    glanport::Node* _account = nullptr;
    glanport::Node* _privacy = nullptr;
    glanport::Node* _openSource = nullptr;
    glanport::Node* _terms = nullptr;
    glanport::Node* _signOut = nullptr;
    glanport::Node* _locale = nullptr;
    glanport::Node* _localeLeft = nullptr;
    glanport::Node* _localeRight = nullptr;
    glanport::Node* _email = nullptr;
    bool _signedIn = false;
    std::string _accountText;
    std::vector<std::string> _locales;
    std::string _selectedLocale;
    int _localeIndex = 0;
};
