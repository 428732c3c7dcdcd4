package wimblet.desktop;

import java.util.function.BiConsumer;
import javax.swing.JOptionPane;
import javax.swing.SwingUtilities;

/**
 * Real dialogs for a windowed run, on the Swing thread so the engine thread never waits for a person. Only used
 * when the host is not headless.
 */
final class Dialogs {
    private Dialogs() {}

    /** Shows a box; the answer is the pressed button's index (-1 when closed) and, for input boxes, the text. */
    static void show(String title, String message, String[] buttons, boolean withInput,
            BiConsumer<Integer, String> answer) {
        SwingUtilities.invokeLater(() -> {
            String[] options = buttons.length == 0 ? new String[] {"OK"} : buttons;
            if (withInput) {
                String text = JOptionPane.showInputDialog(null, message, title, JOptionPane.QUESTION_MESSAGE);
                answer.accept(text == null ? Math.min(1, options.length - 1) : 0, text == null ? "" : text);
                return;
            }
            int pressed = JOptionPane.showOptionDialog(null, message, title, JOptionPane.DEFAULT_OPTION,
                    JOptionPane.PLAIN_MESSAGE, null, options, options[0]);
            answer.accept(pressed, "");
        });
    }
}
