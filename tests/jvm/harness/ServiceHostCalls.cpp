/*
 * Builds the table rows for the service proxies: notifications, web log, dialogs, app launch,
 * movie player, camera, kids lock, membership, patcher and permission. Each row pairs a call made
 * through the library's own API with the exact text the recording host should note for it, and
 * with the results expected when the host answers, stays silent or cannot be reached. The append
 * functions each add one group to a shared vector, and serviceHostCallCases() joins them. The
 * calls are stored as closures, so building the table makes no host call. The permission row is
 * returned by a function of its own.
 */
#include "tests/jvm/harness/ServiceHostCalls.h"

#include "bridge/CameraProxy.h"
#include "bridge/KidsLockProxy.h"
#include "bridge/KivGameAppLaunch.h"
#include "bridge/KivGameLocalPush.h"
#include "bridge/KivGameMsgBox.h"
#include "bridge/KivGamePatcher.h"
#include "bridge/KivGamePermission.h"
#include "bridge/KivGamePush.h"
#include "bridge/KivGameWebLog.h"
#include "bridge/MembershipProxy.h"
#include "bridge/MoviePlayerProxy.h"

namespace {

// Class paths in JNI form, with slashes instead of dots. Each must match the Java class the proxy
// looks up; the last part is also the name that opens the recorded line.
constexpr const char* kLocalPush = "wimblet/KivGameLocalPush";
constexpr const char* kPush = "wimblet/KivGamePush";
constexpr const char* kWebLog = "wimblet/KivGameWebLog";
constexpr const char* kMsgBox = "wimblet/KivGameMsgBox";
constexpr const char* kAppLaunch = "wimblet/KivGameAppLaunch";
constexpr const char* kPatcher = "wimblet/KivGamePatcher";
constexpr const char* kMoviePlayer = "wimblet/common/MoviePlayerProxy";
constexpr const char* kCamera = "wimblet/common/CameraProxy";
constexpr const char* kKidsLock = "wimblet/common/KidsLockProxy";
constexpr const char* kMembership = "wimblet/common/MembershipProxy";

// JNI method descriptors shared by several rows: argument types stand in the parentheses and the
// return type follows, V for void and Z for boolean. Rows with a rarer shape spell theirs out in
// place.
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kTwoStringsToBool = "(Ljava/lang/String;Ljava/lang/String;)Z";
constexpr const char* kStringToString = "(Ljava/lang/String;)Ljava/lang/String;";

// A call without arguments or result: the host records just its name.
HostCallCase plainCall(const std::string& name, const std::string& tag, const char* classPath,
                       const std::string& method, std::function<void()> call) {
    // The expected record is put together from tag and method, so "KivGamePush" and "registerPush"
    // give "KivGamePush.registerPush()". The empty answer keeps such a row out of answeringRows(),
    // and the three results stay "" because nothing() returns an empty string.
    return {name, tag, classPath, method, "()V", nothing(call), tag + "." + method + "()", {}, "", "", ""};
}

// One app description for the four app launch rows. isInstalled, runApp and getProperPkgName send
// the package name and URL scheme, while installApp sends the store and store id, so filling all
// four with different texts shows which of them a call picked.
KivGameAppLaunch::AppLaunchInfo companionApp() {
    KivGameAppLaunch::AppLaunchInfo info;
    info.store = "googlemarket";
    info.packageName = "wimblet.companion";
    info.urlScheme = "companion://open";
    info.storeId = "store-77";
    return info;
}

void appendNotificationRows(std::vector<HostCallCase>& rows) {
    // After the expected record come the scripted answer and the results for an answering, a
    // silent and an unreachable host. This call returns nothing, so the answer is empty and all
    // three results are "".
    rows.push_back(
        {"LocalPush_addLocalPush",
         "KivGameLocalPush",
         kLocalPush,
         "addLocalPush",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V",
         nothing([] {
             KivGameLocalPushItem item;
             item.key = "reminder_3";
             item.time = "20240305090000";
             item.message = "Come and sing!";
             item.kind = 1;
             // The spare fields hold text that must not appear in the record. The host method
             // takes five arguments, and the fifth has to be extra; if a spare were sent in its
             // place, the recorded line would differ.
             item.spare1 = "not for the host";
             item.spare2 = "nor this";
             item.spare3 = "nor this";
             item.extra = "fifth";
             KivGameLocalPush::sharedInstance()->addLocalPush(item);
         }),
         "KivGameLocalPush.addLocalPush(\"reminder_3\", \"20240305090000\", \"Come and sing!\", 1, "
         "\"fifth\")",
         {},
         "",
         "",
         ""});
    // Removal is by key alone: the key is the one the row above adds, but the rows do not depend
    // on each other and either can run by itself.
    rows.push_back({"LocalPush_removeLocalPush",
                    "KivGameLocalPush",
                    kLocalPush,
                    "removeLocalPush",
                    kOneString,
                    nothing([] { KivGameLocalPush::sharedInstance()->removeLocalPush("reminder_3"); }),
                    "KivGameLocalPush.removeLocalPush(\"reminder_3\")",
                    {},
                    "",
                    "",
                    ""});
    rows.push_back(plainCall("LocalPush_removeAllLocalPushes", "KivGameLocalPush", kLocalPush,
                             "removeAllLocalPushes",
                             [] { KivGameLocalPush::sharedInstance()->removeAllLocalPushes(); }));

    // The library's name and the host's differ here: setBadgeNumber on the proxy calls setBadgeCnt
    // in Java.
    rows.push_back({"Push_setBadgeNumber",
                    "KivGamePush",
                    kPush,
                    "setBadgeCnt",
                    "(I)V",
                    nothing([] { KivGamePush::sharedInstance()->setBadgeNumber(3); }),
                    "KivGamePush.setBadgeCnt(3)",
                    {},
                    "",
                    "",
                    ""});
    // There is no separate host method for clearing. It is the same setBadgeCnt with 0, so this
    // row differs from the previous one only in its call and its recorded number.
    rows.push_back({"Push_clearBadgeNumber",
                    "KivGamePush",
                    kPush,
                    "setBadgeCnt",
                    "(I)V",
                    nothing([] { KivGamePush::sharedInstance()->clearBadgeNumber(); }),
                    "KivGamePush.setBadgeCnt(0)",
                    {},
                    "",
                    "",
                    ""});
    // Here proxy and host use the same method name, unlike the two rows that follow.
    rows.push_back(plainCall("Push_registerServiceAtFirstTime", "KivGamePush", kPush,
                             "registerServiceAtFirstTime",
                             [] { KivGamePush::sharedInstance()->registerServiceAtFirstTime(); }));
    // registerService and unregisterService reach the host as registerPush and unregisterPush. The
    // method given here is the Java one, because the record is built from it.
    rows.push_back(plainCall("Push_registerService", "KivGamePush", kPush, "registerPush",
                             [] { KivGamePush::sharedInstance()->registerService(); }));
    rows.push_back(plainCall("Push_unregisterService", "KivGamePush", kPush, "unregisterPush",
                             [] { KivGamePush::sharedInstance()->unregisterService(); }));

    // The web log rows call the free STATICCALL functions directly. Name and value are both
    // strings, so an exchange would still fit the signature and only the record would show it.
    rows.push_back({"WebLog_addLogArgs",
                    "KivGameWebLog",
                    kWebLog,
                    "addLogArgs",
                    "(Ljava/lang/String;Ljava/lang/String;)V",
                    nothing([] { STATICCALL_KivGameWebLog_addLogArgs("item_name", "http://cdn/a01.npk"); }),
                    "KivGameWebLog.addLogArgs(\"item_name\", \"http://cdn/a01.npk\")",
                    {},
                    "",
                    "",
                    ""});
    // The log name travels with this call, while the arguments were handed over earlier by
    // separate addLogArgs calls; the record therefore holds a single string.
    rows.push_back({"WebLog_sendLog",
                    "KivGameWebLog",
                    kWebLog,
                    "sendLog",
                    kOneString,
                    nothing([] { STATICCALL_KivGameWebLog_sendLog("download_complete"); }),
                    "KivGameWebLog.sendLog(\"download_complete\")",
                    {},
                    "",
                    "",
                    ""});
}

// The message box rows go through free functions and return nothing. The app launch rows go
// through the singleton and bring a result back, so they are the first in this table with an
// answer to check.
void appendDialogRows(std::vector<HostCallCase>& rows) {
    rows.push_back(plainCall("MsgBox_reset", "KivGameMsgBox", kMsgBox, "reset",
                             [] { STATICCALL_KivGameMsgBox_reset(); }));
    // A button is described by one string, which must reach the host exactly as given.
    rows.push_back({"MsgBox_addBtn",
                    "KivGameMsgBox",
                    kMsgBox,
                    "addBtn",
                    kOneString,
                    nothing([] { STATICCALL_KivGameMsgBox_addBtn("btn_ok"); }),
                    "KivGameMsgBox.addBtn(\"btn_ok\")",
                    {},
                    "",
                    "",
                    ""});
    // The two numbers differ so that the record shows their order: 12 is the third argument and
    // 4361 the fourth. Both are plain ints, and swapping them would compile.
    rows.push_back({"MsgBox_showMsgBox",
                    "KivGameMsgBox",
                    kMsgBox,
                    "showMsgBox",
                    "(Ljava/lang/String;Ljava/lang/String;II)V",
                    nothing([] { STATICCALL_KivGameMsgBox_showMsgBox("Info", "No network", 12, 4361); }),
                    "KivGameMsgBox.showMsgBox(\"Info\", \"No network\", 12, 4361)",
                    {},
                    "",
                    "",
                    ""});
    // The signature equals that of showMsgBox, so only the method name and the record tell the two
    // apart. The 0 in last place must be passed on like any other number.
    rows.push_back({"MsgBox_showMsgInputBox",
                    "KivGameMsgBox",
                    kMsgBox,
                    "showMsgInputBox",
                    "(Ljava/lang/String;Ljava/lang/String;II)V",
                    nothing([] { STATICCALL_KivGameMsgBox_showMsgInputBox("Name", "Who are you?", 13, 0); }),
                    "KivGameMsgBox.showMsgInputBox(\"Name\", \"Who are you?\", 13, 0)",
                    {},
                    "",
                    "",
                    ""});

    // With the scripted answer the result is "true". A silent host leaves Java's zero, which reads
    // as "false", and an unreachable host gives "false" as well, so a caller cannot tell those two
    // cases from an app that is not installed.
    rows.push_back({"AppLaunch_isInstalled",
                    "KivGameAppLaunch",
                    kAppLaunch,
                    "isInstalled",
                    kTwoStringsToBool,
                    returning([] {
                        auto info = companionApp();
                        return KivGameAppLaunch::sharedInstance()->isInstalled(info);
                    }),
                    "KivGameAppLaunch.isInstalled(\"wimblet.companion\", \"companion://open\")",
                    {"true"},
                    "true",
                    "false",
                    "false"});
    // Sends the same two strings as isInstalled, so the method name in the record is what proves
    // that the right host method was called.
    rows.push_back({"AppLaunch_runApp",
                    "KivGameAppLaunch",
                    kAppLaunch,
                    "runApp",
                    kTwoStringsToBool,
                    returning([] {
                        auto info = companionApp();
                        return KivGameAppLaunch::sharedInstance()->runApp(info);
                    }),
                    "KivGameAppLaunch.runApp(\"wimblet.companion\", \"companion://open\")",
                    {"true"},
                    "true",
                    "false",
                    "false"});
    // Neither the package name nor the URL scheme is sent here. The host gets the store, the store
    // id and the two extras, in that order.
    rows.push_back({"AppLaunch_installApp",
                    "KivGameAppLaunch",
                    kAppLaunch,
                    "installApp",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z",
                    returning([] {
                        auto info = companionApp();
                        // companionApp() leaves the extras unset, so they are filled here with
                        // texts that show which position each one takes.
                        info.installExtra1 = "fifth";
                        info.installExtra2 = "sixth";
                        return KivGameAppLaunch::sharedInstance()->installApp(info);
                    }),
                    "KivGameAppLaunch.installApp(\"googlemarket\", \"store-77\", \"fifth\", \"sixth\")",
                    {"true"},
                    "true",
                    "false",
                    "false"});
    // The answer differs from the package name that was sent, so a proxy that merely handed its
    // input back would fail. Null from a silent host and a failed call both become an empty
    // string.
    rows.push_back({"AppLaunch_getProperPkgName",
                    "KivGameAppLaunch",
                    kAppLaunch,
                    "getProperPkgName",
                    "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                    returning([] {
                        auto info = companionApp();
                        return KivGameAppLaunch::sharedInstance()->getProperPkgName(info);
                    }),
                    "KivGameAppLaunch.getProperPkgName(\"wimblet.companion\", \"companion://open\")",
                    {"wimblet.companion.amazon"},
                    "wimblet.companion.amazon",
                    "",
                    ""});
}

