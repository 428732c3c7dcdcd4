package wimblet;

/** What the engine asks of the device. */
public final class GlanportHelper {
    public interface Service {
        boolean isPadSize();

        int getDPI();

        /** The user's preferred languages as "language-REGION" entries, most preferred first. */
        String[] getPreferredLanguageAndRegions();

        /** The device's interface language as a two-letter code such as "en". */
        String getCurrentLanguage();
    }

    private GlanportHelper() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static boolean isPadSize() {
        return service().isPadSize();
    }

    public static int getDPI() {
        return service().getDPI();
    }

    public static String[] getPreferredLanguageAndRegions() {
        return service().getPreferredLanguageAndRegions();
    }

    public static String getCurrentLanguage() {
        return service().getCurrentLanguage();
    }
}
