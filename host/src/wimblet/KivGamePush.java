package wimblet;

/** Remote notifications and the app icon's badge. */
public final class KivGamePush {
    public interface Service {
        void setBadgeCnt(int count);

        void registerServiceAtFirstTime();

        void registerPush();

        void unregisterPush();
    }

    private KivGamePush() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void setBadgeCnt(int count) {
        service().setBadgeCnt(count);
    }

    public static void registerServiceAtFirstTime() {
        service().registerServiceAtFirstTime();
    }

    public static void registerPush() {
        service().registerPush();
    }

    public static void unregisterPush() {
        service().unregisterPush();
    }
}
