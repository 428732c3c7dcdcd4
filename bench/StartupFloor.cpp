// The floor of the launcher's start on this machine: what any desktop run of the app must do before its first
// frame and after its last, and nothing more. It starts the same Java VM as the launcher (host.jar on the
// class path, the launcher's VM options), makes an off-screen EGL context of the launcher's default size,
// clears it once, waits for the clear, and destroys the VM.
//
//   startup_floor [host.jar]
//
// It prints "first frame" on standard error once the clear is done; startup_bench times that line and the
// exit.

#include <GLES2/gl2.h>

#include <cstdio>
#include <string>

#include "desktop/JvmHost.h"
#include "engine/renderer/HeadlessGLContext.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

}  // namespace

int main(int argc, char** argv) {
    const std::string hostJar = argc > 1 ? argv[1] : PHONICS_BENCH_HOST_JAR;
    // The launcher opens its surface before it starts the VM; so does the floor.
    glanport::HeadlessGLContext surface(kWidth, kHeight);
    if (!surface.isValid() || !surface.makeCurrent()) {
        std::fprintf(stderr, "startup_floor: no headless GL context\n");
        return 1;
    }
    std::string error;
    std::unique_ptr<JvmHost> vm = JvmHost::start(JvmOptions{hostJar, {}, nullptr}, error);
    if (!vm) {
        std::fprintf(stderr, "startup_floor: %s\n", error.c_str());
        return 1;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Reading a pixel waits for the clear, as a present would.
    if (surface.readPixels(0, 0, 1, 1).size() != 4) {
        std::fprintf(stderr, "startup_floor: the clear could not be read back\n");
        return 1;
    }
    std::fprintf(stderr, "first frame\n");
    return 0;
}
