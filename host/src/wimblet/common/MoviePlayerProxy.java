package wimblet.common;

import wimblet.Host;

/** The video player view laid over the engine's surface. Positions and durations are in the unit seek takes. */
public final class MoviePlayerProxy {
    public interface Service {
        void startMoviePlayer();

        void endMoviePlayer();

        void play();

        void pause();

        void seek(int position);

        /** A file path or an http(s) address. */
        void loadMovie(String url);

        /** Plays the entry movieEntry of the media pack at packPath, with imageEntry as its still. */
        void loadMovieNPK(String packPath, String movieEntry, String imageEntry);

        void setViewMode(int mode);
    }

    private MoviePlayerProxy() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void startMoviePlayer() {
        service().startMoviePlayer();
    }

    public static void endMoviePlayer() {
        service().endMoviePlayer();
    }

    public static void play() {
        service().play();
    }

    public static void pause() {
        service().pause();
    }

    public static void seek(int position) {
        service().seek(position);
    }

    public static void loadMovie(String url) {
        service().loadMovie(url);
    }

    public static void loadMovieNPK(String packPath, String movieEntry, String imageEntry) {
        service().loadMovieNPK(packPath, movieEntry, imageEntry);
    }

    public static void setViewMode(int mode) {
        service().setViewMode(mode);
    }

    // The player's threads report through these; each call reaches the library on the engine thread.

    public static void reportPrepared(boolean ok, int position, int duration) {
        Host.post(() -> nativeNotifyOnPrepareComplete(ok, position, duration));
    }

    public static void reportPlayingInfo(boolean playing, int position, int duration) {
        Host.post(() -> nativeNotifyOnPlayingInfo(playing, position, duration));
    }

    public static void reportComplete() {
        Host.post(MoviePlayerProxy::nativeNotifyOnMoviePlayerComplete);
    }

    public static void reportError() {
        Host.post(MoviePlayerProxy::nativeNotifyOnMoviePlayerError);
    }

    public static void reportScreenShot(byte[] image) {
        Host.post(() -> nativeNotifyOnScreenShotReceived(image));
    }

    static native void nativeNotifyOnPrepareComplete(boolean ok, int position, int duration);

    static native void nativeNotifyOnPlayingInfo(boolean playing, int position, int duration);

    static native void nativeNotifyOnMoviePlayerComplete();

    static native void nativeNotifyOnMoviePlayerError();

    static native void nativeNotifyOnScreenShotReceived(byte[] image);
}