// The singleton is fetched while the table is built and its pointer is copied into the closures,
// so the object has to live until the last row has run.
void appendPlayerAndCameraRows(std::vector<HostCallCase>& rows) {
    MoviePlayerProxy* player = MoviePlayerProxy::sharedInstance();
    rows.push_back(plainCall("Movie_startMoviePlayer", "MoviePlayerProxy", kMoviePlayer, "startMoviePlayer",
                             [player] { player->startMoviePlayer(); }));
    rows.push_back(plainCall("Movie_endMoviePlayer", "MoviePlayerProxy", kMoviePlayer, "endMoviePlayer",
                             [player] { player->endMoviePlayer(); }));
    rows.push_back(
        plainCall("Movie_play", "MoviePlayerProxy", kMoviePlayer, "play", [player] { player->play(); }));
    rows.push_back(
        plainCall("Movie_pause", "MoviePlayerProxy", kMoviePlayer, "pause", [player] { player->pause(); }));
    // The position is passed on without conversion: 41500 goes in and 41500 is recorded.
    rows.push_back({"Movie_seek",
                    "MoviePlayerProxy",
                    kMoviePlayer,
                    "seek",
                    "(I)V",
                    nothing([player] { player->seek(41500); }),
                    "MoviePlayerProxy.seek(41500)",
                    {},
                    "",
                    "",
                    ""});
    // The whole address goes to the host as one string; the proxy is not expected to split or
    // alter it.
    rows.push_back({"Movie_loadMovie",
                    "MoviePlayerProxy",
                    kMoviePlayer,
                    "loadMovie",
                    kOneString,
                    nothing([player] { player->loadMovie("https://cdn/intro.mp4"); }),
                    "MoviePlayerProxy.loadMovie(\"https://cdn/intro.mp4\")",
                    {},
                    "",
                    "",
                    ""});
    // Three strings in a row, so the record fixes their order: the pack file first, then the
    // movie's name in it, then the picture's.
    rows.push_back({"Movie_loadMovieNPK",
                    "MoviePlayerProxy",
                    kMoviePlayer,
                    "loadMovieNPK",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                    nothing([player] { player->loadMovieNPK("/data/a01.npk", "song.mp4", "s.jpg"); }),
                    "MoviePlayerProxy.loadMovieNPK(\"/data/a01.npk\", \"song.mp4\", \"s.jpg\")",
                    {},
                    "",
                    "",
                    ""});
    // An int like the argument of seek, so the two rows share a signature and differ in method
    // name and number.
    rows.push_back({"Movie_setViewMode",
                    "MoviePlayerProxy",
                    kMoviePlayer,
                    "setViewMode",
                    "(I)V",
                    nothing([player] { player->setViewMode(5); }),
                    "MoviePlayerProxy.setViewMode(5)",
                    {},
                    "",
                    "",
                    ""});

    CameraProxy* camera = CameraProxy::sharedInstance();
    // The four numbers are sums of powers of two, such as 0.75 = 1/2 + 1/4, so a float holds them
    // exactly and the recorded text has no rounding digits. They also differ from one another,
    // which shows a swapped position or size.
    rows.push_back({"Camera_initCamera",
                    "CameraProxy",
                    kCamera,
                    "initCamera",
                    "(FFFFZ)V",
                    nothing([camera] {
                        CameraProxyInitParam param;
                        param.x = 0.125f;
                        param.y = 0.25f;
                        param.width = 0.5f;
                        param.height = 0.75f;
                        param.flag = true;
                        camera->initCamera(param);
                    }),
                    "CameraProxy.initCamera(0.125, 0.25, 0.5, 0.75, true)",
                    {},
                    "",
                    "",
                    ""});
    // The next three rows have no arguments and keep the proxy's method names on the host side.
    rows.push_back(plainCall("Camera_startCamera", "CameraProxy", kCamera, "startCamera",
                             [camera] { camera->startCamera(); }));
    rows.push_back(plainCall("Camera_endCamera", "CameraProxy", kCamera, "endCamera",
                             [camera] { camera->endCamera(); }));
    rows.push_back(plainCall("Camera_switchFace", "CameraProxy", kCamera, "switchFace",
                             [camera] { camera->switchFace(); }));
    rows.push_back({"Camera_capture",
                    "CameraProxy",
                    kCamera,
                    "capture",
                    kOneString,
                    nothing([camera] { camera->capture("/data/face_01.png"); }),
                    "CameraProxy.capture(\"/data/face_01.png\")",
                    {},
                    "",
                    "",
                    ""});
    // A null path must arrive as an empty string and not as a Java null. The patcher treats its
    // null arguments differently, as its row without ids shows.
    rows.push_back({"Camera_captureWithoutPath",
                    "CameraProxy",
                    kCamera,
                    "capture",
                    kOneString,
                    nothing([camera] { camera->capture(nullptr); }),
                    "CameraProxy.capture(\"\")",
                    {},
                    "",
                    "",
                    ""});
    // The file path goes first and the album name second. Both are strings, so the record is what
    // checks the order.
    rows.push_back({"Camera_registerToPhotoAlbum",
                    "CameraProxy",
                    kCamera,
                    "registerToPhotoAlbum",
                    "(Ljava/lang/String;Ljava/lang/String;)V",
                    nothing([camera] { camera->registerToPhotoAlbum("/data/face_01.png", "Phonics"); }),
                    "CameraProxy.registerToPhotoAlbum(\"/data/face_01.png\", \"Phonics\")",
                    {},
                    "",
                    "",
                    ""});
}

