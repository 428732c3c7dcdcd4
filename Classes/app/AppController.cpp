/*
 * Launch runs in a fixed order: the language code, GL view, design size and density flag come
 * first, because the resource directories, string table and first scene are set up from them.
 * Store and edition checks are worked out on demand from the string map that setKey2Str and
 * setEnvJson fill, so they follow later writes. startPatch registers this object with the patcher,
 * whose callbacks hand data to DataManager and then tell the running scene. Two flags decide when
 * showPatcherEvent may act, and one timestamp links going to the background with the patch check
 * on return.
 */
#include "Classes/app/AppController.h"

#include <json/value.h>
#include <json/writer.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "Classes/app/LocalUtil.h"
#include "Classes/app/PatchCompleteListener.h"
#include "Classes/app/UserDataManager.h"
#include "Classes/app/ZelkLocalizedString.h"
#include "Classes/app/ZelkLocalizedStringDictMaker.h"
#include "Classes/app/ZelkLocalizedStringSAXReader.h"
#include "base/JsonText.h"
#include "base/Log.h"
#include "bridge/GlanportHelper.h"
#include "bridge/KivGamePatcher.h"
#include "bridge/KivGameProperty.h"
#include "bridge/KivGameUtils.h"
#include "bridge/MembershipProxy.h"
#include "data/DataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/NotificationCenter.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "framework/ZelkUtil.h"

using glanport::Director;
using glanport::LogPriority;

namespace {

constexpr const char* kTag = "AppController";

constexpr const char* kPublishStoreKey = "publishstore";
constexpr const char* kFlindleKey = "isforflindle";
constexpr const char* kContentServiceIdKey = "cmsid";
constexpr const char* kStoreIdKey = "marketid";
constexpr const char* kGoogleStore = "googlemarket";
constexpr const char* kAppStore = "appstore";
constexpr const char* kAmazonStore = "amazon";
constexpr const char* kBrennikStore = "brennik";
constexpr const char* kTrue = "true";

// Wider than 16:9 gets bars at the sides, so no layout has to be made for every phone shape.
constexpr float kWidestAspectRatio = 1.78f;
// Slightly below the 1.78 limit, so an exact 16:9 window such as 1920 by 1080 (1.7778) gets no
// bars.
constexpr float kDesignAspectRatio = 1.7777778f;
constexpr const char* kShowLetterBoxProperty = "isShowLetterBox";
constexpr const char* kWidthOriginProperty = "widthOrigin";
constexpr const char* kWidthLetterBoxProperty = "widthLetterBox";

constexpr const char* kResourceDirectoryPrefix = "res-";
constexpr const char* kDoubleDensitySuffix = "-ipadhd";
constexpr const char* kSharedDoubleDensityDirectory = "res-ipadhd";
constexpr const char* kStringTableFile = "strings/strings.xml";

constexpr double kRepatchAfterSeconds = 86400;
constexpr const char* kBackgroundNotification = "come_to_background";
constexpr const char* kForegroundNotification = "come_to_foreground";
constexpr const char* kEmptyFileList = "[]";

// Not an owning pointer: the constructor stores the newest object here and the destructor clears
// it.
AppController* g_application = nullptr;

// Nested values keep their JSON form, so a reader of the environment can still parse them.
std::string environmentValueText(const Json::Value& value) {
    // JsonCpp's asString throws for objects and arrays, so they are written out instead. Simple
    // values convert directly: 5 becomes "5", true becomes "true" and null becomes an empty
    // string.
    if (value.isObject() || value.isArray()) {
        Json::StreamWriterBuilder writer;
        // Empty indentation keeps the nested value on one line.
        writer["indentation"] = "";
        return Json::writeString(writer, value);
    }
    return value.asString();
}

}  // namespace

bool AppController::g_IsHighResolution = false;

// Has to be called before applicationDidFinishLaunching, which uses the factory once to make the
// first scene.
void AppController::setFirstSceneFactory(FirstSceneFactory factory) {
    _firstSceneFactory = std::move(factory);
}

AppController* AppController::sharedApplication() {
    return g_application;
}

AppController::AppController() {
    g_application = this;
    connectDataLayer();
}

AppController::~AppController() {
    // If a newer object has taken the global pointer, destroying this one must not clear it.
    if (g_application == this) {
        g_application = nullptr;
    }
}

// The callbacks capture nothing and look up their singletons at call time, so they do not depend
// on this object's lifetime and pick up a later change of locale or strings.
void AppController::connectDataLayer() {
    DataManager* data = DataManager::shareInstance();
    data->setSelectedLocaleSource([] { return UserDataManager::it()->getSelectedLocale(); });
    data->setTextSource([](const char* key) {
        const char* text = ZelkLocalizedString::sharedInstance()->getString(key);
        // A key without a string comes back as its own name, so the data layer gets text rather
        // than null.
        return std::string(text ? text : key);
    });
    data->setToastSink([](const char* text, float seconds) { LocalUtil::showToast(text, seconds); });
}

