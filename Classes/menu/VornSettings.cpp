/*
 * Runs the settings popup with its content language choice and its account buttons. Entering loads
 * one of two layouts, finds its nodes, sets up the language and then asks the membership proxy for
 * the account state. The answer comes back through the handler method, which sets _signedIn and
 * has refreshLayout show the matching nodes. A language change is stored, the data is refreshed
 * and the main menu is told. Account pages are left to the proxy.
 */
#include "Classes/menu/VornSettings.h"

#include <algorithm>
#include <cstdio>

#include "Classes/app/UserDataManager.h"
#include "Classes/menu/MainMenuScene.h"
#include "Classes/menu/PopupEntrance.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/KivGameProperty.h"
#include "bridge/MembershipProxy.h"
#include "data/DataManager.h"
#include "engine/label/Label.h"
#include "engine/menu/MenuItem.h"
#include "engine/sprite/Sprite.h"
#include "engine/text/Utf8.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kTag = "VornSettings";
constexpr glanport::Color4B kBackdropColor(0, 0, 0, 128);
// The content languages offered.
const char* const kContentLocales[] = {"en"};

using Handler = void (VornSettings::*)(glanport::Ref*);
// Pairs a callback name used in the layout with the member that serves it.
struct Selector {
    const char* name;
    Handler handler;
};
// A new layout button needs a row here, spelt exactly as in the layout; a name without a row
// resolves to null.
const Selector kSelectors[] = {
    {"onClickClose", &VornSettings::onClickClose},
    {"onClickLocaleLeft", &VornSettings::onClickLocaleLeft},
    {"onClickLocaleRight", &VornSettings::onClickLocaleRight},
    {"onClickSignIn", &VornSettings::onClickSignIn},
    {"onClickSignUp", &VornSettings::onClickSignUp},
    {"onClickMyInfo", &VornSettings::onClickMyInfo},
    {"onClickPrivacy", &VornSettings::onClickPrivacy},
    {"onClickOpenSource", &VornSettings::onClickOpenSource},
    {"onClickTerms", &VornSettings::onClickTerms},
    {"onClickSignOut", &VornSettings::onClickSignOut},
};

// With one of these as the current language, fontForText picks the CJK font whatever the text
// holds.
const char* const kCjkLanguages[] = {"ko", "ja", "zh"};

