package wimblet.recording;

import wimblet.Host;
import wimblet.common.HostClientProxy;
import wimblet.common.KidsLockProxy;

/**
 * Services that only count their calls, for measuring what a host call costs on the library's side: they record and
 * allocate nothing, so the host's own work does not hide the bridge's, and the count shows that every call arrived.
 */
public final class CountingServices {
    private static long calls;

    private CountingServices() {}

    /** Installs the counting services in place of every service, with the count at zero. */
    public static void install() {
        Host.uninstallAll();
        calls = 0;
        Host.install(HostClientProxy.Service.class, (key, value) -> calls++);
        Host.install(KidsLockProxy.Service.class, seq -> calls++);
    }

    public static long calls() {
        return calls;
    }
}
