package wimblet.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Path;
import java.time.Clock;
import java.time.Instant;
import java.time.ZoneId;
import java.util.Properties;
import java.util.concurrent.atomic.AtomicInteger;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class SystemClockInZoneTest {
    private static final ZoneId SEOUL = ZoneId.of("Asia/Seoul");

    @TempDir
    Path data;

    @Test
    void theZoneIsFoundOnFirstUseAndOnlyOnce() {
        AtomicInteger lookups = new AtomicInteger();
        Clock clock = new SystemClockInZone(() -> {
            lookups.incrementAndGet();
            return SEOUL;
        });

        Instant before = Instant.now();
        Instant now = clock.instant();
        assertTrue(!now.isBefore(before) && !now.isAfter(Instant.now()), "the instant is the system's: " + now);
        assertEquals(0, lookups.get(), "telling the instant needs no zone");

        assertEquals(SEOUL, clock.getZone());
        assertEquals(SEOUL, clock.getZone());
        assertEquals(1, lookups.get());
    }

    @Test
    void theUtilitiesSpeakTheConfiguredZoneThroughIt() {
        Properties values = new Properties();
        values.setProperty("zone", "Asia/Seoul");
        values.setProperty("data.dir", data.toString());
        DesktopConfig config = DesktopConfig.of(values);
        DesktopUtils utils = new DesktopUtils(config, new SystemClockInZone(config::zone), new WebOpener(config));

        assertEquals(9 * 3600, utils.getTimeZoneOffsetInSec());
    }
}
