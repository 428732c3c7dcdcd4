package wimblet;

/** Other apps: whether one is installed, opening it, and its store page. */
public final class KivGameAppLaunch {
    public interface Service {
        boolean isInstalled(String packageName, String urlScheme);

        boolean runApp(String packageName, String urlScheme);

        boolean installApp(String store, String storeId, String fifth, String sixth);

        /** The package name under which the app is actually installed (editions may differ). */
        String getProperPkgName(String packageName, String urlScheme);
    }

    private KivGameAppLaunch() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static boolean isInstalled(String packageName, String urlScheme) {
        return service().isInstalled(packageName, urlScheme);
    }

    public static boolean runApp(String packageName, String urlScheme) {
        return service().runApp(packageName, urlScheme);
    }

    public static boolean installApp(String store, String storeId, String fifth, String sixth) {
        return service().installApp(store, storeId, fifth, sixth);
    }

    public static String getProperPkgName(String packageName, String urlScheme) {
        return service().getProperPkgName(packageName, urlScheme);
    }
}
