package wimblet.desktop;

import java.time.Clock;
import java.time.Instant;
import java.time.ZoneId;
import java.util.function.Supplier;

/**
 * The system clock in a zone found out when it is first needed. Finding the machine's zone reads the time-zone
 * database (tens of milliseconds in a fresh VM), which nothing before the app's first frame asks for; the instant
 * itself never needs the zone.
 */
final class SystemClockInZone extends Clock {
    private final Supplier<ZoneId> zoneSource;
    private volatile ZoneId zone;

    SystemClockInZone(Supplier<ZoneId> zoneSource) {
        this.zoneSource = zoneSource;
    }

    @Override
    public ZoneId getZone() {
        ZoneId known = zone;
        if (known == null) {
            synchronized (this) {
                if (zone == null) {
                    zone = zoneSource.get();
                }
                known = zone;
            }
        }
        return known;
    }

    @Override
    public Clock withZone(ZoneId other) {
        return Clock.system(other);
    }

    @Override
    public Instant instant() {
        return Instant.now();
    }

    @Override
    public long millis() {
        return System.currentTimeMillis();
    }
}
