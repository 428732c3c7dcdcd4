package wimblet;

/** The persistent typed key/value store; every getter returns the caller's default for a missing key. */
public final class KivGameProperty {
    public interface Service {
        void setBool(String key, boolean value);

        void setString(String key, String value);

        void setInt(String key, int value);

        void setDouble(String key, double value);

        boolean getBool(String key, boolean defaultValue);

        String getString(String key, String defaultValue);

        int getInt(String key, int defaultValue);

        double getDouble(String key, double defaultValue);

        /** The values of many keys in one call, in their order. */
        default String[] getStrings(String[] keys, String defaultValue) {
            String[] values = new String[keys == null ? 0 : keys.length];
            for (int i = 0; i < values.length; i++) {
                values[i] = getString(keys[i], defaultValue);
            }
            return values;
        }

        default int[] getInts(String[] keys, int defaultValue) {
            int[] values = new int[keys == null ? 0 : keys.length];
            for (int i = 0; i < values.length; i++) {
                values[i] = getInt(keys[i], defaultValue);
            }
            return values;
        }
    }

    private KivGameProperty() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void setBool(String key, boolean value) {
        service().setBool(key, value);
    }

    public static void setString(String key, String value) {
        service().setString(key, value);
    }

    public static void setInt(String key, int value) {
        service().setInt(key, value);
    }

    public static void setDouble(String key, double value) {
        service().setDouble(key, value);
    }

    public static boolean getBool(String key, boolean defaultValue) {
        return service().getBool(key, defaultValue);
    }

    public static String getString(String key, String defaultValue) {
        return service().getString(key, defaultValue);
    }

    public static int getInt(String key, int defaultValue) {
        return service().getInt(key, defaultValue);
    }

    public static double getDouble(String key, double defaultValue) {
        return service().getDouble(key, defaultValue);
    }

    public static String[] getStrings(String[] keys, String defaultValue) {
        return service().getStrings(keys, defaultValue);
    }

    public static int[] getInts(String[] keys, int defaultValue) {
        return service().getInts(keys, defaultValue);
    }
}
