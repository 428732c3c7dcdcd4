#pragma once

// The host's camera, a preview view over the engine's surface. Its events go to the one screen that owns the
// camera at the time; events that arrive while no screen does are dropped.

#include "bridge/CameraProxyHandler.h"
#include "bridge/CameraProxyInitParam.h"
#include "bridge/SingleHandler.h"

class CameraProxy {
public:
    static CameraProxy* sharedInstance();
    virtual ~CameraProxy() = default;

    void setHandler(CameraProxyHandler* handler);
    CameraProxyHandler* getHandler() const;

    void initCamera(CameraProxyInitParam param);
    void startCamera();
    void endCamera();
    // Between the front and the back camera.
    void switchFace();
    // A null path reaches the host as "".
    void capture(const char* path);
    void registerToPhotoAlbum(const char* first, const char* second);

private:
    CameraProxy() = default;

    SingleHandler<CameraProxyHandler> _handler;
};

void STATICCALL_CameraProxy_initCamera(float x, float y, float width, float height, bool flag);
void STATICCALL_CameraProxy_startCamera();
void STATICCALL_CameraProxy_endCamera();
void STATICCALL_CameraProxy_switchFace();
void STATICCALL_CameraProxy_capture(const char* path);
void STATICCALL_CameraProxy_registerToPhotoAlbum(const char* first, const char* second);
