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
}
