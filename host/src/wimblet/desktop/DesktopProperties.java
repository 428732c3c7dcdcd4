package wimblet.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.Map;
import java.util.TreeMap;
import wimblet.KivGameProperty;

/**
 * The persistent typed store. All values live in one text file, rewritten atomically after every change, so the
 * file on disk is always one complete state. The file ends with a line counting its entries: a file cut short
 * (copied half, edited by hand) is recognised, kept aside as ".corrupt-N" for inspection, and the store starts
 * empty rather than with half a state. A value read with another type than it was written with gives the caller's
 * default, as a missing key does.
 */
public final class DesktopProperties implements KivGameProperty.Service {
    static final String FILE_NAME = "properties.txt";
    private static final String TAG = "KivGameProperty";
    private static final String HEADER = "phonics-properties 1";
    private static final String FOOTER = "end";

    private final Path file;
    private final Map<String, Value> values = new TreeMap<>();

    private static final class Value {
        final char type;
        final String text;

        Value(char type, String text) {
            this.type = type;
            this.text = text;
        }
    }

    public DesktopProperties(Path dataDir) {
        this.file = dataDir.resolve(FILE_NAME);
        load();
    }

    public Path file() {
        return file;
    }

    @Override
    public void setBool(String key, boolean value) {
        put(key, 'b', Boolean.toString(value));
    }

    @Override
    public void setString(String key, String value) {
        put(key, 's', value == null ? "" : value);
    }

    @Override
    public void setInt(String key, int value) {
        put(key, 'i', Integer.toString(value));
    }

    @Override
    public void setDouble(String key, double value) {
        put(key, 'd', Double.toString(value));
    }

    @Override
    public boolean getBool(String key, boolean defaultValue) {
        String text = get(key, 'b');
        return text == null ? defaultValue : Boolean.parseBoolean(text);
    }

    @Override
    public String getString(String key, String defaultValue) {
        String text = get(key, 's');
        return text == null ? defaultValue : text;
    }

    @Override
    public int getInt(String key, int defaultValue) {
        String text = get(key, 'i');
        return text == null ? defaultValue : Integer.parseInt(text);
    }

    @Override
    public double getDouble(String key, double defaultValue) {
        String text = get(key, 'd');
        return text == null ? defaultValue : Double.parseDouble(text);
    }

    private synchronized String get(String key, char type) {
        Value value = values.get(key);
        if (value == null) {
            return null;
        }
        if (value.type != type) {
            DesktopLog.warn(TAG, "\"" + key + "\" holds a value of type " + value.type + ", asked as " + type
                    + "; answering the default");
            return null;
        }
        return value.text;
    }

    private synchronized void put(String key, char type, String text) {
        if (key == null) {
            DesktopLog.warn(TAG, "a value without a key is not stored");
            return;
        }
        values.put(key, new Value(type, text));
        save();
    }

    private void save() {
        StringBuilder out = new StringBuilder(HEADER).append('\n');
        for (Map.Entry<String, Value> entry : values.entrySet()) {
            out.append(entry.getValue().type).append('\t').append(escape(entry.getKey())).append('\t')
                    .append(escape(entry.getValue().text)).append('\n');
        }
        out.append(FOOTER).append('\t').append(values.size()).append('\n');
        try {
            AtomicFiles.writeText(file, out.toString());
        } catch (IOException failure) {
            // The value stays in memory for this run; the file keeps the last state it could hold.
            DesktopLog.warn(TAG, "cannot save " + file + ": " + failure);
        }
    }

    private void load() {
        int leftovers = AtomicFiles.removeLeftoverTemporaries(file);
        if (leftovers > 0) {
            DesktopLog.info(TAG, "removed " + leftovers + " unfinished temporary file(s) of " + file);
        }
        String text;
        try {
            text = new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
        } catch (NoSuchFileException fresh) {
            return;
        } catch (IOException failure) {
            DesktopLog.warn(TAG, "cannot read " + file + ": " + failure + "; starting empty");
            return;
        }
        try {
            values.putAll(parse(text));
        } catch (IllegalArgumentException corrupt) {
            keepAside(corrupt.getMessage());
        }
    }

