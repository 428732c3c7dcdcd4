package wimblet.desktop;

import wimblet.KivGamePermission;

/** Runtime permissions: granted unless "permission.granted" says no; each request is recorded in dialogs.jsonl. */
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
        boolean granted = config.flag("permission.granted", true);
        log.record("requestPermission", "requestId", requestId, "type", type, "text", text, "flag", flag,
                "granted", granted);
        library.permissionResult(requestId, granted, false);
    }
}
