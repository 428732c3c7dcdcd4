package wimblet;

import java.lang.reflect.Method;
import wimblet.recording.Recorder;

/**
 * What the desktop launcher asks of the Java side: which services serve the host classes, the device the run
 * pretends to be, the scripted answers of dialogs, and the host-call log. The single place that decides between
 * the desktop services and the recording ones.
 */
public final class Launcher {
    public static final String DESKTOP = "desktop";
    public static final String RECORDING = "recording";

    private static final String DESKTOP_SERVICES = "wimblet.desktop.DesktopServices";
    private static final String DESKTOP_CONFIG = "wimblet.desktop.DesktopConfig";

    private static Object desktopServices;
    private static Method desktopOnFrame;
    private static String installed = "";
    private static ScriptedAnswers answers;

    private Launcher() {}

    /**
     * Installs the services a run asked for: "desktop", "recording", or "auto" (desktop where those classes are
     * built in, recording otherwise). The device facts are answered from the given values either way.
     *
     * @return the kind installed, or null when the desktop services were asked for and cannot be installed
     */
    public static String installServices(String choice, int dpi, boolean padSize) {
        boolean wantDesktop = choice.equals(DESKTOP) || (choice.equals("auto") && desktopServicesPresent());
        if (wantDesktop) {
            if (!installDesktop(dpi, padSize)) {
                return null;
            }
            installed = DESKTOP;
        } else {
            installRecording(dpi, padSize);
            installed = RECORDING;
        }
        answers = ScriptedAnswers.install(installed.equals(RECORDING));
        return installed;
    }

    /** The engine is about to draw a frame of dt seconds; services that keep time with the app advance. */
    public static void onFrame(double dt) {
        if (desktopOnFrame == null) {
            return;
        }
        try {
            desktopOnFrame.invoke(desktopServices, dt);
        } catch (ReflectiveOperationException failure) {
            System.err.println("Launcher: desktop services frame step failed: " + failure);
            desktopOnFrame = null;
        }
    }

    /** The run is over: services with threads or files of their own finish them. */
    public static void shutdown() {
        if (desktopServices instanceof AutoCloseable) {
            try {
                ((AutoCloseable) desktopServices).close();
            } catch (Exception failure) {
                System.err.println("Launcher: closing the desktop services failed: " + failure);
            }
        }
        desktopServices = null;
        desktopOnFrame = null;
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

    private static boolean desktopServicesPresent() {
        try {
            Class.forName(DESKTOP_SERVICES);
            return true;
        } catch (ClassNotFoundException missing) {
            return false;
        }
    }

    private static boolean installDesktop(int dpi, boolean padSize) {
        // The desktop configuration reads "phonics." system properties over its defaults, so the device the run
        // pretends to be reaches the desktop device service without this class knowing its keys' types.
        System.setProperty("phonics.dpi", Integer.toString(dpi));
        System.setProperty("phonics.pad.size", Boolean.toString(padSize));
        try {
            Class<?> configClass = Class.forName(DESKTOP_CONFIG);
            Object config = configClass.getMethod("fromSystemProperties").invoke(null);
            Class<?> servicesClass = Class.forName(DESKTOP_SERVICES);
            desktopServices = servicesClass.getMethod("install", configClass).invoke(null, config);
            desktopOnFrame = servicesClass.getMethod("onFrame", double.class);
            return true;
        } catch (ReflectiveOperationException | LinkageError failure) {
            System.err.println("Launcher: the desktop services cannot be installed: " + failure);
            return false;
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
