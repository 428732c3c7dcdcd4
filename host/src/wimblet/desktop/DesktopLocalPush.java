package wimblet.desktop;

import wimblet.KivGameLocalPush;

/** Local notifications are not shown on a desktop; what was scheduled and removed goes to notifications.jsonl. */
public final class DesktopLocalPush implements KivGameLocalPush.Service {
    private final ActivityLog log;

    public DesktopLocalPush(ActivityLog notifications) {
        this.log = notifications;
    }

    @Override
    public void addLocalPush(String key, String time, String message, int kind, String extra) {
        log.record("addLocalPush", "key", key, "time", time, "message", message, "kind", kind, "extra", extra);
    }

    @Override
    public void removeLocalPush(String key) {
        log.record("removeLocalPush", "key", key);
    }

    @Override
    public void removeAllLocalPushes() {
        log.record("removeAllLocalPushes");
    }
}
