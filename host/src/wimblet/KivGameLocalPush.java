package wimblet;

/** Local notifications: the reminders that invite the child back on set days. */
public final class KivGameLocalPush {
    public interface Service {
        /**
         * Schedules a notification, replacing one with the same key.
         *
         * @param time when it fires, a 14-digit local time "yyyyMMddHHmmss"
         */
        void addLocalPush(String key, String time, String message, int kind, String extra);

        void removeLocalPush(String key);

        void removeAllLocalPushes();
    }

    private KivGameLocalPush() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void addLocalPush(String key, String time, String message, int kind, String extra) {
        service().addLocalPush(key, time, message, kind, extra);
    }

    public static void removeLocalPush(String key) {
        service().removeLocalPush(key);
    }

    public static void removeAllLocalPushes() {
        service().removeAllLocalPushes();
    }
}
