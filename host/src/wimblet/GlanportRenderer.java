package wimblet;

/**
 * The engine's GL renderer as the launcher drives it. Every method here runs on the engine thread (the thread that
 * owns the GL context); events from other threads reach the library only through {@link Host#post}. Positions are
 * frame pixels with the origin at the top left.
 */
public final class GlanportRenderer {
    /** The Android key code of Back, which is the only key the library handles. */
    public static final int KEYCODE_BACK = 4;

    private GlanportRenderer() {}

    /** The GL surface exists (again): the first call starts the app, later ones restore lost GL state. */
    public static void onSurfaceCreated(int width, int height, String environmentJson) {
        nativeInit(width, height, environmentJson);
    }

    /** One frame: the work other threads queued runs first, so its callbacks are seen by this frame. */
    public static void onDrawFrame() {
        Host.drainQueue();
        nativeRender();
    }

    public static void onTouchBegin(int id, float x, float y) {
        nativeTouchesBegin(id, x, y);
    }

    public static void onTouchesMove(int[] ids, float[] xs, float[] ys) {
        nativeTouchesMove(ids, xs, ys);
    }

    public static void onTouchEnd(int id, float x, float y) {
        nativeTouchesEnd(id, x, y);
    }

    public static void onTouchesCancel(int[] ids, float[] xs, float[] ys) {
        nativeTouchesCancel(ids, xs, ys);
    }

    /** @return whether the library used the key */
    public static boolean onKeyDown(int keyCode) {
        return nativeKeyDown(keyCode);
    }

    public static void onPause() {
        nativeOnPause();
    }

    public static void onResume() {
        nativeOnResume();
    }

    static native void nativeInit(int width, int height, String environmentJson);

    static native void nativeRender();

    static native void nativeTouchesBegin(int id, float x, float y);

    static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    static native void nativeTouchesEnd(int id, float x, float y);

    static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    static native boolean nativeKeyDown(int keyCode);

    static native void nativeOnPause();

    static native void nativeOnResume();
}
