package wimblet.desktop;

import java.io.IOException;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.time.DateTimeException;
import java.time.ZoneId;
import java.util.Properties;

/**
 * How the desktop host behaves: where it keeps its files, what the network and the devices look like, and the
 * scripted answers of dialogs, the parental gate and permission requests. Read from a properties file and from
 * system properties named "phonics." + key (which win), so a run can be adjusted on the command line. A value that
 * cannot be read is logged and its default used. docs/host.md lists every key.
 */
public final class DesktopConfig {
    private static final String TAG = "DesktopConfig";
    private static final String SYSTEM_PREFIX = "phonics.";

    private final Properties values;

    private DesktopConfig(Properties values) {
        this.values = values;
    }

    /** The defaults with the system properties over them; "phonics.config" may name a file read in between. */
    public static DesktopConfig fromSystemProperties() {
        String file = System.getProperty(SYSTEM_PREFIX + "config");
        Properties merged = new Properties();
        if (file != null && !file.isEmpty()) {
            merged.putAll(readFile(Paths.get(file)));
        }
        merged.putAll(systemOverrides());
        return new DesktopConfig(merged);
    }

    public static DesktopConfig fromFile(Path file) {
        Properties merged = readFile(file);
        merged.putAll(systemOverrides());
        return new DesktopConfig(merged);
    }

    /** Exactly the given values, without system properties: what tests use. */
    public static DesktopConfig of(Properties values) {
        Properties copy = new Properties();
        copy.putAll(values);
        return new DesktopConfig(copy);
    }

    /** A copy with one value changed. */
    public DesktopConfig with(String key, String value) {
        Properties copy = new Properties();
        copy.putAll(values);
        copy.setProperty(key, value);
        return new DesktopConfig(copy);
    }

    private static Properties readFile(Path file) {
        Properties read = new Properties();
        try (Reader in = Files.newBufferedReader(file, StandardCharsets.UTF_8)) {
            read.load(in);
        } catch (IOException | IllegalArgumentException failure) {
            DesktopLog.warn(TAG, "cannot read " + file + " (" + failure + "); using the defaults");
        }
        return read;
    }

    private static Properties systemOverrides() {
        Properties overrides = new Properties();
        for (String name : System.getProperties().stringPropertyNames()) {
            if (name.startsWith(SYSTEM_PREFIX) && !name.equals(SYSTEM_PREFIX + "config")) {
                overrides.setProperty(name.substring(SYSTEM_PREFIX.length()), System.getProperty(name));
            }
        }
        return overrides;
    }

    public String text(String key, String defaultValue) {
        String value = values.getProperty(key);
        return value == null ? defaultValue : value.trim();
    }

    public boolean flag(String key, boolean defaultValue) {
        String value = text(key, null);
        if (value == null || value.isEmpty()) {
            return defaultValue;
        }
        if (value.equalsIgnoreCase("true") || value.equalsIgnoreCase("yes") || value.equals("1")) {
            return true;
        }
        if (value.equalsIgnoreCase("false") || value.equalsIgnoreCase("no") || value.equals("0")) {
            return false;
        }
        DesktopLog.warn(TAG, key + " = \"" + value + "\" is no yes/no value; using " + defaultValue);
        return defaultValue;
    }

    public long number(String key, long defaultValue) {
        String value = text(key, null);
        if (value == null || value.isEmpty()) {
            return defaultValue;
        }
        try {
            return Long.parseLong(value);
        } catch (NumberFormatException bad) {
            DesktopLog.warn(TAG, key + " = \"" + value + "\" is no whole number; using " + defaultValue);
            return defaultValue;
        }
    }

    public Path path(String key, Path defaultValue) {
        String value = text(key, null);
        return value == null || value.isEmpty() ? defaultValue : Paths.get(value).toAbsolutePath();
    }

    // The host's places and facts, with the defaults a workstation run uses.

    public Path dataDir() {
        return path("data.dir", defaultDataDir());
    }

    private static Path defaultDataDir() {
        String xdg = System.getenv("XDG_DATA_HOME");
        Path base = xdg != null && !xdg.isEmpty() ? Paths.get(xdg)
                : Paths.get(System.getProperty("user.home"), ".local", "share");
        return base.resolve("phonics").toAbsolutePath();
    }

    public Path downloadDir() {
        return path("download.dir", dataDir().resolve("downloads"));
    }

    public Path patchDir() {
        return path("patch.dir", dataDir().resolve("patch"));
    }

    /** Bytes the download directory may hold in all, to play a full disk; negative for no limit. */
    public long downloadQuota() {
        return number("download.quota", -1);
    }

    public boolean headless() {
        return flag("headless", java.awt.GraphicsEnvironment.isHeadless());
    }

    public ZoneId zone() {
        String value = text("zone", "");
        if (value.isEmpty()) {
            return ZoneId.systemDefault();
        }
        try {
            return ZoneId.of(value);
        } catch (DateTimeException bad) {
            DesktopLog.warn(TAG, "zone = \"" + value + "\" is no time zone; using " + ZoneId.systemDefault());
            return ZoneId.systemDefault();
        }
    }

    /** The content service: an http(s) address or a local directory holding the list configuration. */
    public String contentBase() {
        return text("content.url", "");
    }

    public String listConfigName() {
        return text("content.list", "list_config.json");
    }
}
