package wimblet.desktop;

import wimblet.common.HostClientProxy;

/**
 * The library's string messages. Toasts are logged (a desktop has no toast view yet); "check_permission" is
 * answered "SUCCESS_ALL" when the app's permissions are granted and "DENIED" otherwise: a windowed run asks the
 * person at the desk, a headless one answers from "permission.granted".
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
            if (config.headless()) {
                answerPermission(config.flag("permission.granted", true));
                return;
            }
            Dialogs.show("Permissions", "Allow the app to use the camera and to store the child's photos?",
                    new String[] {"Allow", "Don't allow"}, false, (button, text) -> answerPermission(button == 0));
        }
    }

    private void answerPermission(boolean granted) {
        log.record("permissionAnswer", "granted", granted);
        library.messageToClient(CHECK_PERMISSION, granted ? "SUCCESS_ALL" : "DENIED");
    }
}
