package wimblet.desktop;

/**
 * The desktop host's diagnostics: one line per event on standard error, tagged with the host class or service that
 * speaks, so a maintainer can follow the library's host traffic in a terminal.
 */
public final class DesktopLog {
    private DesktopLog() {}

    public static void info(String tag, String message) {
        System.err.println("phonics-host " + tag + ": " + message);
    }

    public static void warn(String tag, String message) {
        System.err.println("phonics-host " + tag + " WARNING: " + message);
    }
}
