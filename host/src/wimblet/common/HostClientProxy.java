package wimblet.common;

import wimblet.Host;

/** The string-message channel between the library and the host, both ways. */
public final class HostClientProxy {
    public interface Service {
        void onMessageFromClient(String key, String value);
    }

    private HostClientProxy() {}

    /** A message from the library. */
    public static void onMessageFromClient(String key, String value) {
        Host.service(Service.class).onMessageFromClient(key, value);
    }

    /** Sends a message to the library; callable from any thread, delivered on the engine thread. */
    public static void sendMessageToClient(String key, String value) {
        Host.post(() -> nativeSendMessageToClient(key, value));
    }

    static native void nativeSendMessageToClient(String key, String value);
}
