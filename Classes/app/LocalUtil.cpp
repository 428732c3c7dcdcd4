/*
 * Scene changes, the loading indicator and the popup stack all work on the director's running
 * scene, and the last two keep their state in process-wide records. Since a scene can be replaced
 * while such a record still names it, the records are checked against the running scene:
 * isNowLoading does so for the indicator, and hidePopup drops stale stack entries before closing
 * one. showPopup stores the touches it switched off in its stack entry, and hidePopup switches
 * them back on, so the two calls have to pair up.
 */
#include "Classes/app/LocalUtil.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/app/EventPopupChecker.h"
#include "Classes/app/PopupLoading.h"
#include "base/JsonText.h"
#include "base/Log.h"
#include "bridge/HostClientProxy.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/input/TouchEnable.h"
#include "engine/layer/LayerColor.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TransitionScene.h"
#include "framework/ZelkScene.h"
#include "framework/ZelkTransition_CrossFade.h"
#include "framework/ZelkUtil.h"

using glanport::Director;
using glanport::Node;
using glanport::Scene;

namespace {

constexpr const char* kLogTag = "LocalUtil";
constexpr float kDimDuration = 0.1f;
constexpr uint8_t kDimOpacity = 128;
constexpr float kEntranceDuration = 0.3f;

// Both records hold engine objects, so they live to the end of the process like the engine's singletons: no
// object is released from a static destructor.
std::vector<LocalUtil::PopupItem>& g_popupStack = *new std::vector<LocalUtil::PopupItem>();

// The indicator is retained so that a record left behind by a scene change can never point at a freed
// popup; the scene is not, so the old scene still goes away with the change.
struct LoadingRecord {
    // Used for pointer comparison only and never dereferenced, because the scene may already be
    // gone.
    Scene* scene = nullptr;
    glanport::RetainPtr<PopupLoading> popup;
};
LoadingRecord& g_loading = *new LoadingRecord();

// While this is empty, toasts go through HostClientProxy.
LocalUtil::HostMessageSender g_hostMessageSender;

Scene* runningScene() {
    return Director::getInstance()->getRunningScene();
}

void clearLoadingRecord() {
    // Assigning a fresh record also releases the retained popup.
    g_loading = LoadingRecord();
}

// For entries whose host is no longer the running scene: the held touches are released without
// being switched on again, unlike in hidePopup.
void discardPopupItem(LocalUtil::PopupItem& item) {
    ZelkUtil::releaseAll(item.disabled);
    item.layer = nullptr;
}

// lrand48 behind the interface std::shuffle wants.
struct Lrand48Generator {
    using result_type = unsigned long;
    // These limits match lrand48, which returns 0 to 2^31 - 1. std::shuffle scales its draws by
    // them, so a wrong limit would skew the order.
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0x7fffffffUL; }
    result_type operator()() const { return static_cast<result_type>(lrand48()); }
};

}  // namespace

// --- scene changes ----------------------------------------------------------------------------------------

void LocalUtil::replaceScene(Scene* scene) {
    Scene* running = runningScene();
    if (running == nullptr) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "replaceScene needs a running scene");
        return;
    }
    // While a transition runs, it is itself the running scene, so a second request, such as from a
    // double tap, ends here.
    if (dynamic_cast<glanport::TransitionScene*>(running) != nullptr) {
        return;
    }
    showLoading();
    if (dynamic_cast<ZelkScene*>(running) != nullptr) {
        // Nothing here switches the input back on, as this scene is on its way out.
        ZelkUtil::setAllTouchEnable(ZelkUtil::findAllTouchEnable(running, true), false);
        ZelkUtil::setAllKeyPadEnable(ZelkUtil::findAllKeyPadEnable(running, true), false);
    }
    Director::getInstance()->replaceScene(scene);
}

// The transition is a scene wrapping the new one, so it goes through replaceScene and gets the
// same checks, indicator and input lock.
void LocalUtil::replaceSceneByDefaultTransition(float duration, Scene* scene) {
    ZelkTransition_CrossFade* transition = ZelkTransition_CrossFade::create(duration, scene);
    if (transition == nullptr) {
        glanport::log(glanport::LogPriority::Error, kLogTag,
                      "replaceSceneByDefaultTransition: no transition");
        return;
    }
    replaceScene(transition);
}

