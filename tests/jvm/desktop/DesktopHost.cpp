/*
 * Runs the Java desktop services and a local content server inside the test's JVM through JNI.
 * Installing closes earlier services, removes the recording host, builds a configuration and keeps
 * the new services in a global reference that the frame and close calls use. Content servers are
 * kept apart from that cycle, so closing the services leaves them running. Java calls are followed
 * by a check that aborts the process on an exception.
 */
#include "tests/jvm/desktop/DesktopHost.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "support/JvmHarness.h"

namespace jvmtest {

namespace {

// A global reference owned by this file. Non-null means that services are installed: install()
// sets it, close() releases it.
jobject g_services = nullptr;
// One server per served directory, each for the rest of the process.
std::map<std::string, jobject> g_servers;

// A failing set-up call means no test of this executable can run.
void checked(const char* what) {
    JNIEnv* e = env();
    // JNI forbids most calls while an exception is pending, so it has to be noticed right after
    // the call that raised it.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        std::fprintf(stderr, "desktop host: %s failed\n", what);
        std::abort();
    }
}

// Returns a local reference that the caller has to delete.
jclass findClass(const char* path) {
    jclass found = env()->FindClass(path);
    checked(path);
    return found;
}

jobject pathOf(const std::string& text) {
    JNIEnv* e = env();
    jclass paths = findClass("java/nio/file/Paths");
    jmethodID get =
        e->GetStaticMethodID(paths, "get", "(Ljava/lang/String;[Ljava/lang/String;)Ljava/nio/file/Path;");
    checked("Paths.get");
    jclass stringClass = findClass("java/lang/String");
    // Paths.get takes a variable number of strings, which JNI sees as an array parameter, so an
    // empty array must be passed.
    jobjectArray more = e->NewObjectArray(0, stringClass, nullptr);
    jstring first = e->NewStringUTF(text.c_str());
    jobject path = e->CallStaticObjectMethod(paths, get, first, more);
    checked("Paths.get");
    e->DeleteLocalRef(first);
    e->DeleteLocalRef(more);
    e->DeleteLocalRef(stringClass);
    e->DeleteLocalRef(paths);
    return path;
}

std::string textOf(jstring text) {
    const char* chars = env()->GetStringUTFChars(text, nullptr);
    // The characters are copied before the release, after which the pointer is no longer valid.
    std::string result(chars);
    env()->ReleaseStringUTFChars(text, chars);
    return result;
}

void setProperty(jobject properties, jmethodID set, const char* key, const std::string& value) {
    JNIEnv* e = env();
    jstring keyText = e->NewStringUTF(key);
    jstring valueText = e->NewStringUTF(value.c_str());
    jobject previous = e->CallObjectMethod(properties, set, keyText, valueText);
    checked(key);
    // Properties.setProperty returns the old value, which is null when the key is new. An old
    // value is one more local reference to free.
    if (previous) {
        e->DeleteLocalRef(previous);
    }
    e->DeleteLocalRef(valueText);
    e->DeleteLocalRef(keyText);
}

jobject configOf(const std::string& dataDir, const std::string& contentUrl) {
    JNIEnv* e = env();
    jclass propertiesClass = findClass("java/util/Properties");
    jobject properties = e->NewObject(propertiesClass, e->GetMethodID(propertiesClass, "<init>", "()V"));
    checked("new Properties");
    jmethodID set = e->GetMethodID(propertiesClass, "setProperty",
                                   "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Object;");
    setProperty(properties, set, "data.dir", dataDir);
    setProperty(properties, set, "content.url", contentUrl);
    setProperty(properties, set, "headless", "true");
    jclass configClass = findClass("wimblet/desktop/DesktopConfig");
    jmethodID of =
        e->GetStaticMethodID(configClass, "of", "(Ljava/util/Properties;)Lwimblet/desktop/DesktopConfig;");
    checked("DesktopConfig.of");
    jobject config = e->CallStaticObjectMethod(configClass, of, properties);
    checked("DesktopConfig.of");
    e->DeleteLocalRef(configClass);
    e->DeleteLocalRef(properties);
    e->DeleteLocalRef(propertiesClass);
    return config;
}

}  // namespace

