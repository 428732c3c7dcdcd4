package wimblet.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Clock;
import java.time.Duration;
import java.time.Instant;
import java.time.LocalDateTime;
import java.time.ZoneId;
import java.time.format.DateTimeFormatter;
import java.time.format.DateTimeParseException;
import java.time.format.ResolverStyle;
import java.util.Locale;
import java.util.UUID;
import wimblet.KivGameUtils;

/**
 * Clock, network and device facts of the workstation. Times are in the configured zone (the machine's by default);
 * the network state is configured, since a desktop run should not depend on the machine being online.
 */
public final class DesktopUtils implements KivGameUtils.Service {
    public static final int NETWORK_NONE = 1;
    public static final int NETWORK_LOCAL = 2;
    public static final int NETWORK_MOBILE = 3;

    private static final String TAG = "KivGameUtils";
    private static final String DEVICE_ID_FILE = "device-id";

    private final DesktopConfig config;
    private final Clock clock;
    private final WebOpener opener;
    private final ActivityLog log;
    private volatile Runnable terminateHandler = () -> DesktopLog.info(TAG, "the app asked to end; no launcher hook");

    public DesktopUtils(DesktopConfig config, Clock clock, WebOpener opener) {
        this.config = config;
        this.clock = clock;
        this.opener = opener;
        this.log = new ActivityLog(config.dataDir().resolve("utils.jsonl"), TAG);
    }

    /** What ending the app means is the launcher's: it stops its frame loop. */
    public void setTerminateHandler(Runnable handler) {
        terminateHandler = handler;
    }

    /** The network state a configured text names: "wifi", "mobile", "none" or the number itself. */
    public static int networkStateOf(String text) {
        switch (text.toLowerCase(Locale.ROOT)) {
            case "wifi":
            case "local":
                return NETWORK_LOCAL;
            case "mobile":
                return NETWORK_MOBILE;
            case "none":
            case "offline":
                return NETWORK_NONE;
            default:
                try {
                    return Integer.parseInt(text);
                } catch (NumberFormatException bad) {
                    DesktopLog.warn(TAG, "network = \"" + text + "\" is unknown; using wifi");
                    return NETWORK_LOCAL;
                }
        }
    }

    private ZoneId zone() {
        return clock.getZone();
    }

    @Override
    public int getTimeZoneOffsetInSec() {
        return zone().getRules().getOffset(clock.instant()).getTotalSeconds();
    }

    @Override
    public String getLocalTimeWithDelta(int seconds) {
        return format(LocalDateTime.ofInstant(clock.instant(), zone()).plusSeconds(seconds));
    }

    /** Moves the wall-clock time; the text is a local time, so no zone rule applies to it. */
    @Override
    public String getTimeWithDelta(String time, int seconds) {
        LocalDateTime parsed = parse(time);
        return parsed == null ? "" : format(parsed.plusSeconds(seconds));
    }

    @Override
    public String convertTimeFrom1970Time(double seconds) {
        if (Double.isNaN(seconds) || Double.isInfinite(seconds)) {
            DesktopLog.warn(TAG, "no instant: " + seconds);
            return "";
        }
        Instant instant = Instant.ofEpochMilli((long) Math.floor(seconds * 1000));
        return format(LocalDateTime.ofInstant(instant, zone()));
    }

    /** Seconds between two local times as the clock on the wall shows them. */
    @Override
    public int getElapsedTimeInSec(String from, String to) {
        LocalDateTime start = parse(from);
        LocalDateTime end = parse(to);
        if (start == null || end == null) {
            return 0;
        }
        long seconds = Duration.between(start, end).getSeconds();
        return (int) Math.max(Integer.MIN_VALUE, Math.min(Integer.MAX_VALUE, seconds));
    }

    @Override
    public double timeFrom1970() {
        return clock.millis() / 1000.0;
    }

    @Override
    public int getNetworkState() {
        return networkStateOf(config.text("network", "wifi"));
    }

    @Override
    public void terminateApp() {
        log.record("terminateApp");
        terminateHandler.run();
    }

    @Override
    public String getAppVersion() {
        return config.text("app.version", "1.0.0");
    }

    /** A desktop has no mail composer of its own; the request is recorded for the maintainer. */
    @Override
    public boolean sendCSEmail(String first, String second, String third, boolean flag) {
        log.record("sendCSEmail", "first", first, "second", second, "third", third, "flag", flag);
        return false;
    }

    @Override
    public String getDevice() {
        return config.text("device", "desktop-" + System.getProperty("os.arch"));
    }

    @Override
    public String getOSVersion() {
        return config.text("os.version", System.getProperty("os.name") + " " + System.getProperty("os.version"));
    }

    /** Generated once and kept in the data directory, so the id stays the same across runs. */
    @Override
    public synchronized String getUniqueDeviceId() {
        Path file = config.dataDir().resolve(DEVICE_ID_FILE);
        try {
            if (Files.exists(file)) {
                String stored = new String(Files.readAllBytes(file), StandardCharsets.UTF_8).trim();
                if (!stored.isEmpty()) {
                    return stored;
                }
            }
            String fresh = UUID.randomUUID().toString();
            AtomicFiles.writeText(file, fresh + "\n");
            return fresh;
        } catch (IOException failure) {
            DesktopLog.warn(TAG, "cannot keep the device id in " + file + ": " + failure);
            return "";
        }
    }

    @Override
    public void openWebPage(String url) {
        log.record("openWebPage", "url", url);
        opener.open(url);
    }

    @Override
    public boolean getIsTVMode() {
        return config.flag("tv.mode", false);
    }

    @Override
    public String getCountryCode() {
        String country = config.text("country", Locale.getDefault().getCountry());
        return country.isEmpty() ? "US" : country;
    }

    static String format(LocalDateTime time) {
        if (time.getYear() < 0 || time.getYear() > 9999) {
            DesktopLog.warn(TAG, "time out of range: " + time);
            return "";
        }
        return TimeText.FORMAT.format(time);
    }

    static LocalDateTime parse(String time) {
        if (time == null || time.length() != 14) {
            DesktopLog.warn(TAG, "not a 14-digit time: \"" + time + "\"");
            return null;
        }
        try {
            return LocalDateTime.parse(time, TimeText.FORMAT);
        } catch (DateTimeParseException bad) {
            DesktopLog.warn(TAG, "not a 14-digit time: \"" + time + "\"");
            return null;
        }
    }

    // Made on first use: building a formatter initialises the JDK's whole formatting machinery, which the app's
    // start does not need.
    private static final class TimeText {
        static final DateTimeFormatter FORMAT =
                DateTimeFormatter.ofPattern("uuuuMMddHHmmss").withResolverStyle(ResolverStyle.STRICT);
    }
}
