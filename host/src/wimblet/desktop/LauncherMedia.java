package wimblet.desktop;

/**
 * The desktop launcher's media: its video player and camera, which decode, draw under the app's scene and play the
 * sound. The launcher binds these natives before it installs the services; without the launcher (tests, tools) they
 * are unbound and {@link #attached} is false, and the services keep time without pictures. Engine thread only.
 */
public final class LauncherMedia {
    /** Event kinds of {@link #nativePlayerEvents}, four numbers each: kind, flag, position, duration. */
    static final int EVENT_PREPARED = 1;
    static final int EVENT_PLAYING_INFO = 2;
    static final int EVENT_COMPLETE = 3;
    static final int EVENT_ERROR = 4;
    static final int EVENT_FIELDS = 4;

    private LauncherMedia() {}

    /** Whether a launcher is there to play and show media. */
    public static boolean attached() {
        try {
            return nativeAttached();
        } catch (UnsatisfiedLinkError unbound) {
            return false;
        }
    }

    static native boolean nativeAttached();

    static native void nativePlayerStart();

    static native void nativePlayerEnd();

    static native void nativePlayerLoadFile(String path);

    /** imageEntry "" when the video has no still. */
    static native void nativePlayerLoadPack(String packPath, String movieEntry, String imageEntry);

    static native void nativePlayerLoadUrl(String url);

    static native void nativePlayerPlay();

    static native void nativePlayerPause();

    static native void nativePlayerSeek(int positionMs);

    static native void nativePlayerSetViewMode(int mode);

    /** What the player reported since the last call. */
    static native int[] nativePlayerEvents();

    /** The preview's rectangle in fractions of the window, x from the left, y from the top. */
    static native void nativeCameraPlace(float x, float y, float width, float height);

    /**
     * Starts the preview from "auto" (a webcam when present, else the test picture), "test" or a device path.
     *
     * @return 0, or {@link wimblet.common.CameraProxy#STATE_DENIED} when no source can be used
     */
    static native int nativeCameraStart(String source);

    static native void nativeCameraEnd();

    /** The next source in turn; the same states as {@link #nativeCameraStart}. */
    static native int nativeCameraSwitch();

    /** A state to report since the last call (6: the camera stopped working), 0 when none. */
    static native int nativeCameraState();

    /** Saves what the preview shows as a PNG at the path. */
    static native boolean nativeCameraCapture(String path);
}
