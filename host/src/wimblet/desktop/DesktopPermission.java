package wimblet.desktop;

import wimblet.KivGamePermission;

/**
 * Runtime permissions: a windowed run asks the person at the desk; a headless one grants unless
 * "permission.granted" says no. Each request is recorded in dialogs.jsonl.
 */
public final class DesktopPermission implements KivGamePermission.Service {
    private final DesktopConfig config;
    private final LibraryCallbacks library;
    private final ActivityLog log;

    public DesktopPermission(DesktopConfig config, LibraryCallbacks library, ActivityLog dialogs) {
        this.config = config;
        this.library = library;
        this.log = dialogs;
    }

    @Override
    public void requestPermission(int requestId, int type, String text, boolean flag) {
        if (!config.headless()) {
            log.record("requestPermission", "requestId", requestId, "type", type, "text", text, "flag", flag);
            String message = text == null || text.isEmpty() ? "Allow the app this permission?" : text;
            Dialogs.show("Permission", message, new String[] {"Allow", "Don't allow"}, false,
                    (button, ignored) -> library.permissionResult(requestId, button == 0, false));
            return;
        }
        boolean granted = config.flag("permission.granted", true);
        log.record("requestPermission", "requestId", requestId, "type", type, "text", text, "flag", flag,
                "granted", granted);
        library.permissionResult(requestId, granted, false);
    }
}