// ---- Environment ----

void AppController::setKey2Str(const std::string& key, const std::string& value) {
    _key2str[key] = value;
}

// Looks up without inserting, so asking for an unknown key does not add it. The fallback is
// returned as given and may be null, as startPatch uses it for the content service id.
const char* AppController::getKey2Str(const std::string& key, const char* fallback) {
    auto found = _key2str.find(key);
    return found == _key2str.end() ? fallback : found->second.c_str();
}

// Merges into the environment: names in the JSON overwrite existing values and other keys stay.
// Text that does not parse, or whose top level is not an object, changes nothing.
void AppController::setEnvJson(const std::string& json) {
    Json::Value root;
    if (!JsonText::parse(json, root, kTag)) {
        return;
    }
    if (!root.isObject()) {
        glanport::log(LogPriority::Error, kTag, "Environment is not a JSON object; ignored");
        return;
    }
    for (const std::string& name : root.getMemberNames()) {
        setKey2Str(name, environmentValueText(root[name]));
    }
}

// ---- Editions ----

std::string AppController::getPublishStore() {
    // The fallback must not be null here, because the result is turned into a std::string.
    return getKey2Str(kPublishStoreKey, "");
}

bool AppController::isForGoogle() {
    return getPublishStore() == kGoogleStore;
}

bool AppController::isForAppstore() {
    return getPublishStore() == kAppStore;
}

bool AppController::isForAmazon() {
    return getPublishStore() == kAmazonStore;
}

bool AppController::isForBrennik() {
    return getPublishStore() == kBrennikStore;
}

// Only the exact text "true" counts. A JSON true passed to setEnvJson is stored in that form,
// while 1 is stored as "1" and gives false.
bool AppController::isForFlindle() {
    return std::string(getKey2Str(kFlindleKey, "")) == kTrue;
}

// The isForFlindle flag overrides the store: with "googlemarket" and the flag set, the result is
// false. The "brennik" store does not qualify either.
bool AppController::isForMembership() {
    return !isForFlindle() && (isForAppstore() || isForGoogle() || isForAmazon());
}

// ---- Launch ----

bool AppController::applicationDidFinishLaunching() {
    ZelkUtil::setCurrentLanguageCode(UserDataManager::it()->getDeviceLocale());
    ZelkUtil::seedRandomOnce();

    Director* director = Director::getInstance();
    // fitDesignResolution and the frame width test below both use the view without a null check,
    // so one has to exist by now.
    if (!director->getOpenGLView()) {
        glanport::log(LogPriority::Error, kTag, "Launched before the GL view exists; using an empty one");
        director->setOpenGLView(glanport::GLView::create());
    }
    fitDesignResolution();
    director->setAnimationInterval(1.0 / 60.0);

    const float frameWidth = director->getOpenGLView()->getFrameSize().width;
    // Set before useResourceDirectories, which reads this flag to choose its list.
    g_IsHighResolution = GlanportHelper::isPadSize() && frameWidth >= kHighResolutionMinWidth;

    const std::string lang = ZelkUtil::getCurrentLanguageCode();
    useResourceDirectories(lang);
    loadStringTable(lang);
    runFirstScene();
    return true;
}

void AppController::fitDesignResolution() {
    glanport::GLView* view = Director::getInstance()->getOpenGLView();
    const glanport::Size window = Director::getInstance()->getWinSize();
    // A window without height gets ratio 0 and takes the plain branch, avoiding a division by
    // zero.
    const float ratio = window.height > 0 ? window.width / window.height : 0.0f;
    if (ratio > kWidestAspectRatio) {
        // For a window of 2400 by 1080 the ratio is 2.22, so the design width becomes 1080 *
        // 1.7777778 = 1920 and the bar on either side is (2400 - 1920) * 0.5 = 240.
        const float designWidth = window.height * kDesignAspectRatio;
        view->setDesignResolutionSize(designWidth, window.height, glanport::ResolutionPolicy::ShowAll);
        // The camera layer reads these back to place its preview inside the bars.
        KivGameProperty* properties = KivGameProperty::sharedInstance();
        properties->setBool(kShowLetterBoxProperty, true);
        properties->setInt(kWidthOriginProperty, static_cast<int>(window.width));
        properties->setInt(kWidthLetterBoxProperty, static_cast<int>((window.width - designWidth) * 0.5f));
    } else {
        view->setDesignResolutionSize(window.width, window.height, glanport::ResolutionPolicy::ExactFit);
    }
}