void LocalUtil::showEventPopupIfEnable() {
    if (auto* menu = dynamic_cast<EventPopupChecker*>(runningScene())) {
        menu->checkEvent();
    }
}

// --- loading indicator ------------------------------------------------------------------------------------

void LocalUtil::showLoading() {
    Scene* running = runningScene();
    // Repeated calls on one scene keep the indicator that is already up, so a single hideLoading
    // is enough.
    if (running == nullptr || isNowLoading()) {
        return;
    }
    PopupLoading* popup = PopupLoading::create();
    if (popup == nullptr) {
        return;
    }
    // Drops a record left by an earlier scene before the new one is filled in.
    clearLoadingRecord();
    g_loading.scene = running;
    g_loading.popup.reset(popup);
    popup->showPopup(running, kPopupZOrder);
}

// closePopup runs before the record is cleared, because the record's reference keeps the popup
// alive during the call.
void LocalUtil::hideLoading() {
    if (!isNowLoading()) {
        return;
    }
    g_loading.popup->closePopup();
    clearLoadingRecord();
}

// Scene and popup are recorded together, so a non-null scene means the popup can be dereferenced
// in the last test. A popup that was closed by other means has lost its parent and no longer
// counts as loading.
bool LocalUtil::isNowLoading() {
    // The parent test catches a new scene that happens to sit where the recorded one was freed.
    return g_loading.scene != nullptr && g_loading.scene == runningScene() &&
           g_loading.popup->getParent() == g_loading.scene;
}

// --- toasts -----------------------------------------------------------------------------------------------

void LocalUtil::showToast(const char* text, float) {
    // A null text is sent as an empty string, so neither route receives a null pointer.
    const char* safeText = text != nullptr ? text : "";
    if (g_hostMessageSender) {
        g_hostMessageSender(kToastMessageKey, safeText);
        return;
    }
    HostClientProxy::sharedInstance()->sendMessageToHost(kToastMessageKey, safeText);
}

void LocalUtil::showToast(Scene*, const char* text, float duration) {
    showToast(text, duration);
}

void LocalUtil::setHostMessageSender(HostMessageSender sender) {
    g_hostMessageSender = std::move(sender);
}

// --- popup stack ------------------------------------------------------------------------------------------

void LocalUtil::showPopup(Node* content, bool center) {
    showPopup(runningScene(), content, center);
}

void LocalUtil::showPopup(Node* host, Node* content, bool center) {
    showPopup(host, content, center, PopupAnimationScale);
}

// Builds host > layer > container > content. The layer dims the screen and the container carries
// the movement, so the content keeps its own scale. With a null host or content nothing is changed
// or recorded.
void LocalUtil::showPopup(Node* host, Node* content, bool center, PopupAnimation kind) {
    if (host == nullptr || content == nullptr) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "showPopup needs a host and content");
        return;
    }
    PopupItem item;
    item.host = host;
    // Done before the new layer is attached to the host, so the search does not reach the popup's
    // own buttons.
    item.disabled = ZelkUtil::switchOffAllTouchEnable(host, false, nullptr);

    // A colour layer, so the black is drawn: the plain layer takes colour and opacity but draws nothing.
    const glanport::Size window = Director::getInstance()->getWinSize();
    // Starts fully transparent; animatePopupEntrance fades it to the dim level.
    glanport::LayerColor* layer =
        glanport::LayerColor::create(glanport::Color4B(0, 0, 0, 0), window.width, window.height);
    // The command scene's touch search stops here, so nothing behind the popup can be hit.
    layer->addTagStr(ZelkScene::kTagTouchable);
    if (center) {
        content->setPosition(ZelkUtil::getCenterOfContentSize(layer));
    }
    // The container takes over the content's position and the content moves to its origin, so
    // scaling happens about that point. Content centred at (512, 384) ends at (0, 0) inside a
    // container at (512, 384); scaling the layer instead would grow it from the screen's corner.
    Node* container = Node::create();
    container->setPosition(content->getPosition());
    content->setPosition(glanport::Vec2::zero());
    container->addChild(content);
    layer->addChild(container);
    host->addChild(layer, kPopupZOrder);
    animatePopupEntrance(host, layer, container, content, kind);

    item.layer.reset(layer);
    g_popupStack.push_back(std::move(item));
}

