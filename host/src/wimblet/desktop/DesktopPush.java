package wimblet.desktop;

import wimblet.KivGamePush;

/** Remote notifications and the badge, recorded in notifications.jsonl; a desktop has neither. */
public final class DesktopPush implements KivGamePush.Service {
    private final ActivityLog log;

    public DesktopPush(ActivityLog notifications) {
        this.log = notifications;
    }

    @Override
    public void setBadgeCnt(int count) {
        log.record("setBadgeCnt", "count", count);
    }

    @Override
    public void registerServiceAtFirstTime() {
        log.record("registerServiceAtFirstTime");
    }

    @Override
    public void registerPush() {
        log.record("registerPush");
    }

    @Override
    public void unregisterPush() {
        log.record("unregisterPush");
    }
}
