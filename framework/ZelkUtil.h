#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "framework/ZelkSwitchedOff.h"

namespace glanport {
class AnimationManager;
class KeypadEnable;
class Ref;
class Sprite;
class TouchEnable;
}  // namespace glanport

// Node searches, the app-wide double-click guard, random numbers and the current language.
//
// Every search walks depth-first, a node before its children and children in child-list order; a null start
// node yields nothing.
class ZelkUtil {
public:
    static constexpr int kDefaultSearchDepth = 999999;
    // Clicks closer together than this are taken as one; the guard is shared by every button of the app.
    static constexpr uint64_t kDoubleClickIntervalMs = 1000;

    // --- layouts --------------------------------------------------------------------------------------
    // Reads a layout file for `owner` (which receives its member names and resolves its selectors and
    // callback keyframes) at the window's size, or at `readingSize`. Null when the file cannot be read.
    // The first call registers the framework's classes (ZelkNodeLoaders) in the shared loader library.
    static glanport::Node* loadLayout(const std::string& file, glanport::Ref* owner);
    static glanport::Node* loadLayout(const std::string& file, glanport::Ref* owner,
                                      const glanport::Size& readingSize);
    // The animation manager a layout root carries as its unnamed user object, or null.
    static glanport::AnimationManager* getAnimationManager(const glanport::Node* node);
    // Plays the node's timeline of that name from its start without a tween; false when the node carries
    // no such timeline. The engine's run call always stops what runs and starts from the beginning, so
    // there is nothing left for `engineFlag` to choose; it is kept for the callers that pass it.
    static bool runAnimationForSequenceName(glanport::Node* node, const std::string& timelineName,
                                            bool engineFlag);

    // --- searching nodes ------------------------------------------------------------------------------
    // Only the descendants are tested unless includeSelf is set.
    static glanport::Node* findFirstChildByTag(glanport::Node* node, const std::string& tag,
                                               bool includeSelf);
    static glanport::Node* findFirstChildByTag(glanport::Node* node, int tag, bool includeSelf);

    // Depth 0 tests the start node only (when includeSelf), depth 1 also its children, and so on.
    static void findAllChildsByTag(glanport::Node* node, const std::string& tag,
                                   std::vector<glanport::Node*>& found, int depth = kDefaultSearchDepth,
                                   bool includeSelf = true);
    static void findAllChildsByTag(glanport::Node* node, int tag, std::vector<glanport::Node*>& found,
                                   int depth = kDefaultSearchDepth, bool includeSelf = true);

    template <class T>
    static void findAllChildsByClass(glanport::Node* node, std::vector<T*>& found,
                                     int depth = kDefaultSearchDepth, bool includeSelf = true) {
        walk(node, depth, includeSelf, [&found](glanport::Node* candidate) {
            if (T* match = dynamic_cast<T*>(candidate)) {
                found.push_back(match);
            }
        });
    }

    // Objects whose touch (key-pad) handling is switched on, at any depth, hidden ones included.
    static void findAllTouchEnable(glanport::Node* node, bool includeSelf,
                                   std::vector<glanport::TouchEnable*>& found);
    static std::vector<glanport::TouchEnable*> findAllTouchEnable(glanport::Node* node, bool includeSelf);
    static void findAllKeyPadEnable(glanport::Node* node, bool includeSelf,
                                    std::vector<glanport::KeypadEnable*>& found);
    static std::vector<glanport::KeypadEnable*> findAllKeyPadEnable(glanport::Node* node, bool includeSelf);
    // Switches every listed object; a null entry is logged and skipped.
    static void setAllTouchEnable(const std::vector<glanport::TouchEnable*>& list, bool enabled);
    static void setAllKeyPadEnable(const std::vector<glanport::KeypadEnable*>& list, bool enabled);

