package wimblet.common;

import wimblet.Host;

/** The camera preview laid over the engine's surface, and pictures taken with it. */
public final class CameraProxy {
    /** The state reported when the camera cannot be used (access denied). */
    public static final int STATE_DENIED = 6;

    public interface Service {
        /** Places the preview; x, y, width and height are fractions of the screen, x from the left edge. */
        void initCamera(float x, float y, float width, float height, boolean flag);

        void startCamera();

        void endCamera();

        void switchFace();

        void capture(String path);

        void registerToPhotoAlbum(String first, String second);
    }

    private CameraProxy() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void initCamera(float x, float y, float width, float height, boolean flag) {
        service().initCamera(x, y, width, height, flag);
    }

    public static void startCamera() {
        service().startCamera();
    }

    public static void endCamera() {
        service().endCamera();
    }

    public static void switchFace() {
        service().switchFace();
    }

    public static void capture(String path) {
        service().capture(path);
    }

    public static void registerToPhotoAlbum(String first, String second) {
        service().registerToPhotoAlbum(first, second);
    }

    // The camera's threads report through these; each call reaches the library on the engine thread.

    public static void reportState(int state) {
        Host.post(() -> nativeNotifyOnCameraProxyState(state));
    }

    public static void reportCaptureComplete(String request, boolean ok, String savedPath) {
        Host.post(() -> nativeNotifyOnCameraProxyCaptureComplete(request, ok, savedPath));
    }

    public static void reportRegisterPhotoAlbumComplete(String path, int result) {
        Host.post(() -> nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete(path, result));
    }

    static native void nativeNotifyOnCameraProxyState(int state);

    static native void nativeNotifyOnCameraProxyCaptureComplete(String request, boolean ok, String savedPath);

    static native void nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete(String path, int result);
}