std::string DesktopHost::startContentServer(const std::string& contentDir) {
    JNIEnv* e = env();
    jclass serverClass = findClass("wimblet/desktop/LocalContentServer");
    // The map creates a null entry for a new directory. Through this reference the started server
    // is stored in it, so a second call with the same directory finds it and starts nothing.
    jobject& running = g_servers[contentDir];
    if (!running) {
        jmethodID start = e->GetStaticMethodID(serverClass, "start",
                                               "(Ljava/nio/file/Path;I)Lwimblet/desktop/LocalContentServer;");
        checked("LocalContentServer.start");
        jobject root = pathOf(contentDir);
        jobject server = e->CallStaticObjectMethod(serverClass, start, root, 0);
        checked("LocalContentServer.start");
        // A local reference would not outlast this use, so a global one keeps the server reachable
        // for later calls.
        running = e->NewGlobalRef(server);
        e->DeleteLocalRef(server);
        e->DeleteLocalRef(root);
    }
    jmethodID baseUrl = e->GetMethodID(serverClass, "baseUrl", "()Ljava/lang/String;");
    auto base = static_cast<jstring>(e->CallObjectMethod(running, baseUrl));
    checked("LocalContentServer.baseUrl");
    std::string result = textOf(base);
    e->DeleteLocalRef(base);
    e->DeleteLocalRef(serverClass);
    return result;
}

void DesktopHost::install(const std::string& dataDir, const std::string& contentUrl) {
    // Closing comes first, because g_services is overwritten below and the earlier services could
    // then no longer be closed.
    close();
    JNIEnv* e = env();
    // The recording host is removed before the desktop services put themselves in its place.
    host::uninstallAll();
    jobject config = configOf(dataDir, contentUrl);
    jclass servicesClass = findClass("wimblet/desktop/DesktopServices");
    jmethodID install = e->GetStaticMethodID(
        servicesClass, "install", "(Lwimblet/desktop/DesktopConfig;)Lwimblet/desktop/DesktopServices;");
    checked("DesktopServices.install");
    jobject services = e->CallStaticObjectMethod(servicesClass, install, config);
    checked("DesktopServices.install");
    g_services = e->NewGlobalRef(services);
    e->DeleteLocalRef(services);
    e->DeleteLocalRef(servicesClass);
    e->DeleteLocalRef(config);
}

void DesktopHost::onFrame(double dt) {
    // Without installed services a frame does nothing, so the call is harmless before install()
    // and after close().
    if (!g_services) {
        return;
    }
    JNIEnv* e = env();
    jclass servicesClass = findClass("wimblet/desktop/DesktopServices");
    e->CallVoidMethod(g_services, e->GetMethodID(servicesClass, "onFrame", "(D)V"), static_cast<jdouble>(dt));
    checked("DesktopServices.onFrame");
    e->DeleteLocalRef(servicesClass);
}

void DesktopHost::close() {
    // Makes a repeated close do nothing. install() depends on this, as it closes first even when
    // nothing is installed.
    if (!g_services) {
        return;
    }
    JNIEnv* e = env();
    jclass servicesClass = findClass("wimblet/desktop/DesktopServices");
    e->CallVoidMethod(g_services, e->GetMethodID(servicesClass, "close", "()V"));
    checked("DesktopServices.close");
    e->DeleteLocalRef(servicesClass);
    // The Java close() has to run first, since it is called through this reference. Clearing the
    // pointer then turns later frame and close calls into no-ops.
    e->DeleteGlobalRef(g_services);
    g_services = nullptr;
}

}  // namespace jvmtest
