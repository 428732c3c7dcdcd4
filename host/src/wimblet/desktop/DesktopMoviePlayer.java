package wimblet.desktop;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.OptionalLong;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import wimblet.common.MoviePlayerProxy;

/**
 * The desktop's video player. Under the launcher it is the launcher's own player ({@link LauncherMedia}): the video
 * is decoded, drawn under the app's scene and heard, and what the player reports is passed on here. Without the
 * launcher it is a player without a picture that keeps a video's clock as a real player would, so the library's
 * player screens still run through prepare, play, pause, seek and completion; the length then comes from the
 * video's MP4 header, or is 10 s when unreadable. Either way positions and durations are milliseconds and time
 * advances only with the engine's frames ({@link #onFrame}, called by the launcher's frame loop), so a paused or
 * stepped app sees a paused or stepped video.
 */
public final class DesktopMoviePlayer implements MoviePlayerProxy.Service {
    static final int FALLBACK_DURATION_MS = 10_000;
    static final double REPORT_INTERVAL_MS = 250;
    /** Frame steps such as 1/60 s do not add up exactly; a millionth of a millisecond is no later. */
    private static final double EPSILON_MS = 1e-6;
    private static final String TAG = "MoviePlayerProxy";

    private final DesktopConfig config;
    private final LibraryCallbacks library;
    private final ActivityLog log;
    private final boolean decoding;

    private boolean loaded;
    private boolean playing;
    private double position;
    private int duration;
    private double sinceReport;

    public DesktopMoviePlayer(DesktopConfig config, LibraryCallbacks library) {
        this.config = config;
        this.library = library;
        this.log = new ActivityLog(config.dataDir().resolve("player.jsonl"), TAG);
        this.decoding = LauncherMedia.attached();
    }

    @Override
    public synchronized void startMoviePlayer() {
        log.record("startMoviePlayer");
        if (decoding) {
            LauncherMedia.nativePlayerStart();
        }
    }

    @Override
    public synchronized void endMoviePlayer() {
        log.record("endMoviePlayer");
        unload();
        if (decoding) {
            LauncherMedia.nativePlayerEnd();
        }
    }

    private void unload() {
        loaded = false;
        playing = false;
        position = 0;
        duration = 0;
    }

    @Override
    public synchronized void loadMovie(String url) {
        log.record("loadMovie", "url", url);
        unload();
        if (decoding) {
            loadDecoded(url);
            return;
        }
        if (DesktopContentProxy.isHttpAddress(url)) {
            // A stream is not fetched just to learn its length.
            prepare(OptionalLong.empty());
            return;
        }
        Path file = resolve(url);
        if (file == null || !Files.isRegularFile(file)) {
            fail("no video at " + url);
            return;
        }
        try (InputStream in = Files.newInputStream(file)) {
            prepare(Mp4Duration.millisOf(in));
        } catch (IOException failure) {
            fail("cannot read " + file + ": " + failure);
        }
    }

    @Override
    public synchronized void loadMovieNPK(String packPath, String movieEntry, String imageEntry) {
        log.record("loadMovieNPK", "packPath", packPath, "movieEntry", movieEntry, "imageEntry", imageEntry);
        unload();
        Path pack = resolve(packPath);
        if (pack == null || !Files.isRegularFile(pack)) {
            fail("no pack at " + packPath);
            return;
        }
        if (decoding) {
            LauncherMedia.nativePlayerLoadPack(pack.toString(), movieEntry == null ? "" : movieEntry,
                    imageEntry == null ? "" : imageEntry);
            return;
        }
        try (ZipFile zip = new ZipFile(pack.toFile())) {
            ZipEntry entry = movieEntry == null ? null : zip.getEntry(movieEntry);
            if (entry == null) {
                fail(packPath + " holds no " + movieEntry);
                return;
            }
            try (InputStream in = zip.getInputStream(entry)) {
                prepare(Mp4Duration.millisOf(in));
            }
        } catch (IOException failure) {
            fail("cannot read the pack " + packPath + ": " + failure);
        }
    }

