package wimblet;

import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import java.util.function.Supplier;
import wimblet.desktop.DesktopConfig;
import wimblet.desktop.DesktopLog;
import wimblet.desktop.DesktopServices;
import wimblet.desktop.LocalContentServer;
import wimblet.recording.Recorder;

/**
 * What the desktop launcher asks of the Java side: which services serve the host classes, the device the run
 * pretends to be, the bundled content service, the scripted answers of dialogs, and the host-call log. The single
 * place that sets the host up for a launcher run.
 */
public final class Launcher {
    public static final String DESKTOP = "desktop";
    public static final String RECORDING = "recording";
    private static final String TAG = "Launcher";
    /** Where the launcher's app reads its resources from (set by the launcher before the VM starts). */
    private static final String RESOURCE_ROOT_VARIABLE = "GLANPORT_RESOURCE_ROOT";
    /** How long the patcher, or the end of the run, waits for the bundled server to be up. */
    private static final long CONTENT_SERVER_START_SECONDS = 30;

    private static DesktopServices desktopServices;
    private static CompletableFuture<LocalContentServer> contentServer;
    private static volatile boolean endRequested;
    private static String dataDirectory = "";
    private static String installed = "";
    private static ScriptedAnswers answers;

    private Launcher() {}

    /**
     * Installs the services a run asked for, "desktop" or "recording"; the device facts are answered from the given
     * values either way. The desktop services keep their files in dataDir (empty: their default place) and, unless
     * a content service is configured, download from a loopback server started on contentDir (empty: none).
     *
     * @return the kind installed, or null when the services cannot be installed
     */
    public static String installServices(String choice, int dpi, boolean padSize, boolean headless, String dataDir,
            String contentDir) {
        if (choice.equals(DESKTOP)) {
            if (!installDesktop(desktopConfig(dpi, padSize, headless, dataDir), contentDir)) {
                return null;
            }
        } else if (choice.equals(RECORDING)) {
            installRecording(dpi, padSize);
        } else {
            DesktopLog.warn(TAG, "no services called \"" + choice + "\"");
            return null;
        }
        if (!choice.equals(DESKTOP)) {
            dataDirectory = "";
        }
        installed = choice;
        endRequested = false;
        answers = ScriptedAnswers.install(installed.equals(RECORDING));
        return installed;
    }

    /**
     * The engine drew a frame of dt seconds; services that keep time with the app advance.
     *
     * @return false once the app has asked the host to end it
     */
    public static boolean onFrame(double dt) {
        if (desktopServices != null) {
            desktopServices.onFrame(dt);
        }
        return !endRequested;
    }

    /**
     * The run is over: downloads and the patcher stop, then the content server (last, because its closing
     * connections let the services' idle HTTP thread end).
     */
    public static void shutdown() {
        if (desktopServices != null) {
            desktopServices.close();
            desktopServices = null;
        }
        if (contentServer != null) {
            // A server still starting is waited for, so that it is stopped rather than left serving.
            LocalContentServer server = startedServer(contentServer);
            if (server != null) {
                server.stop();
            }
            contentServer = null;
        }
    }

    /** Where the desktop services keep their files, so the engine's own files go there too; "" for the others. */
    public static String dataDirectory() {
        return dataDirectory;
    }

    /** Every host call so far as the recording services describe it; null when they are not installed. */
    public static String[] calls() {
        return installed.equals(RECORDING) ? Recorder.calls() : null;
    }

    /**
     * Queues a scripted answer: kind "msgbox" (button number, then the text of an input box if any), "permission"
     * ("granted" or "denied") or "kidslock" ("pass" or "fail"). It answers the oldest request of that kind still
     * unanswered, or the next one the library makes.
     *
     * @return false for an unknown kind or value
     */
    public static boolean answer(String kind, String[] values) {
        return answers != null && answers.add(kind, values);
    }

