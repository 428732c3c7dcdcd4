/*
 * Checks the saved progress, file names, reminder scheduling and lesson tables of UserDataManager
 * against a recorded Java host. A typical test scripts host replies with answer(), calls the
 * manager, then compares its result or the text of the recorded calls, so call order and default
 * arguments count as behaviour. The fixture gives a test its own writable directory and afterwards
 * restores the process-wide clock and path. The lesson table tests at the end run without that
 * fixture, since they are plain lookups.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Classes/app/UserDataManager.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/ReadableParamName.h"
#include "tests/engine/PlatformTestSupport.h"
#include "tests/jvm/harness/HostTest.h"

namespace {

using jvmtest::host::answer;

// The writable path, the user defaults and the clock are shared by the whole process, so what a
// test changes there has to be undone before the next one starts.
class UserDataManagerTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The path is switched before the reload, so that the defaults are read again with the new
        // directory in place. TearDown keeps the same order.
        glanport::FileUtils::getInstance()->setWritablePath(_directory.path());
        glanport::UserDefault::getInstance()->reload();
    }

    void TearDown() override {
        // Undoes pinLocalTime(). Without it a later test in this process would still see the
        // pinned time.
        glanport::Clock::useSystemClock();
        glanport::FileUtils::getInstance()->setWritablePath("");
        glanport::UserDefault::getInstance()->reload();
        HostTest::TearDown();
    }

    static UserDataManager* data() { return UserDataManager::it(); }

    glanport::testsupport::TemporaryDirectory _directory;
};

// One row holds two scripted host replies followed by the two locales the manager must derive from
// them.
struct LocaleCase {
    const char* preferred;
    const char* stored;  // what the store answers for "selectedlocale"
    const char* deviceLocale;
    const char* selectedLocale;
};

// googletest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// LocaleCase. Two rows print as fr-FR, so this text alone does not identify a row.
void PrintTo(const LocaleCase& value, std::ostream* out) {
    *out << value.preferred;
}

class UserDataLocaleTest : public UserDataManagerTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(UserDataLocaleTest, DeviceAndSelectedLocaleFollowTheLanguageRules) {
    const LocaleCase& row = GetParam();
    answer("GlanportHelper", "getPreferredLanguageAndRegions", {row.preferred});
    answer("KivGameProperty", "getString", {row.stored});
    EXPECT_EQ(data()->getDeviceLocale(), row.deviceLocale);
    // Starting a new recording separates the two getters. The replies are scripted again for it,
    // and the last call checked below then belongs to getSelectedLocale().
    jvmtest::host::installRecording();
    answer("GlanportHelper", "getPreferredLanguageAndRegions", {row.preferred});
    answer("KivGameProperty", "getString", {row.stored});
    EXPECT_EQ(data()->getSelectedLocale(), row.selectedLocale);
    // The device locale is the default the store answers when nothing was chosen yet.
    EXPECT_EQ(hostCalls().back(),
              std::string("KivGameProperty.getString(\"selectedlocale\", \"") + row.deviceLocale + "\")");
}

// The device locale and the selected one follow different rules. For fr-FR the device locale is
// fr, but a stored fr is turned into en, while a stored ko on the same device stays ko. zh-TW
// gives en although zh-CN gives zh, and the unknown xx-YY with an empty stored value falls back to
// en twice.
INSTANTIATE_TEST_SUITE_P(
    Locales, UserDataLocaleTest,
    ::testing::Values(LocaleCase{"zh-TW,ko-KR", "en", "en", "en"}, LocaleCase{"zh-CN", "zh", "zh", "zh"},
                      LocaleCase{"fr-FR", "fr", "fr", "en"}, LocaleCase{"fr-FR", "ko", "fr", "ko"},
                      LocaleCase{"pt-BR", "ja", "pt", "ja"}, LocaleCase{"xx-YY", "", "en", "en"}),
    testsupport::ReadableParamName());

TEST_F(UserDataManagerTest, FreshInstallOwnsTheFirstCostumeAndCountsOne) {
    EXPECT_TRUE(data()->isGotCostumeIdx(0));
    // Costume 0 counts as owned without a question to the store, so the recording is still empty
    // here.
    EXPECT_TRUE(hostCalls().empty());
    answer("KivGameProperty", "getInt", {"1"});
    EXPECT_EQ(data()->getCostumeCnt(), 1);
    // The results of these three getters are ignored. They are called for the keys and defaults
    // they send, which the list below compares in exact order.
    data()->isGotCostumeIdx(4);
    data()->getFaceIdx();
    data()->getSavedPartyTheme(2);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"KivGameProperty.getInt(\"costumecnt\", 1)",
                                                     "KivGameProperty.getBool(\"gotcostume04\", false)",
                                                     "KivGameProperty.getInt(\"faceidx\", 0)",
                                                     "KivGameProperty.getInt(\"partytheme_02\", -1)"}));
}

// Three conditions and the expected verdict. The index and the flag are text because scripted host
// replies are given as strings.
struct CustomFaceCase {
    const char* faceIndex;
    const char* flag;
    bool fileExists;
    bool custom;
};

void PrintTo(const CustomFaceCase& value, std::ostream* out) {
    *out << value.faceIndex;
}

class CustomFaceTest : public UserDataManagerTest, public ::testing::WithParamInterface<CustomFaceCase> {};

TEST_P(CustomFaceTest, NeedsAPhotoSlotItsFlagAndItsFile) {
    const CustomFaceCase& row = GetParam();
    answer("KivGameProperty", "getInt", {row.faceIndex});
    answer("KivGameProperty", "getBool", {row.flag});
    // Files for slots 2 and 0 are both written, so the row with slot 0 has its flag and its file
    // and can be refused for its slot number alone.
    if (row.fileExists) {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before isCustomFace() looks for it.
        std::ofstream(_directory.file("face_02.png")) << "png";
        std::ofstream(_directory.file("face_00.png")) << "png";
    }
    EXPECT_EQ(data()->isCustomFace(), row.custom);
}

// Each of the first three rows breaks exactly one condition: slot 0, then a missing file, then a
// cleared flag. The last row meets them together, so a dropped condition makes one row fail.
INSTANTIATE_TEST_SUITE_P(Faces, CustomFaceTest,
                         ::testing::Values(CustomFaceCase{"0", "true", true, false},
                                           CustomFaceCase{"2", "true", false, false},
                                           CustomFaceCase{"2", "false", true, false},
                                           CustomFaceCase{"2", "true", true, true}),
                         testsupport::ReadableParamName());

TEST_F(UserDataManagerTest, ResetCaptureClearsTheFlagsAndKeepsTheFiles) {
    std::ofstream(_directory.file("face_03.png")) << "png";
    data()->resetCapture(3);
    // The whole list is compared, so an extra, missing or reordered call fails. Six capture flags
    // are cleared first, then the face flag, and the theme goes back to -1, the default its getter
    // passes.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "KivGameProperty.setBool(\"capture_03_dress\", false)",
                               "KivGameProperty.setBool(\"capture_03_cake\", false)",
                               "KivGameProperty.setBool(\"capture_03_balloon\", false)",
                               "KivGameProperty.setBool(\"capture_03_dance\", false)",
                               "KivGameProperty.setBool(\"capture_03_pinata\", false)",
                               "KivGameProperty.setBool(\"capture_03_party\", false)",
                               "KivGameProperty.setBool(\"face03\", false)",
                               "KivGameProperty.setInt(\"partytheme_03\", -1)",
                           }));
    EXPECT_TRUE(glanport::FileUtils::getInstance()->isFileExist(data()->getFacePath(3)));
    // What the store now holds for slot 3: its flag is clear.
    answer("KivGameProperty", "getInt", {"3"});
    // Slot 3 is a photo slot and its file still exists, so the cleared flag is what makes the
    // answer false.
    answer("KivGameProperty", "getBool", {"false"});
    EXPECT_FALSE(data()->isCustomFace());
}

// The store's key names are the child's saved progress: an update of the app that renamed one would lose
// it. Each row uses one getter or setter and pins the one store call it makes.
struct StoredKeyCase {
    const char* use;
    // A std::function lets getters and setters with different arguments share one row type. What a
    // getter returns is dropped.
    std::function<void(UserDataManager*)> call;
    // The full text of the expected call, so the default value or the written value is pinned
    // together with the key.
    const char* storeCall;
};

void PrintTo(const StoredKeyCase& value, std::ostream* out) {
    *out << value.use;
}

class StoredKeyTest : public UserDataManagerTest, public ::testing::WithParamInterface<StoredKeyCase> {};

TEST_P(StoredKeyTest, KeepsItsKeyName) {
    GetParam().call(data());
    const std::vector<std::string> calls = hostCalls();
    // Calling back() on an empty vector is undefined, so a row that made no host call has to stop
    // here.
    ASSERT_FALSE(calls.empty());
    // The last call alone is compared, so a method may make other host calls before it.
    EXPECT_EQ(calls.back(), GetParam().storeCall);
}

// Key formats differ and must stay as they are. Tutorial, costume, face, theme and capture numbers
// are padded to two digits, as in tutorial03 and tutorial12, while face decorations are not, as in
// eye_2. Decorations and themes default to -1, the selected costume and the face slot to 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredKeyTest,
    ::testing::Values(
        StoredKeyCase{"set locale", [](UserDataManager* d) { d->setSelectedLocale("ko"); },
                      "KivGameProperty.setString(\"selectedlocale\", \"ko\")"},
        StoredKeyCase{"tutorial played", [](UserDataManager* d) { d->getTutorialPlayed(3); },
                      "KivGameProperty.getBool(\"tutorial03\", false)"},
        StoredKeyCase{"set tutorial played", [](UserDataManager* d) { d->setTutorialPlayed(12); },
                      "KivGameProperty.setBool(\"tutorial12\", true)"},
        StoredKeyCase{"selected costume", [](UserDataManager* d) { d->getSelectedCostumeIdx(); },
                      "KivGameProperty.getInt(\"selectedcostumeidx\", 0)"},
        StoredKeyCase{"set selected costume", [](UserDataManager* d) { d->setSelectedCostumeIdx(5); },
                      "KivGameProperty.setInt(\"selectedcostumeidx\", 5)"},
        StoredKeyCase{"costume count", [](UserDataManager* d) { d->getCostumeCnt(); },
                      "KivGameProperty.getInt(\"costumecnt\", 1)"},
        StoredKeyCase{"set costume count", [](UserDataManager* d) { d->setCostumeCnt(7); },
                      "KivGameProperty.setInt(\"costumecnt\", 7)"},
        StoredKeyCase{"got costume", [](UserDataManager* d) { d->isGotCostumeIdx(4); },
                      "KivGameProperty.getBool(\"gotcostume04\", false)"},
        StoredKeyCase{"set got costume", [](UserDataManager* d) { d->setGotCostumeIdx(11); },
                      "KivGameProperty.setBool(\"gotcostume11\", true)"},
        StoredKeyCase{"face slot", [](UserDataManager* d) { d->getFaceIdx(); },
                      "KivGameProperty.getInt(\"faceidx\", 0)"},
        StoredKeyCase{"set face slot", [](UserDataManager* d) { d->setFaceIdx(2); },
                      "KivGameProperty.setInt(\"faceidx\", 2)"},
        StoredKeyCase{"face available", [](UserDataManager* d) { d->getFaceAvailable(1); },
                      "KivGameProperty.getBool(\"face01\", false)"},
        StoredKeyCase{"set face available", [](UserDataManager* d) { d->setFaceAvailable(3, true); },
                      "KivGameProperty.setBool(\"face03\", true)"},
        StoredKeyCase{"face decoration", [](UserDataManager* d) { d->getFaceDecoIdx("eye", 2); },
                      "KivGameProperty.getInt(\"eye_2\", -1)"},
        StoredKeyCase{"set face decoration", [](UserDataManager* d) { d->setFaceDecoIdx("mouth", 1, 6); },
                      "KivGameProperty.setInt(\"mouth_1\", 6)"},
        StoredKeyCase{"party theme", [](UserDataManager* d) { d->getSavedPartyTheme(2); },
                      "KivGameProperty.getInt(\"partytheme_02\", -1)"},
        StoredKeyCase{"set party theme", [](UserDataManager* d) { d->setSavedPartyTheme(1, 4); },
                      "KivGameProperty.setInt(\"partytheme_01\", 4)"},
        StoredKeyCase{"capture", [](UserDataManager* d) { d->getCaptureAvailable(2, "cake"); },
                      "KivGameProperty.getBool(\"capture_02_cake\", false)"},
        StoredKeyCase{"set capture", [](UserDataManager* d) { d->setCaptureAvailable(3, "dance", true); },
                      "KivGameProperty.setBool(\"capture_03_dance\", true)"}),
    testsupport::ReadableParamName());

// The expected paths join root and name directly, so the writable path must already end in a
// separator. Slot numbers are padded: 7 gives face_07.png.
TEST_F(UserDataManagerTest, FilesLiveInTheWritableDirectory) {
    const std::string root = glanport::FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(data()->getFacePath(7), root + "face_07.png");
    EXPECT_EQ(data()->getCapturePath(1, "cake"), root + "capture_01_cake.png");
    EXPECT_EQ(data()->getCapturePathForPopup(1, "cake"), root + "capture_01_cake_popup.png");
    EXPECT_EQ(data()->getCapturePathWithLogo(1, "cake"), root + "capture_01_cake_logo.png");
}

// Indices 2 and 3 lie inside the tables. 4 is past the end and -1 before the start, and both must
// give 0 instead of reading outside the table.
TEST_F(UserDataManagerTest, ColourTablesGiveZeroOutsideTheirRange) {
    EXPECT_EQ(data()->getBodyColor(2), 0x548FE8);
    EXPECT_EQ(data()->getNeckColor(3), 0x243B7F);
    EXPECT_EQ(data()->getBodyColor(4), 0);
    EXPECT_EQ(data()->getNeckColor(-1), 0);
}

// Pins the clock at a local time of day.
void pinLocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value makes mktime work out daylight saving itself. The 0 left by the initialiser
    // would claim standard time and could shift a summer time by an hour.
    local.tm_isdst = -1;
    // mktime reads the fields in the machine's own time zone, so the local text expected by the
    // tests does not depend on where they run.
    const int64_t seconds = static_cast<int64_t>(std::mktime(&local));
    // The clock source counts in microseconds, hence the factor and the 64-bit type. The value is
    // captured by copy because the lambda outlives this function.
    glanport::Clock::setSource([seconds] { return seconds * 1000000; });
}

// At 14:15:03 the current time keeps its clock part, while the install time takes the same date
// with 090000, even though nine has already passed.
TEST_F(UserDataManagerTest, TimesAreLocalAndTheInstallTimeIsNineToday) {
    pinLocalTime(2024, 3, 5, 14, 15, 3);
    EXPECT_EQ(data()->getCurrentTime(), "20240305141503");
    EXPECT_EQ(data()->getInstallTimeForPush(), "20240305090000");
}

TEST_F(UserDataManagerTest, RemindersAreScheduledOnceFromTomorrowNineOn) {
    pinLocalTime(2024, 3, 5, 8, 59, 0);
    // The due times are 1, 2, 3, 7 and 14 days after the install time of 5 March, nine o'clock.
    answer("KivGameUtils", "getTimeWithDelta",
           {"20240306090000", "20240307090000", "20240308090000", "20240312090000", "20240319090000"});
    answer("KivGameUtils", "getLocalTimeWithDelta", {"20240305085900"});
    // From 5 March 08:59 to 6 March 09:00 is one day and one minute, 86400 + 60 seconds. The sign
    // is negative because the reminder still lies ahead.
    answer("KivGameUtils", "getElapsedTimeInSec", {"-86460"});
    data()->setLocalPush();
    const std::vector<std::string> calls = hostCalls();
    ASSERT_GE(calls.size(), 4u);
    // Old reminders are removed first. For a reminder the manager then asks for the due time, for
    // the present time and for the difference between them, in that order.
    EXPECT_EQ(calls[0], "KivGameLocalPush.removeAllLocalPushes()");
    EXPECT_EQ(calls[1], "KivGameUtils.getTimeWithDelta(\"20240305090000\", 86400)");
    EXPECT_EQ(calls[2], "KivGameUtils.getLocalTimeWithDelta(0)");
    EXPECT_EQ(calls[3], "KivGameUtils.getElapsedTimeInSec(\"20240306090000\", \"20240305085900\")");
    std::vector<std::string> added;
    for (const std::string& call : calls) {
        // rfind with position 0 can match at the start alone, which makes it a prefix test.
        if (call.rfind("KivGameLocalPush.addLocalPush", 0) == 0) {
            added.push_back(call);
        }
    }
    ASSERT_EQ(added.size(), 5u);
    // No string table is loaded here, so the message texts are empty.
    EXPECT_EQ(added[0], "KivGameLocalPush.addLocalPush(\"localpush_0\", \"20240306090000\", \"\", 0, \"\")");
    EXPECT_EQ(added[4], "KivGameLocalPush.addLocalPush(\"localpush_4\", \"20240319090000\", \"\", 0, \"\")");
    EXPECT_TRUE(glanport::UserDefault::getInstance()->getBoolForKey("LOCALPUSHSET"));

    // The LOCALPUSHSET flag set by the first run ends the second one before it reaches the host,
    // so existing reminders are neither removed nor added twice.
    jvmtest::host::installRecording();
    data()->setLocalPush();
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(UserDataManagerTest, ReminderDueWithinFiveMinutesOrPastIsSkipped) {
    answer("KivGameUtils", "getTimeWithDelta", {"20240306090000"});
    // The first reply is 08:56 for a reminder due at 09:00, so it is 240 seconds ahead and inside
    // the five minutes. The second is 09:01, so the reminder is 60 seconds past.
    answer("KivGameUtils", "getLocalTimeWithDelta", {"20240306085600", "20240306090100"});
    answer("KivGameUtils", "getElapsedTimeInSec", {"-240", "60"});
    data()->setLocalPush();
    for (const std::string& call : hostCalls()) {
        EXPECT_EQ(call.find("addLocalPush"), std::string::npos) << call;
    }
    // The flag is set although nothing was scheduled, so a later call does not try the skipped
    // reminders again.
    EXPECT_TRUE(glanport::UserDefault::getInstance()->getBoolForKey("LOCALPUSHSET"));
}

// The menu index counts from 0. Kind and sub-index form the game's text key, for example 5|1.
struct Lesson {
    int menuIndex;
    int kind;
    int subIndex;
};

// Derives from googletest directly, so no recorded host is set up and the lookups must work
// without one.
class LessonTableTest : public ::testing::TestWithParam<Lesson> {};

TEST_P(LessonTableTest, GameAndLessonMapBothWays) {
    const Lesson& lesson = GetParam();
    const std::string game = std::to_string(lesson.kind) + "|" + std::to_string(lesson.subIndex);
    EXPECT_EQ(UserDataManager::it()->returnGameIdx(lesson.menuIndex), game);
    // Word numbers count from 1. Menu index 4 gives the game 5|1, and that game leads back to word
    // 5.
    EXPECT_EQ(UserDataManager::it()->returnWordIdx(game), lesson.menuIndex + 1);
    EXPECT_EQ(UserDataManager::it()->getCurrentWordIdxFromGame(lesson.kind, lesson.subIndex),
              lesson.menuIndex + 1);
}

// The rows cover menu indices 0 to 23 and pair kinds 3 to 6 with sub-indices 0 to 5, once each.
// The order follows no simple formula, so a change to the table has to be made here too.
INSTANTIATE_TEST_SUITE_P(AllLessons, LessonTableTest,
                         ::testing::Values(Lesson{0, 3, 0}, Lesson{1, 4, 0}, Lesson{2, 5, 0}, Lesson{3, 6, 0},
                                           Lesson{4, 5, 1}, Lesson{5, 3, 1}, Lesson{6, 4, 1}, Lesson{7, 6, 1},
                                           Lesson{8, 3, 2}, Lesson{9, 5, 2}, Lesson{10, 6, 2},
                                           Lesson{11, 4, 2}, Lesson{12, 5, 3}, Lesson{13, 6, 3},
                                           Lesson{14, 3, 3}, Lesson{15, 6, 4}, Lesson{16, 4, 3},
                                           Lesson{17, 5, 4}, Lesson{18, 4, 4}, Lesson{19, 6, 5},
                                           Lesson{20, 3, 4}, Lesson{21, 5, 5}, Lesson{22, 4, 5},
                                           Lesson{23, 3, 5}),
                         [](const auto& row) { return "Lesson" + std::to_string(row.param.menuIndex + 1); });

TEST(LessonTables, MenuIndexWrapsAroundTheTwentyFourLessons) {
    UserDataManager* data = UserDataManager::it();
    EXPECT_EQ(data->checkMenuIndex(24), 0);
    EXPECT_EQ(data->checkMenuIndex(-1), 23);
    EXPECT_EQ(data->checkMenuIndex(0), 0);
    EXPECT_EQ(data->checkMenuIndex(23), 23);
    // Previous from lesson 1's game is lesson 24's, next from lesson 2's bridge game is lesson 3's.
    EXPECT_EQ(data->returnGameIdx(data->checkMenuIndex(data->getCurrentWordIdxFromGame(3, 0) - 2)), "3|5");
    // Because word numbers start at 1, a word number used as a menu index already points to the
    // next lesson: game 4|0 is word 2, and index 2 holds 5|0. The previous lesson needs minus 2:
    // game 3|0 is word 1, which gives -1, wraps to 23 and finds 3|5.
    EXPECT_EQ(data->returnGameIdx(data->checkMenuIndex(data->getCurrentWordIdxFromGame(4, 0))), "5|0");
}

// Word number 0 means not found and cannot clash with a lesson, as those start at 1. The keys try
// a kind below the table, a sub-index past its end and text without a separator. Image names exist
// at 11 but are empty at 12 and -1.
TEST(LessonTables, UnknownGamesAndCostumesGiveEmptyAnswers) {
    UserDataManager* data = UserDataManager::it();
    EXPECT_EQ(data->returnWordIdx("2|0"), 0);
    EXPECT_EQ(data->returnWordIdx("3|6"), 0);
    EXPECT_EQ(data->returnWordIdx("garbage"), 0);
    EXPECT_EQ(data->getImageName(0), "bear");
    EXPECT_EQ(data->getImageName(5), "zarb");
    EXPECT_EQ(data->getImageName(11), "rabbit");
    EXPECT_EQ(data->getImageName(12), "");
    EXPECT_EQ(data->getImageName(-1), "");
}

}  // namespace
