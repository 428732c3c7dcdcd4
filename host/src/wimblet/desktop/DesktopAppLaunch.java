package wimblet.desktop;

import java.util.Arrays;
import java.util.List;
import wimblet.KivGameAppLaunch;

/** Other apps: installed are those "apps.installed" lists (comma-separated package names); all requests recorded. */
public final class DesktopAppLaunch implements KivGameAppLaunch.Service {
    private final List<String> installed;
    private final ActivityLog log;

    public DesktopAppLaunch(DesktopConfig config) {
        String listed = config.text("apps.installed", "");
        this.installed = listed.isEmpty() ? List.of() : Arrays.asList(listed.split("\\s*,\\s*"));
        this.log = new ActivityLog(config.dataDir().resolve("apps.jsonl"), "KivGameAppLaunch");
    }

    @Override
    public boolean isInstalled(String packageName, String urlScheme) {
        boolean answer = installed.contains(packageName);
        log.record("isInstalled", "packageName", packageName, "urlScheme", urlScheme, "answer", answer);
        return answer;
    }

    @Override
    public boolean runApp(String packageName, String urlScheme) {
        boolean answer = installed.contains(packageName);
        log.record("runApp", "packageName", packageName, "urlScheme", urlScheme, "answer", answer);
        return answer;
    }

    /** A desktop has no store; the request is recorded and counts as handled. */
    @Override
    public boolean installApp(String store, String storeId, String fifth, String sixth) {
        log.record("installApp", "store", store, "storeId", storeId, "fifth", fifth, "sixth", sixth);
        return true;
    }

    @Override
    public String getProperPkgName(String packageName, String urlScheme) {
        log.record("getProperPkgName", "packageName", packageName, "urlScheme", urlScheme);
        return packageName == null ? "" : packageName;
    }
}
