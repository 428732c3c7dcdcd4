/*
 * Gathers static helpers around the scene graph, plus a click guard, random numbers and language
 * codes. The searches recurse through getChildren(), either stopping at the first match or
 * appending to a vector. The switch-off helpers build on them: they turn the found objects off and
 * hand back a list that the caller later passes to switchOnAndRelease or releaseAll. Process-wide
 * variables hold the chosen language, the last accepted click and whether the generators are
 * seeded.
 */
#include "framework/ZelkUtil.h"

#include <cstdlib>

#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/GlanportHelper.h"
#include "engine/base/Ref.h"
#include "engine/input/KeypadEnable.h"
#include "engine/input/TouchEnable.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/platform/Clock.h"
#include "engine/renderer/Renderer.h"
#include "engine/rendertexture/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "framework/RandomWELLRNG1024.h"
#include "framework/ZelkNodeLoaders.h"

using glanport::KeypadEnable;
using glanport::Node;
using glanport::TouchEnable;

namespace {

constexpr const char* kLogTag = "ZelkUtil";
// Searched as plain text: a language matches when it occurs anywhere in this list.
constexpr const char* kSupportedLanguages = "en,zh,fr,it,de,es,ru,ko,ja,hu,pt,ar,nl";
constexpr const char* kFallbackLanguageAndRegion = "en-US";
constexpr const char* kFallbackLanguage = "en";

std::string g_currentLanguageCode;
// Zero also marks that no click was accepted yet, so the first one passes.
uint64_t g_lastAcceptedClickMs = 0;
bool g_randomSeeded = false;

// Returns at the first match, so nodes after it are not visited. The recursion passes true because
// includeSelf concerns the start node alone.
template <class Test>
Node* findFirst(Node* node, bool includeSelf, const Test& matches) {
    if (node == nullptr) {
        return nullptr;
    }
    if (includeSelf && matches(node)) {
        return node;
    }
    for (Node* child : node->getChildren()) {
        if (Node* found = findFirst(child, true, matches)) {
            return found;
        }
    }
    return nullptr;
}

// The member pointer lets one walk serve both switches. A node that is switched off or lacks the
// interface is not added, yet its children are still visited.
template <class Enable>
void collectEnabled(Node* node, bool includeSelf, std::vector<Enable*>& found, bool (Enable::*isOn)() const) {
    if (node == nullptr) {
        return;
    }
    if (includeSelf) {
        auto* candidate = dynamic_cast<Enable*>(node);
        if (candidate != nullptr && (candidate->*isOn)()) {
            found.push_back(candidate);
        }
    }
    for (Node* child : node->getChildren()) {
        collectEnabled(child, true, found, isOn);
    }
}

// The switch interfaces are not reference-counted themselves; the objects behind them usually are.
template <class Enable>
ZelkSwitchedOffList<Enable> switchOff(std::vector<Enable*> found, const void* keep,
                                      void (Enable::*setOn)(bool)) {
    ZelkSwitchedOffList<Enable> switched;
    for (Enable* object : found) {
        // The cast yields the address of the whole object, whichever interface the pointer goes
        // through, so keep must be that address too. A null keep excludes nothing.
        if (dynamic_cast<const void*>(object) == keep) {
            continue;
        }
        // The reference is taken before the setter runs, so the entry already holds the object
        // whatever the setter does. An object that is not a Ref gets an empty pointer here, and
        // its owner must keep it alive until the list is used up.
        switched.push_back(
            {object, glanport::RetainPtr<glanport::Ref>(dynamic_cast<glanport::Ref*>(object))});
        (object->*setOn)(false);
    }
    return switched;
}

template <class Enable>
void switchOnAndReleaseList(ZelkSwitchedOffList<Enable>& list, void (Enable::*setOn)(bool)) {
    // The caller's list is already empty while the setters run, so a setter that reaches it finds
    // nothing to switch twice. The references go when the local list leaves scope, after the last
    // setter.
    ZelkSwitchedOffList<Enable> taken;
    taken.swap(list);
    for (const ZelkSwitchedOff<Enable>& entry : taken) {
        (entry.object->*setOn)(true);
    }
}

template <class Enable>
void releaseList(ZelkSwitchedOffList<Enable>& list) {
    // Swapping empties the caller's list before the references are dropped at the end of the
    // scope.
    ZelkSwitchedOffList<Enable> taken;
    taken.swap(list);
}

// Draws only the sprite's own quad, through a transform of our own rather than the sprite's, so that
// nothing about the sprite has to be changed and put back.
void drawStretched(glanport::Sprite* sprite, glanport::RenderTexture* target, int width, int height) {
    const glanport::Size& picture = sprite->getTextureRect().size;
    // Both sides are divisors below, so an empty rectangle must leave first.
    if (picture.width <= 0 || picture.height <= 0) {
        glanport::log(glanport::LogPriority::Warn, kLogTag,
                      "newResizedSprite: the sprite shows no picture; the result is transparent");
        return;
    }
    // Each axis has its own factor, so proportions can change: a 50x20 picture stretched to
    // 100x100 is scaled by 2 and 5.
    const glanport::AffineTransform stretch = glanport::AffineTransform::identity().scaled(
        static_cast<float>(width) / picture.width, static_cast<float>(height) / picture.height);
    target->begin();
    sprite->draw(*glanport::Director::getInstance()->getRenderer(), stretch);
    target->end();
}

// Done here rather than at app start, so that every layout read through the framework knows its
// classes, also in tests and tools that never launch the app.
void registerFrameworkLoadersOnce() {
    // A local static is initialised on the first call only, so later calls skip the lambda.
    static const bool registered = [] {
        ZelkNodeLoaders::registerAll(*glanport::NodeLoaderLibrary::getInstance());
        return true;
    }();
    static_cast<void>(registered);
}

}  // namespace

