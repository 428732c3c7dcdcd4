package wimblet.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.time.Instant;

/**
 * What the library asked of one host service, as JSON lines in the data directory ({"time", "call", then the call's
 * arguments}), so a maintainer or a test can see every request a run made.
 */
public final class ActivityLog {
    private final Path file;
    private final String tag;

    public ActivityLog(Path file, String tag) {
        this.file = file;
        this.tag = tag;
    }

    public Path file() {
        return file;
    }

    /** @param namesAndValues argument names and values in turn; strings are quoted, numbers and booleans not */
    public void record(String call, Object... namesAndValues) {
        StringBuilder line = opening(call);
        for (int i = 0; i + 1 < namesAndValues.length; i += 2) {
            line.append(',').append(Json.quote(String.valueOf(namesAndValues[i]))).append(':');
            line.append(jsonValue(namesAndValues[i + 1]));
        }
        append(line.append("}\n").toString());
    }

    /** A record whose members are written as given (already JSON), for nested arguments such as a web log's. */
    public void recordRaw(String call, String name, String json) {
        StringBuilder line = opening(call).append(',').append(Json.quote(name)).append(':');
        append(line.append(json).append("}\n").toString());
    }

    private static StringBuilder opening(String call) {
        return new StringBuilder("{\"time\":").append(Json.quote(Instant.now().toString())).append(",\"call\":")
                .append(Json.quote(call));
    }

    private static String jsonValue(Object value) {
        if (value instanceof Boolean || value instanceof Number && isJsonNumber((Number) value)) {
            return String.valueOf(value);
        }
        return Json.quote(value == null ? null : String.valueOf(value));
    }

    /** JSON has no NaN or infinity; such a value from the library is kept as text, so the line stays readable. */
    private static boolean isJsonNumber(Number number) {
        return Double.isFinite(number.doubleValue());
    }

    private synchronized void append(String line) {
        try {
            Files.createDirectories(file.toAbsolutePath().getParent());
            Files.write(file, line.getBytes(StandardCharsets.UTF_8), StandardOpenOption.CREATE,
                    StandardOpenOption.APPEND);
        } catch (IOException failure) {
            // The request itself is served all the same; only its record is lost.
            DesktopLog.warn(tag, "cannot record to " + file + ": " + failure);
        }
    }
}