    private static Map<String, Value> parse(String text) {
        String[] lines = text.split("\n", -1);
        if (lines.length < 3 || !lines[0].equals(HEADER) || !lines[lines.length - 1].isEmpty()) {
            throw new IllegalArgumentException("no complete property file");
        }
        Map<String, Value> read = new TreeMap<>();
        for (int i = 1; i < lines.length - 2; i++) {
            String[] fields = lines[i].split("\t", -1);
            if (fields.length != 3 || fields[0].length() != 1 || !isValid(fields[0].charAt(0), unescape(fields[2]))) {
                throw new IllegalArgumentException("line " + (i + 1) + " is no typed value");
            }
            read.put(unescape(fields[1]), new Value(fields[0].charAt(0), unescape(fields[2])));
        }
        String footer = lines[lines.length - 2];
        if (!footer.equals(FOOTER + "\t" + read.size()) || read.size() != lines.length - 3) {
            throw new IllegalArgumentException("the file is cut short or was changed by hand");
        }
        return read;
    }

    private static boolean isValid(char type, String text) {
        try {
            switch (type) {
                case 'b':
                    return text.equals("true") || text.equals("false");
                case 'i':
                    Integer.parseInt(text);
                    return true;
                case 'd':
                    Double.parseDouble(text);
                    return true;
                case 's':
                    return true;
                default:
                    return false;
            }
        } catch (NumberFormatException bad) {
            return false;
        }
    }

    private void keepAside(String reason) {
        for (int n = 1;; n++) {
            Path aside = file.resolveSibling(file.getFileName() + ".corrupt-" + n);
            if (Files.exists(aside)) {
                continue;
            }
            try {
                Files.move(file, aside);
                DesktopLog.warn(TAG, file + " is corrupt (" + reason + "); kept as " + aside + ", starting empty");
            } catch (IOException failure) {
                DesktopLog.warn(TAG, file + " is corrupt (" + reason + ") and cannot be moved aside (" + failure
                        + "); starting empty, and the next change replaces it");
            }
            return;
        }
    }

    /**
     * Tabs and line breaks separate fields and entries, so they are escaped inside keys and values; so is a lone
     * UTF-16 surrogate, which UTF-8 cannot hold (it would come back as "?" and change the key or value).
     */
    static String escape(String text) {
        StringBuilder out = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (Character.isSurrogate(c)) {
                boolean pair = Character.isHighSurrogate(c) && i + 1 < text.length()
                        && Character.isLowSurrogate(text.charAt(i + 1));
                if (pair) {
                    out.append(c).append(text.charAt(++i));
                } else {
                    out.append(String.format("\\u%04x", (int) c));
                }
                continue;
            }
            switch (c) {
                case '\\':
                    out.append("\\\\");
                    break;
                case '\t':
                    out.append("\\t");
                    break;
                case '\n':
                    out.append("\\n");
                    break;
                case '\r':
                    out.append("\\r");
                    break;
                default:
                    out.append(c);
            }
        }
        return out.toString();
    }

    static String unescape(String text) {
        StringBuilder out = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c != '\\' || i + 1 == text.length()) {
                out.append(c);
                continue;
            }
            char escaped = text.charAt(++i);
            if (escaped == 'u' && isHex(text, i + 1, 4)) {
                out.append((char) Integer.parseInt(text.substring(i + 1, i + 5), 16));
                i += 4;
                continue;
            }
            out.append(escaped == 't' ? '\t' : escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped);
        }
        return out.toString();
    }

    private static boolean isHex(String text, int from, int count) {
        if (from + count > text.length()) {
            return false;
        }
        for (int i = from; i < from + count; i++) {
            if (Character.digit(text.charAt(i), 16) < 0) {
                return false;
            }
        }
        return true;
    }
}
