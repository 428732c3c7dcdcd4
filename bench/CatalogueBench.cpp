// The catalogue parse as the app makes it when the patcher completes (DataManager::parseData: JsonCpp, the
// albums and configuration, and the reconciliation with the files on the device through the host), against a
// bare JsonCpp parse of the same bytes. The bytes are the pack's catalogue, with the content server's address
// in place of its token as the server serves it. The host is the desktop host in a real Java VM: its property
// store and content proxy on a data directory of the benchmark's own, in which every album of the current
// language is on the device (files of the packs' sizes, verified checksums stored), as after the first
// downloads. The first parse, which stores every album's values, is not counted.
//
// Blocks of parses of each side run in turn, the order alternating each round, and the ratio is taken per
// round.
//
//   catalogue_bench [rounds] [parses per block]     (defaults 15 and 40)

#include <jni.h>
#include <json/reader.h>
#include <json/value.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "Classes/app/UserDataManager.h"
#include "base/strutil.h"
#include "bench/Samples.h"
#include "bridge/KivGameContentProxy.h"
#include "bridge/KivGameProperty.h"
#include "data/DataManager.h"
#include "support/JvmHarness.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kCataloguePath = PHONICS_PACK_DIR "/content/list_config.json";
constexpr const char* kContentToken = "@CONTENT_BASE@";
// What the launcher's content server answers for its address; any loopback address gives the same work.
constexpr const char* kContentBase = "http://127.0.0.1:41234";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "catalogue_bench: %s\n", what);
    std::exit(1);
}

void failOnJavaException(const char* what) {
    JNIEnv* env = jvmtest::env();
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        fail(what);
    }
}

std::string catalogueBytes() {
    std::ifstream in(kCataloguePath, std::ios::binary);
    if (!in) {
        fail("no catalogue in the pack; run ./dev assets");
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = text.find(kContentToken); at != std::string::npos; at = text.find(kContentToken, at)) {
        text.replace(at, std::strlen(kContentToken), kContentBase);
    }
    return text;
}

void setSystemProperty(const char* key, const std::string& value) {
    JNIEnv* env = jvmtest::env();
    jclass system = env->FindClass("java/lang/System");
    jmethodID set = env->GetStaticMethodID(system, "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    jstring keyText = env->NewStringUTF(key);
    jstring valueText = env->NewStringUTF(value.c_str());
    jobject previous = env->CallStaticObjectMethod(system, set, keyText, valueText);
    failOnJavaException("System.setProperty");
    if (previous) {
        env->DeleteLocalRef(previous);
    }
    env->DeleteLocalRef(valueText);
    env->DeleteLocalRef(keyText);
    env->DeleteLocalRef(system);
}

// The launcher's services on dataDir; the returned global reference closes them.
jobject installDesktopServices(const fs::path& dataDir) {
    setSystemProperty("phonics.data.dir", dataDir.string());
    setSystemProperty("phonics.headless", "true");
    setSystemProperty("phonics.content.url", kContentBase);
    JNIEnv* env = jvmtest::env();
    jclass configClass = env->FindClass("wimblet/desktop/DesktopConfig");
    failOnJavaException("DesktopConfig");
    jmethodID fromSystem =
        env->GetStaticMethodID(configClass, "fromSystemProperties", "()Lwimblet/desktop/DesktopConfig;");
    jobject config = env->CallStaticObjectMethod(configClass, fromSystem);
    failOnJavaException("DesktopConfig.fromSystemProperties");
    jclass servicesClass = env->FindClass("wimblet/desktop/DesktopServices");
    failOnJavaException("DesktopServices");
    jmethodID install = env->GetStaticMethodID(
        servicesClass, "install", "(Lwimblet/desktop/DesktopConfig;)Lwimblet/desktop/DesktopServices;");
    jobject services = env->CallStaticObjectMethod(servicesClass, install, config);
    failOnJavaException("DesktopServices.install");
    jobject kept = env->NewGlobalRef(services);
    env->DeleteLocalRef(services);
    env->DeleteLocalRef(servicesClass);
    env->DeleteLocalRef(config);
    env->DeleteLocalRef(configClass);
    return kept;
}

void closeDesktopServices(jobject services) {
    JNIEnv* env = jvmtest::env();
    jclass servicesClass = env->GetObjectClass(services);
    env->CallVoidMethod(services, env->GetMethodID(servicesClass, "close", "()V"));
    failOnJavaException("DesktopServices.close");
    env->DeleteLocalRef(servicesClass);
    env->DeleteGlobalRef(services);
}

// Puts every album of the current language on the device: a file of the pack's size where the content proxy
// keeps it (sparse: only its size is ever read here) and its checksum stored as verified.
void putEveryAlbumOnTheDevice(DataManager& data) {
    KivGameContentProxy* content = KivGameContentProxy::sharedInstance();
    for (int id : data.getAlbumIds()) {
        const WebData* web = data.getAlbumData(id)->getWebData();
        const fs::path file = content->getFilePathFromUrl(web->getUrl().c_str());
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).close();
        fs::resize_file(file, static_cast<uintmax_t>(web->getSize()));
        const std::string key =
            strutil::format("calced_npk_checksum_%d_%s", id, data.getAlbumData(id)->getLang().c_str());
        KivGameProperty::sharedInstance()->setString(key.c_str(), web->getChecksum());
    }
}