    private void loadDecoded(String url) {
        if (DesktopContentProxy.isHttpAddress(url)) {
            LauncherMedia.nativePlayerLoadUrl(url);
            return;
        }
        Path file = resolve(url);
        if (file == null || !Files.isRegularFile(file)) {
            fail("no video at " + url);
            return;
        }
        LauncherMedia.nativePlayerLoadFile(file.toString());
    }

    /** Relative paths (the intro's cover videos) are resources of the app, looked up in "player.resources". */
    private Path resolve(String path) {
        if (path == null || path.isEmpty()) {
            return null;
        }
        try {
            Path given = Paths.get(path);
            return given.isAbsolute() ? given : config.path("player.resources", Paths.get("").toAbsolutePath())
                    .resolve(given);
        } catch (java.nio.file.InvalidPathException bad) {
            return null;
        }
    }

    private void prepare(OptionalLong millis) {
        if (millis.isEmpty()) {
            DesktopLog.info(TAG, "the video's length is unknown; playing " + FALLBACK_DURATION_MS + " ms");
        }
        loaded = true;
        duration = (int) Math.min(Integer.MAX_VALUE, millis.orElse(FALLBACK_DURATION_MS));
        library.moviePrepared(true, 0, duration);
    }

    private void fail(String reason) {
        DesktopLog.warn(TAG, reason);
        library.movieError();
    }

    @Override
    public synchronized void play() {
        log.record("play");
        if (decoding) {
            LauncherMedia.nativePlayerPlay();
            return;
        }
        if (!loaded || playing) {
            return;
        }
        if (position >= duration) {
            position = 0;
        }
        playing = true;
        sinceReport = 0;
        reportInfo();
    }

    @Override
    public synchronized void pause() {
        log.record("pause");
        if (decoding) {
            LauncherMedia.nativePlayerPause();
            return;
        }
        if (!loaded || !playing) {
            return;
        }
        playing = false;
        reportInfo();
    }

    @Override
    public synchronized void seek(int position) {
        log.record("seek", "position", position);
        if (decoding) {
            LauncherMedia.nativePlayerSeek(position);
            return;
        }
        if (!loaded) {
            return;
        }
        this.position = Math.max(0, Math.min(duration, position));
        sinceReport = 0;
        reportInfo();
    }

    @Override
    public synchronized void setViewMode(int mode) {
        log.record("setViewMode", "mode", mode);
        if (decoding) {
            LauncherMedia.nativePlayerSetViewMode(mode);
        }
    }

    /** One frame of dt seconds passed: playing information about every 250 ms, completion at the end. */
    public synchronized void onFrame(double dt) {
        if (decoding) {
            passOnReports();
            return;
        }
        if (!playing || !(dt > 0)) {
            return;
        }
        position += dt * 1000;
        sinceReport += dt * 1000;
        if (position + EPSILON_MS >= duration) {
            position = duration;
            playing = false;
            reportInfo();
            library.movieComplete();
            return;
        }
        if (sinceReport + EPSILON_MS >= REPORT_INTERVAL_MS) {
            sinceReport = Math.max(0, sinceReport - REPORT_INTERVAL_MS);
            reportInfo();
        }
    }

    /** The launcher's player moved on with the frame already; what it reported goes to the library. */
    private void passOnReports() {
        int[] events = LauncherMedia.nativePlayerEvents();
        for (int at = 0; events != null && at + LauncherMedia.EVENT_FIELDS <= events.length;
                at += LauncherMedia.EVENT_FIELDS) {
            boolean flag = events[at + 1] != 0;
            int eventPosition = events[at + 2];
            int eventDuration = events[at + 3];
            switch (events[at]) {
                case LauncherMedia.EVENT_PREPARED -> library.moviePrepared(flag, eventPosition, eventDuration);
                case LauncherMedia.EVENT_PLAYING_INFO -> library.moviePlayingInfo(flag, eventPosition, eventDuration);
                case LauncherMedia.EVENT_COMPLETE -> library.movieComplete();
                case LauncherMedia.EVENT_ERROR -> library.movieError();
                default -> DesktopLog.warn(TAG, "unknown player event " + events[at]);
            }
        }
    }

    private void reportInfo() {
        library.moviePlayingInfo(playing, (int) Math.round(position), duration);
    }
}