// The dimming takes 0.1 s and the entrance waits the same time before its own 0.3 s, so the popup
// is in place after 0.4 s. Each case first sets a start state that keeps the content out of sight
// during the wait.
void LocalUtil::animatePopupEntrance(Node* host, Node* layer, Node* container, Node* content,
                                     PopupAnimation kind) {
    layer->runAction(glanport::FadeTo::create(kDimDuration, kDimOpacity));
    glanport::DelayTime* afterDim = glanport::DelayTime::create(kDimDuration);
    switch (kind) {
        case PopupAnimationScale:
            container->setScale(0.0f);
            container->runAction(glanport::Sequence::create(
                afterDim, glanport::EaseBackOut::create(glanport::ScaleTo::create(kEntranceDuration, 1.0f))));
            break;
        case PopupAnimationFade:
            content->setOpacity(0);
            content->runAction(
                glanport::Sequence::create(afterDim, glanport::FadeTo::create(kEntranceDuration, 255)));
            break;
        default: {
            // Slide, and any unknown kind, starts one host height lower. With a height of 768, a
            // container at y 384 starts at -384 and the relative move of +768 brings it back to
            // 384.
            const float drop = host->getContentSize().height;
            container->setPosition(container->getPosition() - glanport::Vec2(0, drop));
            container->runAction(
                glanport::Sequence::create(afterDim, glanport::EaseBackOut::create(glanport::MoveBy::create(
                                                         kEntranceDuration, glanport::Vec2(0, drop)))));
            break;
        }
    }
}

// Entries on top whose host is not the running scene are discarded first, then at most one popup
// is closed. With two leftovers above one current entry, a single call removes all three and
// returns true.
bool LocalUtil::hidePopup() {
    Scene* running = runningScene();
    while (!g_popupStack.empty() && g_popupStack.back().host != running) {
        discardPopupItem(g_popupStack.back());
        g_popupStack.pop_back();
    }
    if (g_popupStack.empty()) {
        return false;
    }
    // Moved out before pop_back, so the layer and the touch list outlive the stack entry.
    PopupItem item = std::move(g_popupStack.back());
    g_popupStack.pop_back();
    // The layer leaves the scene before the touches behind it are switched on again.
    item.layer->removeFromParent();
    ZelkUtil::switchOnAndRelease(item.disabled);
    return true;
}

// Does not check hosts, so entries left by a replaced scene count until hidePopup discards them.
bool LocalUtil::isShowingPopup() {
    return !g_popupStack.empty();
}

// Searches from the oldest entry, so the lowest tagged popup wins. The stack keeps its reference;
// the caller gets a plain pointer.
Node* LocalUtil::getCapturePopup() {
    for (const PopupItem& item : g_popupStack) {
        if (item.layer->hasTagStr(kTagCapturePopup)) {
            return item.layer;
        }
    }
    return nullptr;
}

// --- other helpers ----------------------------------------------------------------------------------------

void LocalUtil::shuffle(int* values, int count) {
    if (values == nullptr || count <= 1) {
        return;
    }
    // Seeding has to precede the first draw: an unseeded lrand48 repeats the same sequence on
    // every run.
    ZelkUtil::seedRandomOnce();
    std::shuffle(values, values + count, Lrand48Generator());
}

// Width over height, so 1024 by 768 gives about 1.33. Without a height it returns 1 instead of
// dividing by zero.
float LocalUtil::getScreenScaleRatio() {
    const glanport::Size size = Director::getInstance()->getWinSize();
    if (size.height <= 0) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "the window has no height yet");
        return 1.0f;
    }
    return size.width / size.height;
}

// A path that cannot be resolved returns false before *out is touched.
bool LocalUtil::parseJson(const std::string& path, Json::Value* out) {
    if (out == nullptr) {
        return false;
    }
    glanport::FileUtils* files = glanport::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty()) {
        glanport::log(glanport::LogPriority::Warn, kLogTag, "no JSON file %s", path.c_str());
        return false;
    }
    const std::string text = files->getStringFromFile(fullPath);
    std::string errors;
    // Comments are accepted and dropped: the files are hand-edited.
    if (JsonText::read(text, *out, &errors)) {
        return true;
    }
    glanport::log(glanport::LogPriority::Warn, kLogTag, "bad JSON in %s: %s", path.c_str(), errors.c_str());
    return false;
}
