#pragma once

// The screen that currently owns the host's camera. Texts are valid only during the call.

class CameraProxyHandler {
public:
    // The state in which the camera cannot be used (access denied); other states are informational.
    static constexpr int kStateDenied = 6;

    virtual void onCameraProxyState(int state) = 0;
    // request is what the capture was asked with, passed through by the host.
    virtual void onCameraProxyCaptureComplete(const char* request, bool ok, const char* savedPath) = 0;
    virtual void onCameraProxyRegisterPhotoAlbumComplete(const char* path, int result) = 0;
    virtual ~CameraProxyHandler() = default;
};
