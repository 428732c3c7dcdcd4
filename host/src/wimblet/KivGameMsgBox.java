package wimblet;

/**
 * The platform's own alert and text-input dialogs. A box is built in steps (reset, its buttons, then show) and
 * answered later under the sequence id the library gave it; buttons are numbered from 0 in the order added.
 */
public final class KivGameMsgBox {
    public interface Service {
        void reset();

        void addBtn(String title);

        void showMsgBox(String title, String message, int seq, int tag);

        void showMsgInputBox(String title, String message, int seq, int tag);
    }

    private KivGameMsgBox() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void reset() {
        service().reset();
    }

    public static void addBtn(String title) {
        service().addBtn(title);
    }

    public static void showMsgBox(String title, String message, int seq, int tag) {
        service().showMsgBox(title, message, seq, tag);
    }

    public static void showMsgInputBox(String title, String message, int seq, int tag) {
        service().showMsgInputBox(title, message, seq, tag);
    }

    /** A button of box seq was pressed; callable from any thread. */
    public static void reportButton(int seq, int button) {
        Host.post(() -> onKivGameMsgBoxResult(seq, button));
    }

    /** A button of input box seq was pressed with text in its field; callable from any thread. */
    public static void reportInput(int seq, int button, String text) {
        Host.post(() -> onKivGameMsgInputBoxResult(seq, button, text));
    }

    static native void onKivGameMsgBoxResult(int seq, int button);

    static native void onKivGameMsgInputBoxResult(int seq, int button, String text);
}
