package wimblet.desktop;

import wimblet.common.KidsLockProxy;

/** The parental gate: passed unless "gate.passes" says no; each gate is recorded in dialogs.jsonl. */
public final class DesktopKidsLock implements KidsLockProxy.Service {
    private final DesktopConfig config;
    private final LibraryCallbacks library;
    private final ActivityLog log;

    public DesktopKidsLock(DesktopConfig config, LibraryCallbacks library, ActivityLog dialogs) {
        this.config = config;
        this.library = library;
        this.log = dialogs;
    }

    @Override
    public void showKidsLock(int seq) {
        boolean passed = config.flag("gate.passes", true);
        log.record("showKidsLock", "seq", seq, "passed", passed);
        library.kidsLockResult(seq, passed);
    }
}