// --- layouts ----------------------------------------------------------------------------------------------

Node* ZelkUtil::loadLayout(const std::string& file, glanport::Ref* owner) {
    return loadLayout(file, owner, glanport::Director::getInstance()->getWinSize());
}

Node* ZelkUtil::loadLayout(const std::string& file, glanport::Ref* owner, const glanport::Size& readingSize) {
    registerFrameworkLoadersOnce();
    return glanport::LayoutReader::loadLayout(file, owner, readingSize);
}

// The cast also yields null when the user object is of some other type.
glanport::AnimationManager* ZelkUtil::getAnimationManager(const Node* node) {
    return node != nullptr ? dynamic_cast<glanport::AnimationManager*>(node->getUserObject()) : nullptr;
}

bool ZelkUtil::runAnimationForSequenceName(Node* node, const std::string& timelineName, bool /*engineFlag*/) {
    glanport::AnimationManager* manager = getAnimationManager(node);
    // Checking the name before the run call means an unknown timeline returns false without
    // disturbing what is playing.
    if (manager == nullptr || manager->getSequenceId(timelineName) == glanport::Timeline::kNoTimeline) {
        return false;
    }
    return manager->runAnimationsForSequenceNamed(timelineName) != glanport::Timeline::kNoTimeline;
}

// --- searching nodes --------------------------------------------------------------------------------------

Node* ZelkUtil::findFirstChildByTag(Node* node, const std::string& tag, bool includeSelf) {
    return findFirst(node, includeSelf, [&tag](Node* candidate) { return candidate->hasTagStr(tag); });
}

Node* ZelkUtil::findFirstChildByTag(Node* node, int tag, bool includeSelf) {
    return findFirst(node, includeSelf, [tag](Node* candidate) { return candidate->getTag() == tag; });
}

// Matches are appended and earlier contents of the vector stay, so one vector can collect several
// searches. The walk goes on below a match. With depth 1 and includeSelf false, just the direct
// children are tested.
void ZelkUtil::findAllChildsByTag(Node* node, const std::string& tag, std::vector<Node*>& found, int depth,
                                  bool includeSelf) {
    walk(node, depth, includeSelf, [&](Node* candidate) {
        if (candidate->hasTagStr(tag)) {
            found.push_back(candidate);
        }
    });
}

void ZelkUtil::findAllChildsByTag(Node* node, int tag, std::vector<Node*>& found, int depth,
                                  bool includeSelf) {
    walk(node, depth, includeSelf, [&](Node* candidate) {
        if (candidate->getTag() == tag) {
            found.push_back(candidate);
        }
    });
}

void ZelkUtil::findAllTouchEnable(Node* node, bool includeSelf, std::vector<TouchEnable*>& found) {
    collectEnabled(node, includeSelf, found, &TouchEnable::isTouchEnabled);
}

std::vector<TouchEnable*> ZelkUtil::findAllTouchEnable(Node* node, bool includeSelf) {
    std::vector<TouchEnable*> found;
    findAllTouchEnable(node, includeSelf, found);
    return found;
}

void ZelkUtil::findAllKeyPadEnable(Node* node, bool includeSelf, std::vector<KeypadEnable*>& found) {
    collectEnabled(node, includeSelf, found, &KeypadEnable::isKeypadEnabled);
}

std::vector<KeypadEnable*> ZelkUtil::findAllKeyPadEnable(Node* node, bool includeSelf) {
    std::vector<KeypadEnable*> found;
    findAllKeyPadEnable(node, includeSelf, found);
    return found;
}

// Neither remembers the earlier state nor retains, so the pointers must still be valid. Where the
// state has to be restored, use switchOffAllTouchEnable.
void ZelkUtil::setAllTouchEnable(const std::vector<TouchEnable*>& list, bool enabled) {
    for (TouchEnable* object : list) {
        if (object == nullptr) {
            glanport::log(glanport::LogPriority::Error, kLogTag, "setAllTouchEnable: null entry skipped");
            continue;
        }
        object->setTouchEnabled(enabled);
    }
}

