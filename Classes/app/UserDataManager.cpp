/*
 * Reads and writes the child's saved state, schedules the reminder notifications and translates
 * between lesson numbers and games. Most getters and setters build a key from a format and a slot
 * or index, then go straight to the property store, so a getter and its setter have to share one
 * key format. The flag that reminders were scheduled is the exception and sits in UserDefault.
 * Pictures are tracked twice, as a file in the writable folder and as an availability flag in the
 * store, and the two are set separately. Lesson lookups in both directions run over one constant
 * table.
 */
#include "Classes/app/UserDataManager.h"

#include <cstdlib>
#include <ctime>

#include "Classes/app/R.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/KivGameLocalPush.h"
#include "bridge/KivGameProperty.h"
#include "bridge/KivGameUtils.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "framework/ZelkUtil.h"

namespace {

constexpr const char* kTag = "UserDataManager";

// These keys name values that are already saved on devices, so changing a key or its padding makes
// the saved value read as its default. Index 3 gives "tutorial03", for example.
constexpr const char* kSelectedLocaleKey = "selectedlocale";
constexpr const char* kTutorialKeyFormat = "tutorial%02d";
constexpr const char* kSelectedCostumeKey = "selectedcostumeidx";
constexpr const char* kCostumeCountKey = "costumecnt";
constexpr const char* kGotCostumeKeyFormat = "gotcostume%02d";
constexpr const char* kFaceIndexKey = "faceidx";
constexpr const char* kFaceAvailableKeyFormat = "face%02d";
constexpr const char* kFaceDecoKeyFormat = "%s_%i";
constexpr const char* kPartyThemeKeyFormat = "partytheme_%02d";
constexpr const char* kCaptureKeyFormat = "capture_%02d_%s";
constexpr const char* kLocalPushSetKey = "LOCALPUSHSET";

constexpr const char* kFaceFileFormat = "face_%02d.png";
// A capture's store key and its three files differ only in their endings: slot 1 with "cake" has
// the key "capture_01_cake" and the files "capture_01_cake.png", "capture_01_cake_popup.png" and
// "capture_01_cake_logo.png".
constexpr const char* kCaptureFileFormat = "capture_%02d_%s.png";
constexpr const char* kCapturePopupFileFormat = "capture_%02d_%s_popup.png";
constexpr const char* kCaptureLogoFileFormat = "capture_%02d_%s_logo.png";

// resetCapture walks this list, so a theme that is saved but not listed here would keep its
// availability flag after a reset.
constexpr const char* kPartyThemes[] = {"dress", "cake", "balloon", "dance", "pinata", "party"};
constexpr const char* kSupportedLocales[] = {"en", "ko", "ja", "zh", "es"};
constexpr const char* kFallbackLocale = "en";
// Traditional Chinese has no text set of its own, and the simplified one would read as foreign there.
constexpr const char* kTraditionalChinesePrefix = "zh-TW";

constexpr int kBodyColors[] = {0xCFDFFF, 0x92BEFF, 0x548FE8, 0x294689};
constexpr int kNeckColors[] = {0xBBD0FF, 0x7CB0FC, 0x4A7FDC, 0x243B7F};

constexpr int kSecondsPerDay = 86400;
// A reminder due within five minutes would arrive while the child is still in the app.
constexpr int kReminderMinimumLeadSeconds = 299;
constexpr int kReminderKind = 0;
constexpr const char* kReminderKeyFormat = "localpush_%d";

struct Reminder {
    int dayOffset;
    // A function rather than a text, because the table is constant while the message has to be
    // looked up when the reminder is scheduled, in the language loaded by then.
    const char* (*message)();
};
// The position in this table, not the day, becomes the notification key: the seven-day entry is at
// position 3 and gets "localpush_3".
constexpr Reminder kReminders[] = {{1, R::localpush_1day_msg},
                                   {2, R::localpush_2day_msg},
                                   {3, R::localpush_3day_msg},
                                   {7, R::localpush_7day_msg},
                                   {14, R::localpush_14day_msg}};

// Per game kind, the lesson number of each of its games in sub-index order. The lesson table's other
// direction is derived from these, so the two can never disagree.
struct KindLessons {
    int kind;
    const char* lessons;
};
// Each number from 1 to 24 appears once across the four lists. Keep it so, and kLessonCount in
// step, because returnGameIdx stops at the first match and a number left out would have no game.
constexpr KindLessons kLessonsByKind[] = {
    {3, "1|6|9|15|21|24"}, {4, "2|7|12|17|19|23"}, {5, "3|5|10|13|18|22"}, {6, "4|8|11|14|16|20"}};
constexpr int kLessonCount = 24;

// The position is the costume index, from 0 for "bear" to 11 for "rabbit", so reordering would
// change which name a saved selection gives.
constexpr const char* kCostumeNames[] = {"bear", "bee", "cat", "clown",    "dino",     "zarb",
                                         "hero", "ice", "mon", "princess", "squirrel", "rabbit"};

KivGameProperty* store() {
    return KivGameProperty::sharedInstance();
}

// The clock gives microseconds, so they are cut down to whole seconds before being split into
// fields in the device's time zone.
std::tm localTimeNow() {
    const std::time_t now = static_cast<std::time_t>(glanport::Clock::nowMicroseconds() / 1000000);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

template <typename T, size_t N>
constexpr int countOf(const T (&)[N]) {
    return static_cast<int>(N);
}

// Splits the kind's list afresh on each call; kind 4 gives 2, 7, 12, 17, 19, 23. An unknown kind
// gives an empty list, which callers treat as no lesson.
std::vector<int> lessonsOfKind(int kind) {
    for (const KindLessons& entry : kLessonsByKind) {
        if (entry.kind == kind) {
            std::vector<int> lessons;
            for (const std::string& piece : strutil::split(entry.lessons, "|")) {
                lessons.push_back(strutil::parseString<int>(piece));
            }
            return lessons;
        }
    }
    return {};
}

}  // namespace

UserDataManager* UserDataManager::it() {
    static UserDataManager* instance = new UserDataManager();
    return instance;
}

// Cuts the first preferred language at its hyphen, so "ko-KR" gives "ko"; a name without a hyphen
// is kept whole. With no preferred language the result is empty, which getSelectedLocale turns
// into the fallback.
std::string UserDataManager::getDeviceLocale() {
    const std::vector<std::string> preferred = ZelkUtil::getPreferredLanguageAndRegions();
    const std::string first = preferred.empty() ? std::string() : preferred.front();
    if (strutil::startsWith(first, kTraditionalChinesePrefix)) {
        return kFallbackLocale;
    }
    return first.substr(0, first.find('-'));
}

std::vector<std::string> UserDataManager::getSupportedLocales() {
    return std::vector<std::string>(std::begin(kSupportedLocales), std::end(kSupportedLocales));
}

// Compares by prefix, so a full name such as "ko-KR" counts as supported through "ko". An empty
// name matches nothing.
bool UserDataManager::isSupportedLocale(std::string locale) {
    for (const char* supported : kSupportedLocales) {
        if (strutil::startsWith(locale, supported)) {
            return true;
        }
    }
    return false;
}

// The device language stands in until a choice is saved. The check covers both sources, so a
// device set to "fr" gets "en". A supported value is returned as it was saved, region included.
std::string UserDataManager::getSelectedLocale() {
    const std::string selected = store()->getString(kSelectedLocaleKey, getDeviceLocale());
    return isSupportedLocale(selected) ? selected : kFallbackLocale;
}

// Stores the value unchecked; getSelectedLocale does the checking when it reads.
void UserDataManager::setSelectedLocale(std::string locale) {
    store()->setString(kSelectedLocaleKey, std::move(locale));
}

bool UserDataManager::getTutorialPlayed(int index) {
    return store()->getBool(strutil::format(kTutorialKeyFormat, index).c_str(), false);
}

void UserDataManager::setTutorialPlayed(int index) {
    store()->setBool(strutil::format(kTutorialKeyFormat, index).c_str(), true);
}

int UserDataManager::getSelectedCostumeIdx() {
    return store()->getInt(kSelectedCostumeKey, 0);
}

void UserDataManager::setSelectedCostumeIdx(int index) {
    store()->setInt(kSelectedCostumeKey, index);
}

// Starts at 1 because costume 0 is owned from the start. The count is its own value:
// setGotCostumeIdx does not raise it, so a caller granting a costume has to update both.
int UserDataManager::getCostumeCnt() {
    return store()->getInt(kCostumeCountKey, 1);
}

void UserDataManager::setCostumeCnt(int count) {
    store()->setInt(kCostumeCountKey, count);
}

bool UserDataManager::isGotCostumeIdx(int index) {
    // The first costume comes with the app.
    if (index == 0) {
        return true;
    }
    return store()->getBool(strutil::format(kGotCostumeKeyFormat, index).c_str(), false);
}

void UserDataManager::setGotCostumeIdx(int index) {
    store()->setBool(strutil::format(kGotCostumeKeyFormat, index).c_str(), true);
}

int UserDataManager::getFaceIdx() {
    return store()->getInt(kFaceIndexKey, 0);
}

void UserDataManager::setFaceIdx(int slot) {
    store()->setInt(kFaceIndexKey, slot);
}

bool UserDataManager::getFaceAvailable(int slot) {
    return store()->getBool(strutil::format(kFaceAvailableKeyFormat, slot).c_str(), false);
}

void UserDataManager::setFaceAvailable(int slot, bool available) {
    store()->setBool(strutil::format(kFaceAvailableKeyFormat, slot).c_str(), available);
}

std::string UserDataManager::getFacePath(int slot) {
    return writablePathOf(strutil::format(kFaceFileFormat, slot));
}

// Slot 0 is the default and never a custom face. The file is checked as well as the flag, since a
// flag can outlive the picture it describes.
bool UserDataManager::isCustomFace() {
    const int slot = getFaceIdx();
    return slot >= 1 && getFaceAvailable(slot) &&
           glanport::FileUtils::getInstance()->isFileExist(getFacePath(slot));
}

// Gives -1 when nothing was saved for this name and slot, which keeps "none" apart from index 0.
int UserDataManager::getFaceDecoIdx(std::string name, int slot) {
    return store()->getInt(strutil::format(kFaceDecoKeyFormat, name.c_str(), slot).c_str(), -1);
}

void UserDataManager::setFaceDecoIdx(std::string name, int slot, int value) {
    store()->setInt(strutil::format(kFaceDecoKeyFormat, name.c_str(), slot).c_str(), value);
}

// An index outside the table gives 0, a value no entry uses, so a caller can tell it from a real
// colour.
int UserDataManager::getBodyColor(int index) {
    return index >= 0 && index < countOf(kBodyColors) ? kBodyColors[index] : 0;
}

int UserDataManager::getNeckColor(int index) {
    return index >= 0 && index < countOf(kNeckColors) ? kNeckColors[index] : 0;
}

int UserDataManager::getSavedPartyTheme(int slot) {
    return store()->getInt(strutil::format(kPartyThemeKeyFormat, slot).c_str(), -1);
}

void UserDataManager::setSavedPartyTheme(int slot, int theme) {
    store()->setInt(strutil::format(kPartyThemeKeyFormat, slot).c_str(), theme);
}

bool UserDataManager::getCaptureAvailable(int slot, std::string theme) {
    return store()->getBool(strutil::format(kCaptureKeyFormat, slot, theme.c_str()).c_str(), false);
}

void UserDataManager::setCaptureAvailable(int slot, std::string theme, bool available) {
    store()->setBool(strutil::format(kCaptureKeyFormat, slot, theme.c_str()).c_str(), available);
}

std::string UserDataManager::getCapturePath(int slot, std::string theme) {
    return writablePathOf(strutil::format(kCaptureFileFormat, slot, theme.c_str()));
}

std::string UserDataManager::getCapturePathForPopup(int slot, std::string theme) {
    return writablePathOf(strutil::format(kCapturePopupFileFormat, slot, theme.c_str()));
}

std::string UserDataManager::getCapturePathWithLogo(int slot, std::string theme) {
    return writablePathOf(strutil::format(kCaptureLogoFileFormat, slot, theme.c_str()));
}

// Puts the slot back to its unsaved defaults. If the slot is the selected face, isCustomFace turns
// false with it, although the selected index itself is left alone.
void UserDataManager::resetCapture(int slot) {
    for (const char* theme : kPartyThemes) {
        setCaptureAvailable(slot, theme, false);
    }
    setFaceAvailable(slot, false);
    setSavedPartyTheme(slot, -1);
}

std::string UserDataManager::getCurrentTime() {
    const std::tm now = localTimeNow();
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. 5 March 2024, 07:08:09
    // gives "20240305070809".
    return strutil::format("%4d%02d%02d%02d%02d%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                           now.tm_hour, now.tm_min, now.tm_sec);
}

// Gives nine in the morning of the day it is called, not of a stored install date. The reminders
// therefore count from the day setLocalPush first gets past its flag.
std::string UserDataManager::getInstallTimeForPush() {
    const std::tm now = localTimeNow();
    return strutil::format("%4d%02d%02d090000", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
}

// Schedules the reminders once per installation's settings; the saved flag makes later calls
// return at once.
void UserDataManager::setLocalPush() {
    glanport::UserDefault* settings = glanport::UserDefault::getInstance();
    if (settings->getBoolForKey(kLocalPushSetKey, false)) {
        return;
    }
    // Clears what was scheduled before, so the new set does not add to an older one.
    KivGameLocalPush::sharedInstance()->removeAllLocalPushes();
    KivGameUtils* utils = KivGameUtils::sharedInstance();
    const std::string installTime = getInstallTimeForPush();
    for (int i = 0; i < countOf(kReminders); ++i) {
        // Scheduling on 10 March at 15:00 starts from 10 March 09:00, so the one-day reminder adds
        // 86400 seconds and falls on 11 March 09:00, 64800 seconds ahead.
        const std::string fireTime =
            utils->getTimeWithDelta(installTime, kReminders[i].dayOffset * kSecondsPerDay);
        const std::string now = utils->getLocalTimeWithDelta(0);
        const int difference = utils->getElapsedTimeInSec(fireTime, now);
        // The difference is taken without its sign, so the text comparison decides whether the
        // time lies ahead. That comparison holds only while both strings use the same fixed-width
        // layout, largest unit first. A lead of 300 seconds is the shortest accepted.
        if (std::abs(difference) > kReminderMinimumLeadSeconds && now < fireTime) {
            KivGameLocalPushItem item;
            item.key = strutil::format(kReminderKeyFormat, i);
            item.time = fireTime;
            item.message = kReminders[i].message();
            item.kind = kReminderKind;
            KivGameLocalPush::sharedInstance()->addLocalPush(item);
        }
    }
    // Also when some reminders were already past: scheduling again would not bring them back.
    settings->setBoolForKey(kLocalPushSetKey, true);
}

// Searches the kinds for the lesson numbered one above the menu index. Menu index 8 is lesson 9,
// third in the list of kind 3, so the result is "3|2". An index without a lesson is logged and
// gives an empty string.
std::string UserDataManager::returnGameIdx(int menuIndex) {
    const int lesson = menuIndex + 1;
    for (const KindLessons& entry : kLessonsByKind) {
        const std::vector<int> lessons = lessonsOfKind(entry.kind);
        for (size_t subIndex = 0; subIndex < lessons.size(); ++subIndex) {
            if (lessons[subIndex] == lesson) {
                return strutil::format("%i|%i", entry.kind, static_cast<int>(subIndex));
            }
        }
    }
    glanport::log(glanport::LogPriority::Error, kTag, "No lesson has menu index %d", menuIndex);
    return std::string();
}

// The reverse of returnGameIdx, except that it gives the lesson number and not the menu index:
// "3|2" gives 9, whose menu index is 8.
int UserDataManager::returnWordIdx(std::string kindAndSubIndex) {
    const std::vector<std::string> parts = strutil::split(kindAndSubIndex, "|");
    if (parts.size() >= 2) {
        const std::vector<int> lessons = lessonsOfKind(strutil::parseString<int>(parts[0]));
        const int subIndex = strutil::parseString<int>(parts[1]);
        if (subIndex >= 0 && subIndex < static_cast<int>(lessons.size())) {
            return lessons[static_cast<size_t>(subIndex)];
        }
    }
    glanport::log(glanport::LogPriority::Error, kTag, "No lesson for the game \"%s\"",
                  kindAndSubIndex.c_str());
    return 0;
}

int UserDataManager::getCurrentWordIdxFromGame(int kind, int subIndex) {
    return returnWordIdx(strutil::format("%i|%i", kind, subIndex));
}

// Wraps a step past either end: -1 goes to 23 and 24 goes to 0. It is not a modulo, so 30 also
// goes to 0.
int UserDataManager::checkMenuIndex(int menuIndex) {
    if (menuIndex < 0) {
        return kLessonCount - 1;
    }
    if (menuIndex >= kLessonCount) {
        return 0;
    }
    return menuIndex;
}

std::string UserDataManager::getImageName(int costumeIndex) {
    return costumeIndex >= 0 && costumeIndex < countOf(kCostumeNames) ? kCostumeNames[costumeIndex] : "";
}

// Joins without adding a separator, so the writable path has to end with one.
std::string UserDataManager::writablePathOf(const std::string& fileName) {
    return glanport::FileUtils::getInstance()->getWritablePath() + fileName;
}
