package wimblet.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Path;
import java.time.Clock;
import java.time.Instant;
import java.time.ZoneId;
import java.util.Properties;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class DesktopUtilsTest {
    /** 5 March 2024 14:15:03 in Seoul (UTC+9, no daylight saving). */
    private static final Instant NOW = Instant.parse("2024-03-05T05:15:03Z");
    private static final ZoneId SEOUL = ZoneId.of("Asia/Seoul");

    @TempDir
    Path data;

    private DesktopUtils utils(String... keysAndValues) {
        Properties values = new Properties();
        values.setProperty("data.dir", data.toString());
        for (int i = 0; i + 1 < keysAndValues.length; i += 2) {
            values.setProperty(keysAndValues[i], keysAndValues[i + 1]);
        }
        DesktopConfig config = DesktopConfig.of(values);
        return new DesktopUtils(config, Clock.fixed(NOW, SEOUL), new WebOpener(config));
    }

    @Test
    void theClockSpeaksLocalTimeOfTheConfiguredZone() {
        DesktopUtils utils = utils();

        assertEquals("20240305141503", utils.getLocalTimeWithDelta(0));
        assertEquals("20240306141503", utils.getLocalTimeWithDelta(86400));
        assertEquals(9 * 3600, utils.getTimeZoneOffsetInSec());
        assertEquals(NOW.getEpochSecond(), utils.timeFrom1970());
        assertEquals("20240305141503", utils.convertTimeFrom1970Time(NOW.getEpochSecond() + 0.75));
    }

    @ParameterizedTest
    @CsvSource({
        "20240305090000, 3600, 20240305100000",
        "20241231235959, 1, 20250101000000",
        "20240228120000, 86400, 20240229120000",
        "20240305090000, -32400, 20240305000000",
    })
    void aTimeMovesByItsDelta(String time, int seconds, String expected) {
        assertEquals(expected, utils().getTimeWithDelta(time, seconds));
        assertEquals(seconds, utils().getElapsedTimeInSec(time, expected));
    }

    @ParameterizedTest
    @CsvSource({"''", "2024030509", "2024030509000x", "20241305090000", "202403050900001"})
    void aTextThatIsNoTimeGivesTheEmptyDefaults(String bad) {
        DesktopUtils utils = utils();

        assertEquals("", utils.getTimeWithDelta(bad, 1));
        assertEquals(0, utils.getElapsedTimeInSec(bad, "20240305090000"));
    }

    @ParameterizedTest
    @CsvSource({"'', 2", "wifi, 2", "mobile, 3", "none, 1", "3, 3", "nonsense, 2"})
    void theNetworkStateIsConfigured(String network, int expected) {
        DesktopUtils utils = network.isEmpty() ? utils() : utils("network", network);

        assertEquals(expected, utils.getNetworkState());
    }

    @Test
    void theDeviceIdIsGeneratedOnceAndKeptAcrossRuns() {
        String first = utils().getUniqueDeviceId();

        assertTrue(first.length() >= 32, first);
        assertEquals(first, utils().getUniqueDeviceId());
    }

    @Test
    void devicesInOtherDataDirectoriesGetOtherIds(@TempDir Path other) {
        Properties values = new Properties();
        values.setProperty("data.dir", other.toString());
        DesktopConfig config = DesktopConfig.of(values);
        String elsewhere = new DesktopUtils(config, Clock.systemUTC(), new WebOpener(config)).getUniqueDeviceId();

        assertNotEquals(utils().getUniqueDeviceId(), elsewhere);
    }

    @Test
    void openingAPageRecordsItWithoutStartingAnything() throws Exception {
        utils().openWebPage("https://example.invalid/help; rm -rf ~");

        String log = java.nio.file.Files.readString(data.resolve("utils.jsonl"));
        assertTrue(log.contains("\"url\":\"https://example.invalid/help; rm -rf ~\""), log);
    }

    @ParameterizedTest
    @CsvSource({"https://example.invalid/a, true", "mailto:help@example.invalid, true", "file:///etc/passwd, false",
        "--help, false", "javascript:alert(1), false", "/usr/bin/xterm, false"})
    void onlyWebAndMailAddressesMayReachTheOpener(String address, boolean allowed) {
        assertEquals(allowed, WebOpener.isWebAddress(address));
    }
}