int downloadedAlbums(DataManager& data) {
    int count = 0;
    for (int id : data.getAlbumIds()) {
        count += data.getAlbumData(id)->isDownloaded() ? 1 : 0;
    }
    return count;
}

// The same reader settings as the library's, made for each parse as the library makes them.
bool bareParse(const std::string& text, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), &root, nullptr);
}

// Microseconds per parse of a block.
double timeBlock(int parses, const std::function<void()>& parse) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int i = 0; i < parses; ++i) {
        parse();
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / parses;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int parsesPerBlock = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    const std::string bytes = catalogueBytes();

    std::string pattern = (fs::temp_directory_path() / "phonics-catalogue-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        fail("cannot make a data directory");
    }
    const fs::path dataDir = pattern;

    jvmtest::VmOptions options;
    options.checkJni = false;
    options.countLocalRefs = false;
    jvmtest::startVm(options);
    jvmtest::host::uninstallAll();
    jobject services = installDesktopServices(dataDir);

    DataManager& data = *DataManager::shareInstance();
    data.setSelectedLocaleSource([] { return UserDataManager::it()->getSelectedLocale(); });
    data.parseData(bytes);
    putEveryAlbumOnTheDevice(data);
    data.parseData(bytes);
    const int albums = static_cast<int>(data.getAlbumIds().size());
    if (albums == 0 || downloadedAlbums(data) != albums) {
        fail("the albums did not all read as on the device");
    }

    // The parse, the bare parse (a tree made and dropped, as the parse's own is), and for the breakdown the
    // reconciliation alone (the parse's host calls).
    const std::function<void()> sides[3] = {[&] { data.parseData(bytes); },
                                            [&] {
                                                Json::Value root;
                                                if (!bareParse(bytes, root)) {
                                                    fail("the catalogue does not parse");
                                                }
                                            },
                                            [&] { data.refreshDatas(); }};
    // One uncounted block of each, so no side pays for the first touches of its code and data (and the host's
    // code is compiled).
    for (const auto& side : sides) {
        timeBlock(parsesPerBlock, side);
    }

    Samples parse;
    Samples bare;
    Samples reconcile;
    Samples ratio;
    for (int round = 0; round < rounds; ++round) {
        // Each round starts one side later than the one before.
        double micros[3];
        for (int i = 0; i < 3; ++i) {
            const int side = (round + i) % 3;
            micros[side] = timeBlock(parsesPerBlock, sides[side]);
        }
        parse.add(micros[0]);
        bare.add(micros[1]);
        reconcile.add(micros[2]);
        ratio.add(micros[0] / micros[1]);
    }
    if (downloadedAlbums(data) != albums) {
        fail("the albums changed state while measured");
    }

    std::printf("catalogue: %zu bytes, %d albums of \"%s\" on the device; %d rounds of %d parses a side\n",
                bytes.size(), albums, data.getAlbumData(data.getAlbumIds().front())->getLang().c_str(),
                rounds, parsesPerBlock);
    std::printf("%-40s %s\n", "DataManager::parseData, us", parse.describe("%.1f").c_str());
    std::printf("%-40s %s\n", "bare JsonCpp parse, us", bare.describe("%.1f").c_str());
    std::printf("%-40s %s\n", "of the parse: reconciliation alone, us", reconcile.describe("%.1f").c_str());
    std::printf("%-40s %s\n", "parseData / bare, per round", ratio.describe("%.3f").c_str());

    closeDesktopServices(services);
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
    return 0;
}
