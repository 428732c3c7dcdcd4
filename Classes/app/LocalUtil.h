#pragma once

#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/RetainPtr.h"
#include "framework/ZelkSwitchedOff.h"

namespace glanport {
class Node;
class Scene;
class TouchEnable;
}  // namespace glanport

class PopupLoading;

// What scenes use to move from scene to scene, to show the loading indicator and short toasts, and to keep a
// stack of lightweight dimming popups that Back closes first.
class LocalUtil {
public:
    // The z-order of every popup, above anything a scene's layout uses.
    static constexpr int kPopupZOrder = 500;
    static constexpr const char* kTagCapturePopup = "capturepopup";
    static constexpr const char* kToastMessageKey = "toast";

    struct PopupItem {
        glanport::Node* host = nullptr;
        // Held: the entry outlives its scene until the next hidePopup discards it.
        glanport::RetainPtr<glanport::Node> layer;
        ZelkSwitchedOffList<glanport::TouchEnable> disabled;
    };

    enum PopupAnimation { PopupAnimationScale = 0, PopupAnimationFade = 1, PopupAnimationSlide = 2 };

    using HostMessageSender = std::function<void(const char* key, const char* value)>;

    // Ignored while a transition runs. Otherwise shows the loading indicator on the running scene, switches
    // off the input of a command scene so nothing reacts during the change, and replaces it with `scene`.
    static void replaceScene(glanport::Scene* scene);
    // replaceScene() with the scene fading in over the old one (the app passes 0.3 s).
    static void replaceSceneByDefaultTransition(float duration, glanport::Scene* scene);
    // Asks the running scene to check for a pending event popup when it is the main menu.
    static void showEventPopupIfEnable();

    static void showLoading();
    // Only on the scene that showed the indicator; after a scene change the record is left alone.
    static void hideLoading();
    static bool isNowLoading();

    // The host shows the toast; the scene and the duration are its business.
    static void showToast(const char* text, float duration);
    static void showToast(glanport::Scene* scene, const char* text, float duration);
    // Replaces how messages reach the host (tests); empty restores the host proxy.
    static void setHostMessageSender(HostMessageSender sender);

    static void showPopup(glanport::Node* content, bool center);
    static void showPopup(glanport::Node* host, glanport::Node* content, bool center);
    static void showPopup(glanport::Node* host, glanport::Node* content, bool center, PopupAnimation kind);
    // False when no popup of the running scene is open, so the scene's own Back handling goes on.
    static bool hidePopup();
    static bool isShowingPopup();
    static glanport::Node* getCapturePopup();

    static void shuffle(int* values, int count);
    static float getScreenScaleRatio();
    // Comments in the file are accepted; false for a file that cannot be read or parsed.
    static bool parseJson(const std::string& path, Json::Value* out);

private:
    static void animatePopupEntrance(glanport::Node* host, glanport::Node* layer, glanport::Node* container,
                                     glanport::Node* content, PopupAnimation kind);
};