    // Silencing what lies beneath a popup: switches off every object found (except `keep`) and retains each
    // one that is reference-counted, so it is still there to be switched back on.
    static ZelkSwitchedOffList<glanport::TouchEnable> switchOffAllTouchEnable(glanport::Node* node,
                                                                              bool includeSelf,
                                                                              const void* keep);
    static ZelkSwitchedOffList<glanport::KeypadEnable> switchOffAllKeyPadEnable(glanport::Node* node,
                                                                                bool includeSelf,
                                                                                const void* keep);
    // Switches every listed object back on, releases it and empties the list.
    static void switchOnAndRelease(ZelkSwitchedOffList<glanport::TouchEnable>& list);
    static void switchOnAndRelease(ZelkSwitchedOffList<glanport::KeypadEnable>& list);
    // Releases without switching on, for lists whose objects are no longer on screen.
    static void releaseAll(ZelkSwitchedOffList<glanport::TouchEnable>& list);
    static void releaseAll(ZelkSwitchedOffList<glanport::KeypadEnable>& list);

    // The point is in the node's own space; the edges count as inside.
    static bool isPositionInsideNode(const glanport::Node* node, const glanport::Vec2& point);
    static glanport::Vec2 getCenterOfContentSize(const glanport::Node* node);

    // --- sprites --------------------------------------------------------------------------------------
    // A new sprite of width x height points showing the sprite's picture (its texture rectangle, tinted by
    // its displayed colour and opacity) stretched to fill it, rendered once off-screen. Its children are
    // not part of the picture, and the sprite itself is drawn without being touched, so its position,
    // scale, visibility and parent stay as they were.
    //
    // NOT autoreleased: the caller owns the one reference and must release() it (or hand it to a parent
    // and then release it). Null (logged) for a null sprite, a non-positive size, or when the off-screen
    // target cannot be made (no renderer yet, incomplete framebuffer). Like every picture made in memory,
    // the result is not rebuilt after a GL context loss.
    static glanport::Sprite* newResizedSprite(glanport::Sprite* sprite, int width, int height);

    // --- time -----------------------------------------------------------------------------------------
    // Wall-clock milliseconds since 1970, from the engine's clock.
    static uint64_t getMillisecondNow();
    // True, and the time is recorded, when more than a second has passed since the last true answer.
    static bool isSafeFromDoubleClick();
    // Forgets the last accepted click, as at process start (tests).
    static void resetDoubleClickGuard();

    // --- random numbers -------------------------------------------------------------------------------
    // [0, x) from the WELL generator, seeded from the clock on first use.
    // Seeds the C library's 48-bit generator from the clock's seconds and fills the WELL generator from it,
    // the first time only: the one place where the random numbers are seeded. The launch seeds; without one
    // (tests, tools) the first random helper does.
    static void seedRandomOnce();
    static double random_raw(float x);
    static float random(float x);
    static float random(float a, float b);
    // 0 to n - 1 for positive n.
    static int random_int(int n);
    // The current microsecond modulo n; no generator involved. 0 (logged) for n <= 0.
    static int random_int_from_time(int n);

    // --- language -------------------------------------------------------------------------------------
    static void setCurrentLanguageCode(const std::string& code);
    // The stored code, or else the device's language as one of the app's codes.
    static std::string getCurrentLanguageCode();
    // The app's code for a device language: the supported ones as they are, anything else "en".
    static std::string languageCodeForDeviceLanguage(const std::string& deviceLanguage);
    // The device's preferred "language-REGION" entries from the host, unsupported languages as "en-US".
    static std::vector<std::string> getPreferredLanguageAndRegions();
    static std::vector<std::string> replaceUnsupportedLanguageAndRegions(
        const std::vector<std::string>& entries);
    static bool isTranditionalChinese(const std::string& language, const std::string& region);

private:
    template <class Visit>
    static void walk(glanport::Node* node, int depth, bool includeSelf, const Visit& visit) {
        if (node == nullptr) {
            return;
        }
        if (includeSelf) {
            visit(node);
        }
        if (depth <= 0) {
            return;
        }
        for (glanport::Node* child : node->getChildren()) {
            walk(child, depth - 1, true, visit);
        }
    }
};