void appendGateAndAccountRows(std::vector<HostCallCase>& rows) {
    // The number given to the gate must come back in the record unchanged.
    rows.push_back({"KidsLock_showKidsLock",
                    "KidsLockProxy",
                    kKidsLock,
                    "showKidsLock",
                    "(I)V",
                    nothing([] { STATICCALL_KidsLockProxy_showKidsLock(9); }),
                    "KidsLockProxy.showKidsLock(9)",
                    {},
                    "",
                    "",
                    ""});

    MembershipProxy* membership = MembershipProxy::sharedInstance();
    // Pairs each host method with the proxy operation that should call it. Most names are equal,
    // but the three agreement pages gain an "open" prefix on the host side, so the text cannot be
    // derived from the operation. A new page without arguments needs just one more line here.
    const std::vector<std::pair<std::string, void (MembershipProxy::*)()>> pages = {
        {"openServiceAgree1", &MembershipProxy::serviceAgree1},
        {"openServiceAgree2", &MembershipProxy::serviceAgree2},
        {"openServiceAgree3", &MembershipProxy::serviceAgree3},
        {"privacyKo", &MembershipProxy::privacyKo},
        {"privacyEn", &MembershipProxy::privacyEn},
        {"openSourceLicense", &MembershipProxy::openSourceLicense},
        {"termsAndConditions", &MembershipProxy::termsAndConditions},
        {"signUp", &MembershipProxy::signUp},
        {"signIn", &MembershipProxy::signIn},
        {"signOut", &MembershipProxy::signOut},
        {"myInfo", &MembershipProxy::myInfo},
        {"checkAuthorized", &MembershipProxy::checkAuthorized},
        {"moreApps", &MembershipProxy::moreApps},
    };
    for (const auto& [method, operation] : pages) {
        // In C++17 a lambda cannot capture a structured binding, so the member pointer is copied
        // into an ordinary variable first.
        auto page = operation;
        // For signUp this gives the row name "Membership_signUp" and the record
        // "MembershipProxy.signUp()". The operation is applied to the singleton only when the row
        // runs.
        rows.push_back(plainCall("Membership_" + method, "MembershipProxy", kMembership, method,
                                 [membership, page] { (membership->*page)(); }));
    }
    // This page takes an address, so it does not fit the table of operations without arguments and
    // gets a full row.
    rows.push_back({"Membership_openWebPage",
                    "MembershipProxy",
                    kMembership,
                    "openWebPage",
                    kOneString,
                    nothing([membership] { membership->openWebPage("https://phonics.invalid/notice"); }),
                    "MembershipProxy.openWebPage(\"https://phonics.invalid/notice\")",
                    {},
                    "",
                    "",
                    ""});
}

