package wimblet;

/**
 * Clock, network state and device facts. Time strings are local times of 14 digits, "yyyyMMddHHmmss", which sort
 * chronologically as plain text.
 */
public final class KivGameUtils {
    public interface Service {
        int getTimeZoneOffsetInSec();

        String getLocalTimeWithDelta(int seconds);

        String getTimeWithDelta(String time, int seconds);

        String convertTimeFrom1970Time(double seconds);

        int getElapsedTimeInSec(String from, String to);

        double timeFrom1970();

        int getNetworkState();

        void terminateApp();

        String getAppVersion();

        boolean sendCSEmail(String first, String second, String third, boolean flag);

        String getDevice();

        String getOSVersion();

        String getUniqueDeviceId();

        void openWebPage(String url);

        boolean getIsTVMode();

        String getCountryCode();
    }

    private KivGameUtils() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static int getTimeZoneOffsetInSec() {
        return service().getTimeZoneOffsetInSec();
    }

    public static String getLocalTimeWithDelta(int seconds) {
        return service().getLocalTimeWithDelta(seconds);
    }

    public static String getTimeWithDelta(String time, int seconds) {
        return service().getTimeWithDelta(time, seconds);
    }

    public static String convertTimeFrom1970Time(double seconds) {
        return service().convertTimeFrom1970Time(seconds);
    }

    public static int getElapsedTimeInSec(String from, String to) {
        return service().getElapsedTimeInSec(from, to);
    }

    public static double timeFrom1970() {
        return service().timeFrom1970();
    }

    public static int getNetworkState() {
        return service().getNetworkState();
    }

    public static void terminateApp() {
        service().terminateApp();
    }

    public static String getAppVersion() {
        return service().getAppVersion();
    }

    public static boolean sendCSEmail(String first, String second, String third, boolean flag) {
        return service().sendCSEmail(first, second, third, flag);
    }

    public static String getDevice() {
        return service().getDevice();
    }

    public static String getOSVersion() {
        return service().getOSVersion();
    }

    public static String getUniqueDeviceId() {
        return service().getUniqueDeviceId();
    }

    public static void openWebPage(String url) {
        service().openWebPage(url);
    }

    public static boolean getIsTVMode() {
        return service().getIsTVMode();
    }

    public static String getCountryCode() {
        return service().getCountryCode();
    }
}