// Hangul, the CJK radicals, punctuation, kana and ideographs, their compatibility forms and the full-width
// forms: what the Latin font has no glyphs for and the CJK font has.
bool isCjk(char32_t c) {
    // Both ends of each range count. U+AC00, the first Hangul syllable, is a hit, while U+0041 (A)
    // and U+00E9 (e with acute) are not. The last range covers planes 2 and 3, where the rarer
    // ideographs lie.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Accepts null, because a layout need not contain every node that findMembers looks for.
void setShown(glanport::Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

void setButtonEnabled(glanport::Node* node, bool enabled) {
    // The cast gives null for a missing node and for one that is no menu item; both are skipped.
    if (auto* item = dynamic_cast<glanport::MenuItem*>(node)) {
        item->setEnabled(enabled);
    }
}

}  // namespace

VornSettings* VornSettings::create(MainMenuScene* scene, bool serviceAvailable) {
    auto* popup = new VornSettings();
    if (!popup->initWithMainScene(scene, serviceAvailable)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool VornSettings::initWithMainScene(MainMenuScene* scene, bool serviceAvailable) {
    // The scene may be null; tellMenuTheLocaleChanged checks it before use.
    _mainScene = scene;
    _serviceAvailable = serviceAvailable;
    return ZelkPopupScene::init();
}

void VornSettings::onEnter() {
    ZelkPopupScene::onEnter();
    // The flag picks the layout here and later makes refreshLayout return at once when there are
    // no accounts.
    const char* file = _serviceAvailable ? kLayoutWithAccounts : kLayoutWithoutAccounts;
    _layout = ZelkUtil::loadLayout(file, this);
    if (_layout == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", file);
    }
    PopupEntrance::present(this, _layout, kBackdropColor, kBackdropColor.a);
    // The nodes must be found before initLocale, which sets the language picture and the arrows,
    // and before an account answer can call refreshLayout.
    findMembers();
    initLocale();
    // Registering comes before asking, so that even an answer given within the call is heard.
    MembershipProxy::sharedInstance()->addHandler(this);
    MembershipProxy::sharedInstance()->checkAuthorized();
}

void VornSettings::onExit() {
    ZelkPopupScene::onExit();
    // Undoes the registration from onEnter; otherwise the proxy would keep a handler that may no
    // longer exist.
    MembershipProxy::sharedInstance()->removeHandler(this);
}

void VornSettings::findMembers() {
    // A null layout or an unknown tag is dealt with where the nodes are used: the helpers and
    // casts there let null pass.
    auto find = [this](const char* tag) { return ZelkUtil::findFirstChildByTag(_layout, tag, true); };
    _signInUp = find("signinup");
    _account = find("account");
    _privacy = find("privacy");
    _openSource = find("opensource");
    _terms = find("terms");
    _signOut = find("signout");
    _locale = find("locale");
    _localeLeft = find("locale_left");
    _localeRight = find("locale_right");
    _email = find("email");
}

glanport::SEL_MenuHandler VornSettings::onResolveMenuItemSelector(glanport::Ref* target,
                                                                  const std::string& selectorName) {
    if (target != this) {
        return nullptr;
    }
    for (const Selector& selector : kSelectors) {
        if (selectorName == selector.name) {
            return static_cast<glanport::SEL_MenuHandler>(selector.handler);
        }
    }
    return nullptr;
}

// --- language ----------------------------------------------------------------------------------------------

void VornSettings::initLocale() {
    _selectedLocale = UserDataManager::it()->getSelectedLocale();
    _locales.assign(std::begin(kContentLocales), std::end(kContentLocales));
    // Index 0 is the fallback: a stored language that is not offered leaves it in place, and the
    // popup then shows "en". The stored setting itself is not changed here.
    _localeIndex = 0;
    for (size_t i = 0; i < _locales.size(); ++i) {
        if (_locales[i] == _selectedLocale) {
            _localeIndex = static_cast<int>(i);
        }
    }
    _selectedLocale = _locales[_localeIndex];
    showLocalePicture();
    // With a single language the arrows would lead back to the same entry, so they are disabled.
    const bool choice = _locales.size() >= 2;
    setButtonEnabled(_localeLeft, choice);
    setButtonEnabled(_localeRight, choice);
}

void VornSettings::showLocalePicture() {
    auto* sprite = dynamic_cast<glanport::Sprite*>(_locale);
    if (sprite == nullptr) {
        return;
    }
    char picture[64];
    // The buffer takes 63 characters and the terminator; a longer path would be cut.
    std::snprintf(picture, sizeof picture, kLocalePictureFormat, _selectedLocale.c_str());
    sprite->setTextureWithFile(picture);
}

void VornSettings::changeToLeftLocale() {
    const int count = static_cast<int>(_locales.size());
    // Steps round the end: among three languages, index 0 goes to 2 and index 2 goes to 1.
    _localeIndex = _localeIndex == 0 ? count - 1 : _localeIndex - 1;
    changeSelectedLocale();
}

void VornSettings::changeToRightLocale() {
    const int count = static_cast<int>(_locales.size());
    // The mirror of the left step: among three languages, index 2 goes back to 0. With one
    // language the index stays 0.
    _localeIndex = _localeIndex + 1 >= count ? 0 : _localeIndex + 1;
    changeSelectedLocale();
}

void VornSettings::changeSelectedLocale() {
    _selectedLocale = _locales[_localeIndex];
    showLocalePicture();
    DataManager* data = DataManager::shareInstance();
    // The order matters. The queue is stopped while the old language is still set, the new one is
    // stored before refreshDatas runs, and the menu comes last because its step may start
    // downloads for the new language.
    data->stopDownloadQueue(false);
    UserDataManager::it()->setSelectedLocale(_selectedLocale);
    data->refreshDatas();
    tellMenuTheLocaleChanged();
}

void VornSettings::tellMenuTheLocaleChanged() {
    // The main menu's foreground step refreshes its lesson panels and may start downloads.
    if (_mainScene != nullptr) {
        _mainScene->onComeToForeground(nullptr);
    }
}

// --- account -----------------------------------------------------------------------------------------------

void VornSettings::onMembershipProxy_OnMembershipResult(RequestType type, std::string text, bool ok) {
    // Other request types and failed answers change nothing, so a failed check leaves the last
    // known state on show.
    if (type != RequestType::CheckAuthorized || !ok) {
        return;
    }
    KivGameProperty* properties = KivGameProperty::sharedInstance();
    // Starts from signed out; a text that is not empty turns it round and is kept as the account
    // text. An empty text leaves the old _accountText behind, but refreshLayout does not show it
    // while _signedIn is false.
    properties->setBool(kAuthorizedProperty, false);
    _signedIn = false;
    if (!text.empty()) {
        properties->setBool(kAuthorizedProperty, true);
        _signedIn = true;
        _accountText = text;
    }
    refreshLayout();
}

void VornSettings::refreshLayout() {
    if (!_serviceAvailable) {
        return;
    }
    // The sign-in node and the terms belong to the signed-out state, the account and sign-out
    // nodes to the signed-in one, so the pairs switch together.
    setShown(_signInUp, !_signedIn);
    setShown(_account, _signedIn);
    setShown(_signOut, _signedIn);
    setShown(_terms, !_signedIn);
    if (auto* label = dynamic_cast<glanport::Label*>(_email)) {
        const std::string text = _signedIn ? _accountText : "";
        // The font is chosen for the very text set next, since an account text may hold characters
        // the Latin font lacks.
        label->setFontName(fontForText(text, ZelkUtil::getCurrentLanguageCode()));
        label->setString(text);
    }
    DataManager::shareInstance()->refreshDatas();
}

const char* VornSettings::fontForText(const std::string& text, const std::string& languageCode) {
    // The language decides first: "ko" or "KO" gives the CJK font even for Latin or empty text.
    // For "en" a single CJK character in the text is enough, and an empty text gets the Latin
    // font.
    for (const char* cjk : kCjkLanguages) {
        if (strutil::equalsIgnoreCase(languageCode, cjk)) {
            return kCjkFont;
        }
    }
    bool hadInvalidBytes = false;
    const std::u32string codepoints = glanport::decodeUtf8(text, hadInvalidBytes);
    return std::any_of(codepoints.begin(), codepoints.end(), isCjk) ? kCjkFont : kLatinFont;
}

void VornSettings::signIn() {
    MembershipProxy::sharedInstance()->signIn();
}

void VornSettings::signUp() {
    MembershipProxy::sharedInstance()->signUp();
}

void VornSettings::myInfo() {
    MembershipProxy::sharedInstance()->myInfo();
}

void VornSettings::privacy() {
    // The device's language decides here, not the content language chosen in this popup.
    if (strutil::equalsIgnoreCase(UserDataManager::it()->getDeviceLocale(), "ko")) {
        MembershipProxy::sharedInstance()->privacyKo();
    } else {
        MembershipProxy::sharedInstance()->privacyEn();
    }
}

void VornSettings::openSource() {
    MembershipProxy::sharedInstance()->openSourceLicense();
}

void VornSettings::terms() {
    MembershipProxy::sharedInstance()->termsAndConditions();
}

void VornSettings::signOut() {
    // The layout changes with the next account answer, not before.
    MembershipProxy::sharedInstance()->signOut();
    // The stored flag falls at once, while _signedIn stays true until the next successful check;
    // until then the popup still shows the account.
    KivGameProperty::sharedInstance()->setBool(kAuthorizedProperty, false);
}

// --- buttons -----------------------------------------------------------------------------------------------

bool VornSettings::acceptPageButton() {
    // The sound comes before the guard, so a tap refused as a double click is still heard.
    ZelkSoundManager::playEffect(kButtonSound);
    return ZelkUtil::isSafeFromDoubleClick();
}

void VornSettings::onClickClose(glanport::Ref*) {
    ZelkSoundManager::playEffect(kButtonSound);
    closePopup();
}

// The arrows do not ask the double-click guard, so languages can be stepped through quickly; each
// tap runs the whole change.
void VornSettings::onClickLocaleLeft(glanport::Ref*) {
    ZelkSoundManager::playEffect(kButtonSound);
    changeToLeftLocale();
}

void VornSettings::onClickLocaleRight(glanport::Ref*) {
    ZelkSoundManager::playEffect(kButtonSound);
    changeToRightLocale();
}

void VornSettings::onClickSignIn(glanport::Ref*) {
    if (acceptPageButton()) {
        signIn();
    }
}

void VornSettings::onClickSignUp(glanport::Ref*) {
    if (acceptPageButton()) {
        signUp();
    }
}

void VornSettings::onClickMyInfo(glanport::Ref*) {
    if (acceptPageButton()) {
        myInfo();
    }
}

void VornSettings::onClickPrivacy(glanport::Ref*) {
    if (acceptPageButton()) {
        privacy();
    }
}

void VornSettings::onClickOpenSource(glanport::Ref*) {
    if (acceptPageButton()) {
        openSource();
    }
}

void VornSettings::onClickTerms(glanport::Ref*) {
    if (acceptPageButton()) {
        terms();
    }
}

void VornSettings::onClickSignOut(glanport::Ref*) {
    if (acceptPageButton()) {
        signOut();
    }
}

void VornSettings::closePopup() {
    ZelkPopupScene::closePopup();
}

// Takes the same way as the close button, sound included; the null sender is not looked at.
void VornSettings::keyBackClicked() {
    onClickClose(nullptr);
}
