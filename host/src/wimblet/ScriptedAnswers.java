package wimblet;

import java.util.ArrayDeque;
import java.util.Queue;
import java.util.function.BiConsumer;
import wimblet.common.KidsLockProxy;

/**
 * Answers the host's dialogs (message boxes, permission requests, the parental gate) from a launcher script. Each
 * kind keeps its unanswered requests and its unused answers; whenever both exist the oldest of each pair up and the
 * answer goes back to the library as the host would send it, through the engine queue.
 *
 * <p>The services already installed stay behind these: the recording ones still record every request, and the
 * desktop ones still show their dialog when the script has no answer for it.
 */
final class ScriptedAnswers {
    /** Requests of one kind waiting for answers, and answers waiting for requests. */
    private static final class Channel<R, A> {
        private final Queue<R> requests = new ArrayDeque<>();
        private final Queue<A> answers = new ArrayDeque<>();
        private final BiConsumer<R, A> reply;

        Channel(BiConsumer<R, A> reply) {
            this.reply = reply;
        }

        synchronized boolean hasAnswer() {
            return !answers.isEmpty();
        }

        synchronized void request(R request) {
            requests.add(request);
            pair();
        }

        synchronized void answer(A answer) {
            answers.add(answer);
            pair();
        }

        private void pair() {
            while (!requests.isEmpty() && !answers.isEmpty()) {
                reply.accept(requests.remove(), answers.remove());
            }
        }
    }

    private static final class MsgBoxAnswer {
        final int button;
        final String text;

        MsgBoxAnswer(int button, String text) {
            this.button = button;
            this.text = text;
        }
    }

    private static final class MsgBoxRequest {
        final int seq;
        final boolean input;

        MsgBoxRequest(int seq, boolean input) {
            this.seq = seq;
            this.input = input;
        }
    }

    private final Channel<MsgBoxRequest, MsgBoxAnswer> msgBoxes = new Channel<>((request, answer) -> {
        if (request.input) {
            KivGameMsgBox.reportInput(request.seq, answer.button, answer.text);
        } else {
            KivGameMsgBox.reportButton(request.seq, answer.button);
        }
    });
    private final Channel<Integer, Boolean> permissions =
            new Channel<>((requestId, granted) -> KivGamePermission.reportResult(requestId, granted, false));
    private final Channel<Integer, Boolean> kidsLocks =
            new Channel<>((seq, passed) -> KidsLockProxy.reportResult(seq, passed));
    private final boolean alwaysForward;

    private ScriptedAnswers(boolean alwaysForward) {
        this.alwaysForward = alwaysForward;
    }

    /** @param alwaysForward pass every request on to the installed service, answered or not (recording) */
    static ScriptedAnswers install(boolean alwaysForward) {
        ScriptedAnswers answers = new ScriptedAnswers(alwaysForward);
        answers.wrapMsgBox(Host.service(KivGameMsgBox.Service.class));
        answers.wrapPermission(Host.service(KivGamePermission.Service.class));
        answers.wrapKidsLock(Host.service(KidsLockProxy.Service.class));
        return answers;
    }

    boolean add(String kind, String[] values) {
        try {
            switch (kind) {
                case "msgbox":
                    if (values.length < 1 || values.length > 2) {
                        return false;
                    }
                    msgBoxes.answer(new MsgBoxAnswer(Integer.parseInt(values[0]), values.length > 1 ? values[1] : ""));
                    return true;
                case "permission":
                    return addChoice(permissions, values, "granted", "denied");
                case "kidslock":
                    return addChoice(kidsLocks, values, "pass", "fail");
                default:
                    return false;
            }
        } catch (NumberFormatException notNumber) {
            return false;
        }
    }

    private static boolean addChoice(Channel<?, Boolean> channel, String[] values, String yes, String no) {
        if (values.length != 1 || !(values[0].equals(yes) || values[0].equals(no))) {
            return false;
        }
        channel.answer(values[0].equals(yes));
        return true;
    }

    private <R> void forward(Channel<R, ?> channel, R request, Runnable toService) {
        if (alwaysForward || !channel.hasAnswer()) {
            toService.run();
        }
        channel.request(request);
    }

    private void wrapMsgBox(KivGameMsgBox.Service inner) {
        Host.install(KivGameMsgBox.Service.class, new KivGameMsgBox.Service() {
            @Override
            public void reset() {
                inner.reset();
            }

            @Override
            public void addBtn(String title) {
                inner.addBtn(title);
            }

            @Override
            public void showMsgBox(String title, String message, int seq, int tag) {
                forward(msgBoxes, new MsgBoxRequest(seq, false), () -> inner.showMsgBox(title, message, seq, tag));
            }

            @Override
            public void showMsgInputBox(String title, String message, int seq, int tag) {
                forward(msgBoxes, new MsgBoxRequest(seq, true), () -> inner.showMsgInputBox(title, message, seq, tag));
            }
        });
    }

    private void wrapPermission(KivGamePermission.Service inner) {
        Host.install(KivGamePermission.Service.class, (requestId, type, text, flag) ->
                forward(permissions, requestId, () -> inner.requestPermission(requestId, type, text, flag)));
    }

    private void wrapKidsLock(KidsLockProxy.Service inner) {
        Host.install(KidsLockProxy.Service.class, seq -> forward(kidsLocks, seq, () -> inner.showKidsLock(seq)));
    }
}