    // The launcher's device and surface win over a configuration file: they are what the library sees. A headless
    // run has nobody to click a dialog, so dialogs answer from the configuration even where a display exists.
    private static DesktopConfig desktopConfig(int dpi, boolean padSize, boolean headless, String dataDir) {
        DesktopConfig config = DesktopConfig.fromSystemProperties()
                .with("dpi", Integer.toString(dpi))
                .with("pad.size", Boolean.toString(padSize));
        if (headless) {
            config = config.with("headless", "true");
        }
        if (!dataDir.isEmpty()) {
            config = config.with("data.dir", dataDir);
        }
        // The app names its own videos (the intro's cover) relative to its resources, which the launcher chose.
        String resources = System.getenv(RESOURCE_ROOT_VARIABLE);
        if (resources != null && !resources.isEmpty() && config.text("player.resources", "").isEmpty()) {
            config = config.with("player.resources", resources);
        }
        return config;
    }

    private static boolean installDesktop(DesktopConfig config, String contentDir) {
        DesktopLog.info(TAG, "app videos from " + config.path("player.resources", Paths.get("").toAbsolutePath()));
        Supplier<String> contentBase = config::contentBase;
        if (config.contentBase().isEmpty() && !contentDir.isEmpty()) {
            // Only the patcher needs the server, and it asks on its own thread: the server starts beside the app's
            // first frames instead of before them.
            CompletableFuture<LocalContentServer> starting =
                    startContentServer(Paths.get(contentDir), config.number("content.rate", 0), config.dataDir());
            contentServer = starting;
            contentBase = () -> {
                LocalContentServer server = startedServer(starting);
                return server == null ? "" : server.baseUrl();
            };
        } else {
            logDataAndContent(config.dataDir(), config.contentBase().isEmpty() ? "none" : config.contentBase());
        }
        desktopServices = DesktopServices.install(config, contentBase);
        dataDirectory = config.dataDir().toString();
        // Ending the app is the launcher's frame loop's business; the library asks on the engine thread.
        desktopServices.utils().setTerminateHandler(() -> endRequested = true);
        return true;
    }

    private static void logDataAndContent(Path dataDir, String content) {
        DesktopLog.info(TAG, "data directory " + dataDir + ", content service " + content);
    }

    private static CompletableFuture<LocalContentServer> startContentServer(Path contentDir, long rate, Path dataDir) {
        CompletableFuture<LocalContentServer> starting = new CompletableFuture<>();
        Thread starter = new Thread(() -> {
            try {
                LocalContentServer server = LocalContentServer.start(contentDir, 0, rate);
                logDataAndContent(dataDir, server.baseUrl());
                starting.complete(server);
            } catch (IOException | RuntimeException failure) {
                DesktopLog.warn(TAG, "the bundled content service cannot start (" + failure
                        + "); the app keeps the lessons it has");
                logDataAndContent(dataDir, "none");
                starting.completeExceptionally(failure);
            }
        }, "phonics-content-start");
        starter.setDaemon(true);
        starter.start();
        return starting;
    }

    /** The bundled server once it is up; null when it could not start. */
    private static LocalContentServer startedServer(CompletableFuture<LocalContentServer> starting) {
        try {
            return starting.get(CONTENT_SERVER_START_SECONDS, TimeUnit.SECONDS);
        } catch (ExecutionException failed) {
            return null;
        } catch (TimeoutException late) {
            DesktopLog.warn(TAG, "the bundled content service did not start within " + CONTENT_SERVER_START_SECONDS
                    + " s");
            return null;
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
            return null;
        }
    }

    private static void installRecording(int dpi, boolean padSize) {
        Recorder.install();
        Recorder.answer("GlanportHelper", "isPadSize", new String[] {Boolean.toString(padSize)});
        Recorder.answer("GlanportHelper", "getDPI", new String[] {Integer.toString(dpi)});
        Recorder.answer("GlanportHelper", "getPreferredLanguageAndRegions", new String[] {"en-US"});
        Recorder.answer("GlanportHelper", "getCurrentLanguage", new String[] {"en"});
    }
}