void ZelkUtil::setAllKeyPadEnable(const std::vector<KeypadEnable*>& list, bool enabled) {
    for (KeypadEnable* object : list) {
        if (object == nullptr) {
            glanport::log(glanport::LogPriority::Error, kLogTag, "setAllKeyPadEnable: null entry skipped");
            continue;
        }
        object->setKeypadEnabled(enabled);
    }
}

ZelkSwitchedOffList<TouchEnable> ZelkUtil::switchOffAllTouchEnable(Node* node, bool includeSelf,
                                                                   const void* keep) {
    // The search picks up objects that are on, so switching back later does not turn on one that
    // was already off. It finishes before the first setter runs, so setters cannot disturb the
    // walk.
    return switchOff(findAllTouchEnable(node, includeSelf), keep, &TouchEnable::setTouchEnabled);
}

ZelkSwitchedOffList<KeypadEnable> ZelkUtil::switchOffAllKeyPadEnable(Node* node, bool includeSelf,
                                                                     const void* keep) {
    return switchOff(findAllKeyPadEnable(node, includeSelf), keep, &KeypadEnable::setKeypadEnabled);
}

void ZelkUtil::switchOnAndRelease(ZelkSwitchedOffList<TouchEnable>& list) {
    switchOnAndReleaseList(list, &TouchEnable::setTouchEnabled);
}

void ZelkUtil::switchOnAndRelease(ZelkSwitchedOffList<KeypadEnable>& list) {
    switchOnAndReleaseList(list, &KeypadEnable::setKeypadEnabled);
}

void ZelkUtil::releaseAll(ZelkSwitchedOffList<TouchEnable>& list) {
    releaseList(list);
}

void ZelkUtil::releaseAll(ZelkSwitchedOffList<KeypadEnable>& list) {
    releaseList(list);
}

bool ZelkUtil::isPositionInsideNode(const Node* node, const glanport::Vec2& point) {
    if (node == nullptr) {
        return false;
    }
    // The box runs from (0, 0) to the content size; position and scale play no part. In a 100 by
    // 50 node (100, 50) is inside and (100.5, 10) is not.
    const glanport::Size& size = node->getContentSize();
    return point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height;
}

glanport::Vec2 ZelkUtil::getCenterOfContentSize(const Node* node) {
    if (node == nullptr) {
        return glanport::Vec2::zero();
    }
    const glanport::Size& size = node->getContentSize();
    return glanport::Vec2(size.width / 2, size.height / 2);
}

// --- sprites --------------------------------------------------------------------------------------------

glanport::Sprite* ZelkUtil::newResizedSprite(glanport::Sprite* sprite, int width, int height) {
    if (sprite == nullptr) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "newResizedSprite: null sprite");
        return nullptr;
    }
    if (width <= 0 || height <= 0) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "newResizedSprite: size %dx%d refused", width,
                      height);
        return nullptr;
    }
    // Made and dropped here rather than autoreleased, so its framebuffer goes as soon as the picture is in.
    auto* target = new glanport::RenderTexture();
    // The new target already carries one reference, so each way out from here has to release it.
    if (!target->initWithSize(width, height)) {
        target->release();
        glanport::log(glanport::LogPriority::Error, kLogTag, "newResizedSprite: no %dx%d off-screen target",
                      width, height);
        return nullptr;
    }
    drawStretched(sprite, target, width, height);
    // The new sprite keeps the target's texture alive after the target is gone. GL rows run bottom to top,
    // so the picture needs the flip to stand upright.
    auto* resized = new glanport::Sprite();
    const bool made = resized->initWithTexture(target->getTexture(), glanport::Rect::zero());
    // Released before the result is checked, so success and failure both drop the target. It
    // cannot go earlier, as its texture is read just above.
    target->release();
    if (!made) {
        resized->release();
        glanport::log(glanport::LogPriority::Error, kLogTag, "newResizedSprite: the new sprite failed");
        return nullptr;
    }
    resized->setFlipY(true);
    return resized;
}

// --- time -------------------------------------------------------------------------------------------------

uint64_t ZelkUtil::getMillisecondNow() {
    // Leftover microseconds are cut, not rounded: 1234567890 splits into 1234 seconds and 567890
    // microseconds, giving 1234000 + 567 = 1234567.
    const int64_t micros = glanport::Clock::nowMicroseconds();
    const int64_t seconds = micros / 1000000;
    const int64_t remainder = micros % 1000000;
    return static_cast<uint64_t>(seconds * 1000 + remainder / 1000);
}

