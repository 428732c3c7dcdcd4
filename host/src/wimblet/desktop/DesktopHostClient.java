package wimblet.desktop;

import wimblet.common.HostClientProxy;

/**
 * The library's string messages. Toasts are logged (a desktop has no toast view yet); "check_permission" is
 * answered as the permission service would answer: "SUCCESS_ALL" when permissions are granted, "DENIED" otherwise.
 */
public final class DesktopHostClient implements HostClientProxy.Service {
    private static final String TAG = "HostClientProxy";
    static final String CHECK_PERMISSION = "check_permission";

    private final DesktopConfig config;
    private final LibraryCallbacks library;
    private final ActivityLog log;

    public DesktopHostClient(DesktopConfig config, LibraryCallbacks library) {
        this.config = config;
        this.library = library;
        this.log = new ActivityLog(config.dataDir().resolve("messages.jsonl"), TAG);
    }

    @Override
    public void onMessageFromClient(String key, String value) {
        log.record("onMessageFromClient", "key", key, "value", value);
        if ("toast".equals(key)) {
            DesktopLog.info(TAG, "toast: " + value);
        } else if (CHECK_PERMISSION.equals(key)) {
            library.messageToClient(CHECK_PERMISSION, config.flag("permission.granted", true) ? "SUCCESS_ALL" : "DENIED");
        }
    }
}
