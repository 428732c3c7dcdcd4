package wimblet.recording;

/**
 * Plain-ASCII text for values that cross to the test code. Non-ASCII characters are written as backslash-u escapes of
 * their UTF-16 units, so a test compares exactly which characters the host saw without trusting the string
 * conversion it is testing.
 */
public final class TextCodec {
    private TextCodec() {}

    public static String escape(String text) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '"' || c == '\\') {
                out.append('\\').append(c);
            } else if (c >= 0x20 && c < 0x7f) {
                out.append(c);
            } else {
                out.append(String.format("\\u%04X", (int) c));
            }
        }
        return out.toString();
    }

    public static String unescape(String text) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '\\' && i + 5 < text.length() && text.charAt(i + 1) == 'u') {
                out.append((char) Integer.parseInt(text.substring(i + 2, i + 6), 16));
                i += 5;
            } else if (c == '\\' && i + 1 < text.length()) {
                out.append(text.charAt(++i));
            } else {
                out.append(c);
            }
        }
        return out.toString();
    }

    /** A value as a record shows it: strings quoted and escaped, null as null, numbers as Java prints them. */
    public static String describe(Object value) {
        if (value == null) {
            return "null";
        }
        if (value instanceof String) {
            return "\"" + escape((String) value) + "\"";
        }
        if (value instanceof String[]) {
            String[] items = (String[]) value;
            StringBuilder out = new StringBuilder("[");
            for (int i = 0; i < items.length; i++) {
                out.append(i == 0 ? "" : ", ").append(describe(items[i]));
            }
            return out.append("]").toString();
        }
        if (value instanceof int[]) {
            return java.util.Arrays.toString((int[]) value);
        }
        return String.valueOf(value);
    }

    /** Turns a scripted text into a value of the type a host method returns or a native method takes. */
    public static Object parse(String text, Class<?> type) {
        if (text == null) {
            return null;
        }
        if (type == boolean.class || type == Boolean.class) {
            return Boolean.parseBoolean(text);
        }
        if (type == int.class || type == Integer.class) {
            return Integer.parseInt(text);
        }
        if (type == long.class || type == Long.class) {
            return Long.parseLong(text);
        }
        if (type == float.class || type == Float.class) {
            return Float.parseFloat(text);
        }
        if (type == double.class || type == Double.class) {
            return Double.parseDouble(text);
        }
        if (type == String[].class) {
            return text.isEmpty() ? new String[0] : unescape(text).split(",", -1);
        }
        if (type == int[].class) {
            return text.isEmpty() ? new int[0]
                    : java.util.Arrays.stream(text.split(",", -1)).mapToInt(Integer::parseInt).toArray();
        }
        return unescape(text);
    }

    /** The zero value a method of that return type gives when nothing was scripted. */
    public static Object zeroOf(Class<?> type) {
        if (type == boolean.class) {
            return false;
        }
        if (type == int.class) {
            return 0;
        }
        if (type == long.class) {
            return 0L;
        }
        if (type == float.class) {
            return 0f;
        }
        if (type == double.class) {
            return 0.0;
        }
        return null;
    }
}
