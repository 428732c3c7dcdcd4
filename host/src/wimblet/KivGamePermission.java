package wimblet;

/** Runtime permissions; the answer comes back under the request id the library chose. */
public final class KivGamePermission {
    /** The only permission type the library asks for. */
    public static final int TYPE_CAMERA = 1;

    public interface Service {
        void requestPermission(int requestId, int type, String text, boolean flag);
    }

    private KivGamePermission() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void requestPermission(int requestId, int type, String text, boolean flag) {
        service().requestPermission(requestId, type, text, flag);
    }

    /** The platform answered request requestId; callable from any thread. */
    public static void reportResult(int requestId, boolean granted, boolean second) {
        Host.post(() -> nativeRequestPermissionResult(requestId, granted, second));
    }

    static native void nativeRequestPermissionResult(int requestId, boolean granted, boolean second);
}
