package wimblet.common;

import wimblet.Host;

/** The host's parental gate, a check that an adult is present; answered under the library's sequence id. */
public final class KidsLockProxy {
    public interface Service {
        void showKidsLock(int seq);
    }

    private KidsLockProxy() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void showKidsLock(int seq) {
        service().showKidsLock(seq);
    }

    public static void reportResult(int seq, boolean passed) {
        Host.post(() -> nativeSendKidsLockResult(passed, seq));
    }

    /** The result comes first, then the sequence id. */
    static native void nativeSendKidsLockResult(boolean passed, int seq);
}
