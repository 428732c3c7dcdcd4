#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/LaunchOptions.h"

class JvmHost;

// What the Java side needs to set the host up: the services ("desktop" or "recording"), the device the run
// pretends to be, and for the desktop services their data directory and the bundled content (empty: none).
struct HostSetup {
    std::string services;
    DeviceProfile device;
    bool headless = false;
    std::string dataDir;
    std::string contentDir;
};

// The host's Java side as the launcher drives it: the services (wimblet.Launcher) and the engine's GL
// renderer class (wimblet.GlanportRenderer), each call made on the engine thread. A call that throws is
// logged with its exception and reported as false, and the VM is left without a pending exception.
class JavaHost {
public:
    explicit JavaHost(JvmHost& jvm) : _jvm(jvm) {}
    ~JavaHost();
    JavaHost(const JavaHost&) = delete;
    JavaHost& operator=(const JavaHost&) = delete;

    // Finds the host classes; false when host.jar lacks them.
    bool bind(std::string& error);

    // False when the services asked for cannot be installed.
    bool installServices(const HostSetup& setup);
    // After a frame of dt seconds was drawn; false once the app has asked the host to end it.
    bool onFrame(double dt);
    void shutdown();
    std::optional<std::vector<std::string>> calls();
    // Where the installed services keep their files; empty when they keep none.
    std::string dataDirectory();
    bool answer(const std::string& kind, const std::vector<std::string>& values);

    bool onSurfaceCreated(int width, int height, const std::string& environmentJson);
    bool onDrawFrame();
    void onTouchBegin(int id, float x, float y);
    void onTouchesMove(const std::vector<int>& ids, const std::vector<float>& xs,
                       const std::vector<float>& ys);
    void onTouchEnd(int id, float x, float y);
    void onTouchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                         const std::vector<float>& ys);
    bool onKeyDown(int keyCode);
    void onPause();
    void onResume();

private:
    bool check(const char* what);
    jmethodID method(jclass owner, const char* name, const char* signature, std::string& error);
    jobjectArray textArray(const std::vector<std::string>& texts);
    jstring text(const std::string& value);
    std::string utf8(jstring value);
    // Three parallel arrays, as the renderer takes the fingers of one event.
    template <typename Call>
    void withTouchArrays(const std::vector<int>& ids, const std::vector<float>& xs,
                         const std::vector<float>& ys, Call call);

    JvmHost& _jvm;
    jclass _launcher = nullptr;
    jclass _renderer = nullptr;
    jclass _string = nullptr;
    jmethodID _installServices = nullptr;
    jmethodID _onFrame = nullptr;
    jmethodID _shutdown = nullptr;
    jmethodID _calls = nullptr;
    jmethodID _dataDirectory = nullptr;
    jmethodID _answer = nullptr;
    jmethodID _onSurfaceCreated = nullptr;
    jmethodID _onDrawFrame = nullptr;
    jmethodID _onTouchBegin = nullptr;
    jmethodID _onTouchesMove = nullptr;
    jmethodID _onTouchEnd = nullptr;
    jmethodID _onTouchesCancel = nullptr;
    jmethodID _onKeyDown = nullptr;
    jmethodID _onPause = nullptr;
    jmethodID _onResume = nullptr;
};
