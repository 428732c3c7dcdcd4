package wimblet;

/** Usage events: arguments are collected one pair at a time and leave together with the next event. */
public final class KivGameWebLog {
    public interface Service {
        void addLogArgs(String key, String value);

        void sendLog(String event);
    }

    private KivGameWebLog() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void addLogArgs(String key, String value) {
        service().addLogArgs(key, value);
    }

    public static void sendLog(String event) {
        service().sendLog(event);
    }
}