// Ask once per click, as a true answer starts a new interval. A refused click leaves the stored
// time alone, so rapid tapping does not extend the wait. After a click accepted at 5000, those at
// 5600 and 6000 are refused and one at 6001 passes.
bool ZelkUtil::isSafeFromDoubleClick() {
    const uint64_t now = getMillisecondNow();
    const bool neverAccepted = g_lastAcceptedClickMs == 0;
    // Unsigned: a clock that went back must not wrap around into a huge interval.
    if (!neverAccepted &&
        (now <= g_lastAcceptedClickMs || now - g_lastAcceptedClickMs <= kDoubleClickIntervalMs)) {
        return false;
    }
    g_lastAcceptedClickMs = now;
    return true;
}

void ZelkUtil::resetDoubleClickGuard() {
    g_lastAcceptedClickMs = 0;
}

// --- random numbers ---------------------------------------------------------------------------------------

void ZelkUtil::seedRandomOnce() {
    if (g_randomSeeded) {
        return;
    }
    g_randomSeeded = true;
    // Must come before init(), which fills the WELL generator from this sequence.
    srand48(static_cast<long>(glanport::Clock::nowMicroseconds() / 1000000));
    RandomWELLRNG1024::sharedInstance()->init();
}

// The other helpers that use the WELL generator draw through here, so none of them can run
// unseeded.
double ZelkUtil::random_raw(float x) {
    seedRandomOnce();
    return RandomWELLRNG1024::sharedInstance()->getRandom01() * x;
}

float ZelkUtil::random(float x) {
    return static_cast<float>(random_raw(x));
}

float ZelkUtil::random(float a, float b) {
    return static_cast<float>(random_raw(b - a)) + a;
}

// The cast drops the fraction: with n = 6, a draw of 0.99 gives 5.94 and so 5.
int ZelkUtil::random_int(int n) {
    return static_cast<int>(random_raw(static_cast<float>(n)));
}

int ZelkUtil::random_int_from_time(int n) {
    if (n <= 0) {
        glanport::log(glanport::LogPriority::Error, kLogTag,
                      "random_int_from_time needs a positive range, got %d", n);
        return 0;
    }
    // The remainder is below n and so fits an int: 1234567 with n = 10 gives 7. Calls within the
    // same microsecond return the same number.
    return static_cast<int>(glanport::Clock::nowMicroseconds() % n);
}

// --- language ---------------------------------------------------------------------------------------------

void ZelkUtil::setCurrentLanguageCode(const std::string& code) {
    // Stored as given, without a check against the supported codes. An empty string brings back
    // the device's language.
    g_currentLanguageCode = code;
}

std::string ZelkUtil::getCurrentLanguageCode() {
    if (!g_currentLanguageCode.empty()) {
        return g_currentLanguageCode;
    }
    return languageCodeForDeviceLanguage(GlanportHelper::getCurrentLanguage());
}

std::string ZelkUtil::languageCodeForDeviceLanguage(const std::string& deviceLanguage) {
    // Holds the same codes as kSupportedLanguages in another order; a new language has to go into
    // both, or the two lookups disagree.
    static const char* const kKnown[] = {"en", "zh", "fr", "it", "de", "es", "nl",
                                         "ru", "ko", "ja", "hu", "pt", "ar"};
    const std::string language = strutil::toLower(deviceLanguage);
    for (const char* known : kKnown) {
        // The whole string must match, so "DE" gives "de", while "sv" ends at the fallback "en".
        if (language == known) {
            return known;
        }
    }
    return kFallbackLanguage;
}

std::vector<std::string> ZelkUtil::getPreferredLanguageAndRegions() {
    return replaceUnsupportedLanguageAndRegions(GlanportHelper::getPreferredLanguageAndRegions());
}

std::vector<std::string> ZelkUtil::replaceUnsupportedLanguageAndRegions(
    const std::vector<std::string>& entries) {
    const std::string supported(kSupportedLanguages);
    std::vector<std::string> result;
    result.reserve(entries.size());
    for (const std::string& entry : entries) {
        // Without a hyphen, find returns npos and the whole entry is taken as the language.
        const std::string language = entry.substr(0, entry.find('-'));
        // The result keeps the length and order of the input: "de-AT" stays as it is and "sv-SE"
        // becomes "en-US", so "en-US" can appear more than once.
        result.push_back(supported.find(language) != std::string::npos ? entry : kFallbackLanguageAndRegion);
    }
    return result;
}

bool ZelkUtil::isTranditionalChinese(const std::string& language, const std::string& region) {
    const std::string lowerRegion = strutil::toLower(region);
    // The language needs only the prefix, so "zh-Hant" passes too, but the region must match
    // exactly: "zh" with "TW" is true, with "CN" false.
    return strutil::startsWith(strutil::toLower(language), "zh") &&
           (lowerRegion == "hk" || lowerRegion == "tw" || lowerRegion == "mo");
}