void appendPatcherRows(std::vector<HostCallCase>& rows) {
    // Shared by the closures below in the same way as the player and camera pointers.
    KivGamePatcher* patcher = KivGamePatcher::sharedInstance();
    rows.push_back({"Patcher_initPatcher",
                    "KivGamePatcher",
                    kPatcher,
                    "initPatcher",
                    "(Ljava/lang/String;Ljava/lang/String;)V",
                    nothing([patcher] { patcher->initPatcher("cms-7", "market-3"); }),
                    "KivGamePatcher.initPatcher(\"cms-7\", \"market-3\")",
                    {},
                    "",
                    "",
                    ""});
    // Both ids are passed as null and must reach the host as Java nulls, which the record writes
    // as null without quotes. An empty string would be recorded as "" and fail the row.
    rows.push_back({"Patcher_initPatcherWithoutIds",
                    "KivGamePatcher",
                    kPatcher,
                    "initPatcher",
                    "(Ljava/lang/String;Ljava/lang/String;)V",
                    nothing([patcher] { patcher->initPatcher(nullptr, nullptr); }),
                    "KivGamePatcher.initPatcher(null, null)",
                    {},
                    "",
                    "",
                    ""});
    // The answer holds quotes and brackets and has to come back character for character, since the
    // proxy returns the raw text. With no answer or no host the result is an empty string, which a
    // caller must expect before parsing it.
    rows.push_back({"Patcher_getListConfig",
                    "KivGamePatcher",
                    kPatcher,
                    "getListConfig",
                    "()Ljava/lang/String;",
                    returning([patcher] { return patcher->getListConfig(); }),
                    "KivGamePatcher.getListConfig()",
                    {"{\"album_list\":[]}"},
                    "{\"album_list\":[]}",
                    "",
                    ""});
    // Address in, local path out: the two texts differ, so the result can only have come from the
    // host's answer.
    rows.push_back({"Patcher_getPatchFilePath",
                    "KivGamePatcher",
                    kPatcher,
                    "getPatchFilePath",
                    kStringToString,
                    returning([patcher] { return patcher->getPatchFilePath("http://cdn/config.json"); }),
                    "KivGamePatcher.getPatchFilePath(\"http://cdn/config.json\")",
                    {"/data/patch/config.json"},
                    "/data/patch/config.json",
                    "",
                    ""});
    // Silent and unreachable hosts both read as "false", so a file counts as missing whenever the
    // host gives no answer.
    rows.push_back({"Patcher_isPatchFileExist",
                    "KivGamePatcher",
                    kPatcher,
                    "isPatchFileExist",
                    "(Ljava/lang/String;)Z",
                    returning([patcher] { return patcher->isPatchFileExist("http://cdn/config.json"); }),
                    "KivGamePatcher.isPatchFileExist(\"http://cdn/config.json\")",
                    {"true"},
                    "true",
                    "false",
                    "false"});
    // The digest is simply the scripted answer, so no file has to exist at this path. The row
    // checks that the path goes out and the text comes back unchanged.
    rows.push_back({"Patcher_calcMD5",
                    "KivGamePatcher",
                    kPatcher,
                    "calcMD5",
                    kStringToString,
                    returning([patcher] { return patcher->calcMD5("/data/a01.npk"); }),
                    "KivGamePatcher.calcMD5(\"/data/a01.npk\")",
                    {"9e107d9d372bb6826bd81d3542a419d6"},
                    "9e107d9d372bb6826bd81d3542a419d6",
                    "",
                    ""});
    // The result is the text itself with no separate sign of failure: an empty string stands for a
    // silent host as well as for an unreachable one.
    rows.push_back({"Patcher_getTextDataFromUrl",
                    "KivGamePatcher",
                    kPatcher,
                    "getTextDataFromUrl",
                    kStringToString,
                    returning([patcher] { return patcher->getTextDataFromUrl("http://cdn/notice.txt"); }),
                    "KivGamePatcher.getTextDataFromUrl(\"http://cdn/notice.txt\")",
                    {"hello"},
                    "hello",
                    "",
                    ""});
    rows.push_back(plainCall("Patcher_showEvents", "KivGamePatcher", kPatcher, "showEvents",
                             [patcher] { patcher->showEvents(); }));
    // The flag is sent as true because false is also Java's zero value, and a lost argument could
    // then pass unnoticed.
    rows.push_back({"Patcher_setStartWithoutVersionInfo",
                    "KivGamePatcher",
                    kPatcher,
                    "setStartWithoutVersionInfo",
                    "(Z)V",
                    nothing([patcher] { patcher->setStartWithoutVersionInfo(true); }),
                    "KivGamePatcher.setStartWithoutVersionInfo(true)",
                    {},
                    "",
                    "",
                    ""});
}

}  // namespace