// For "en" at high resolution the list is res-en-ipadhd at scale 2, res-en at 1 and res-ipadhd at
// 2; otherwise it is res-en alone. The language directory keeps scale 1 in both cases.
void AppController::useResourceDirectories(const std::string& lang) {
    const std::string languageDirectory = kResourceDirectoryPrefix + lang;
    std::vector<glanport::ResolutionDirectory> directories;
    if (g_IsHighResolution) {
        directories = {{languageDirectory + kDoubleDensitySuffix, 2.0f},
                       {languageDirectory, 1.0f},
                       {kSharedDoubleDensityDirectory, 2.0f}};
    } else {
        directories = {{languageDirectory, 1.0f}};
    }
    glanport::FileUtils::getInstance()->setResolutionDirectories(directories);
}

void AppController::loadStringTable(const std::string& lang) {
    // The parser and the language source are registered before loadXml so that both are in place
    // when the table is read.
    ZelkLocalizedStringDictMaker::setFileParser(&ZelkLocalizedStringSAXReader::parseFile);
    ZelkLocalizedString::setLanguageSource([] { return ZelkUtil::getCurrentLanguageCode(); });
    ZelkLocalizedString::sharedInstance()->loadXml(kStringTableFile, lang.c_str());
}

void AppController::runFirstScene() {
    // Calling an empty std::function throws, so the factory is tested before it is used.
    glanport::Scene* scene = _firstSceneFactory ? _firstSceneFactory() : nullptr;
    if (!scene) {
        scene = glanport::Scene::create();
    }
    Director::getInstance()->runWithScene(scene);
}

// ---- Background and foreground ----

void AppController::applicationDidEnterBackground() {
    // Animation and music stop before the notification goes out, so observers run with the app
    // already paused.
    Director::getInstance()->stopAnimation();
    glanport::AudioEngine::getInstance()->pauseBackgroundMusic();
    _lastTransitionTime = KivGameUtils::sharedInstance()->timeFrom1970();
    glanport::NotificationCenter::getInstance()->postNotification(kBackgroundNotification, nullptr);
}

void AppController::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    glanport::AudioEngine::getInstance()->resumeBackgroundMusic();
    const double now = KivGameUtils::sharedInstance()->timeFrom1970();
    // A day away is long enough for the content service to have new lessons or events.
    if (now - _lastTransitionTime > kRepatchAfterSeconds) {
        // Exactly 86400 seconds is not enough. The stored time starts at 0, so if no transition
        // has been recorded yet the difference is the whole clock value and a patch starts.
        startPatch();
    }
    if (isForMembership()) {
        MembershipProxy::sharedInstance()->checkAuthorized();
    }
    // Updated only after the comparison above, which needs the time of the previous transition.
    _lastTransitionTime = now;
    glanport::NotificationCenter::getInstance()->postNotification(kForegroundNotification, nullptr);
}

// ---- Patcher ----

void AppController::startPatch() {
    // Lets showPatcherEvent show events once more for this run. _patchComplete is not reset, so
    // after a first completed patch it stays true during later ones.
    _eventShown = false;
    KivGamePatcher* patcher = KivGamePatcher::sharedInstance();
    // The handler is set before initPatcher so that callbacks from the patcher have somewhere to
    // go.
    patcher->setHandlerImpl(this);
    patcher->initPatcher(getKey2Str(kContentServiceIdKey, nullptr), getKey2Str(kStoreIdKey, ""));
}

// Returns true at most once per startPatch, and only after a patch has completed. A call that
// comes too early changes nothing, so the caller can try again later.
bool AppController::showPatcherEvent() {
    if (_eventShown || !_patchComplete) {
        return false;
    }
    KivGamePatcher::sharedInstance()->showEvents();
    _eventShown = true;
    return true;
}

// A null list yields an empty JSON array instead of reaching the data layer.
const char* AppController::onKivPatcherCheckToBeUpdatedFile(const char* list) {
    if (!list) {
        return kEmptyFileList;
    }
    return DataManager::shareInstance()->parseDataToBeUpdatedFile(list);
}

// The flag is set and the new data parsed before the scene is told, so a listener that calls
// isPatchComplete or reads DataManager sees the finished state. A running scene that is not a
// listener, or no scene, is skipped by the cast.
void AppController::onKivPatcherPatchComplete() {
    _patchComplete = true;
    DataManager::shareInstance()->parseData(KivGamePatcher::sharedInstance()->getListConfig());
    auto* menu = dynamic_cast<PatchCompleteListener*>(Director::getInstance()->getRunningScene());
    if (menu) {
        menu->onKivPatcherPatchComplete();
    }
}

void AppController::onKivPatcherEventPopupClosed(bool) {}

void AppController::onKivPatcherDownloadStatus(float) {}

void AppController::onKivPatcherFirstTimeAppInstall() {}
