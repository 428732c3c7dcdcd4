package wimblet.desktop;

import java.util.ArrayList;
import java.util.List;
import wimblet.KivGameMsgBox;

/**
 * Message and input boxes. A headless run answers each box from the configuration: "msgbox.answer." + title, or
 * else "msgbox.button" (the first button by default), and for input boxes the text "msgbox.input." + title or
 * "msgbox.input". A windowed run shows real dialogs. Either way the answer reaches the library through the queue
 * under the box's sequence id, and every box is recorded in dialogs.jsonl.
 */
public final class DesktopMsgBox implements KivGameMsgBox.Service {
    private static final String TAG = "KivGameMsgBox";

    private final DesktopConfig config;
    private final LibraryCallbacks library;
    private final ActivityLog log;
    private final List<String> buttons = new ArrayList<>();

    public DesktopMsgBox(DesktopConfig config, LibraryCallbacks library, ActivityLog dialogs) {
        this.config = config;
        this.library = library;
        this.log = dialogs;
    }

    @Override
    public synchronized void reset() {
        buttons.clear();
    }

    @Override
    public synchronized void addBtn(String title) {
        buttons.add(title == null ? "" : title);
    }

    @Override
    public void showMsgBox(String title, String message, int seq, int tag) {
        show(title, message, seq, tag, false);
    }

    @Override
    public void showMsgInputBox(String title, String message, int seq, int tag) {
        show(title, message, seq, tag, true);
    }

    private void show(String title, String message, int seq, int tag, boolean withInput) {
        String[] shown;
        synchronized (this) {
            shown = buttons.toArray(new String[0]);
        }
        log.record(withInput ? "showMsgInputBox" : "showMsgBox", "title", title, "message", message, "seq", seq,
                "tag", tag, "buttons", String.join("|", shown));
        if (config.headless()) {
            int button = (int) config.number("msgbox.answer." + title, config.number("msgbox.button", 0));
            String text = config.text("msgbox.input." + title, config.text("msgbox.input", ""));
            DesktopLog.info(TAG, "box " + seq + " \"" + title + "\" answered with button " + button);
            answer(seq, withInput, button, text);
            return;
        }
        Dialogs.show(title, message, shown, withInput, (button, text) -> answer(seq, withInput, button, text));
    }

    private void answer(int seq, boolean withInput, int button, String text) {
        if (withInput) {
            library.msgInputBoxResult(seq, button, text);
        } else {
            library.msgBoxResult(seq, button);
        }
    }
}