// Row names become gtest test names through HostCallCaseName, so across these groups they have to
// be unique and made of letters, digits and underscores. A new group takes effect once its append
// function is called here.
std::vector<HostCallCase> serviceHostCallCases() {
    std::vector<HostCallCase> rows;
    appendNotificationRows(rows);
    appendDialogRows(rows);
    appendPlayerAndCameraRows(rows);
    appendGateAndAccountRows(rows);
    appendPatcherRows(rows);
    return rows;
}

// This row does not follow the usual pattern. The host method returns void, yet the library's
// function has a result, so there is no answer to script and answeringRows() leaves the row out. A
// host that merely receives the call gives "true", where the other boolean rows expect "false"
// without an answer.
std::vector<HostCallCase> permissionHostCallCases() {
    return {{"Permission_requestPermission",
             "KivGamePermission",
             "wimblet/KivGamePermission",
             "requestPermission",
             "(IILjava/lang/String;Z)V",
             // The result says whether the host received the request.
             returning([] {
                 // The true that comes back means the request was delivered, not that the
                 // permission was granted. An unreachable host makes it false.
                 return STATICCALL_KivGamePermission_requestPermission(4660, 1, "camera please", true);
             }),
             "KivGamePermission.requestPermission(4660, 1, \"camera please\", true)",
             {},
             "",
             "true",
             "false"}};
}
