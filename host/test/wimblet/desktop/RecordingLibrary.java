package wimblet.desktop;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ConcurrentHashMap;
import java.util.function.Function;
import wimblet.Host;

/**
 * The library as the tests see it: every callback is queued through {@link Host#post} like the real ones and
 * recorded as text when the test drains the queue (the test thread plays the engine thread). Futures complete as
 * soon as a host thread queues a final outcome, so a test waits on them instead of sleeping.
 */
final class RecordingLibrary implements LibraryCallbacks {
    private final List<String> delivered = new ArrayList<>();
    private final Map<String, CompletableFuture<Integer>> finalStates = new ConcurrentHashMap<>();
    final CompletableFuture<Void> patchCompleted = new CompletableFuture<>();
    final List<String> askedLists = new ArrayList<>();
    volatile Function<String, String> filesAnswer = list -> "[]";

    /** The callbacks delivered so far, draining what is queued first. */
    List<String> delivered() {
        Host.drainQueue();
        synchronized (delivered) {
            return new ArrayList<>(delivered);
        }
    }

    List<String> deliveredStartingWith(String prefix) {
        List<String> matching = new ArrayList<>();
        for (String call : delivered()) {
            if (call.startsWith(prefix)) {
                matching.add(call);
            }
        }
        return matching;
    }

    /** Completes with the first state of 2 or more queued for the URL. */
    CompletableFuture<Integer> finalState(String url) {
        return finalStates.computeIfAbsent(url, key -> new CompletableFuture<>());
    }

    private void deliver(String call) {
        Host.post(() -> {
            synchronized (delivered) {
                delivered.add(call);
            }
        });
    }

    @Override
    public void downloadState(String url, long downloaded, long total, int state) {
        deliver("downloadState " + url + " " + downloaded + " " + total + " " + state);
        if (state >= 2) {
            finalState(url).complete(state);
        }
    }

    @Override
    public CompletableFuture<String> filesToBeUpdated(String list) {
        synchronized (askedLists) {
            askedLists.add(list);
        }
        return CompletableFuture.completedFuture(filesAnswer.apply(list));
    }

    @Override
    public void patchDownloadStatus(int done, int total) {
        deliver("patchDownloadStatus " + done + " " + total);
    }

    @Override
    public void patchComplete() {
        deliver("patchComplete");
        patchCompleted.complete(null);
    }

    @Override
    public void eventPopupClosed(boolean closed) {
        deliver("eventPopupClosed " + closed);
    }

    @Override
    public void msgBoxResult(int seq, int button) {
        deliver("msgBoxResult " + seq + " " + button);
    }

    @Override
    public void msgInputBoxResult(int seq, int button, String text) {
        deliver("msgInputBoxResult " + seq + " " + button + " " + text);
    }

    @Override
    public void permissionResult(int requestId, boolean granted, boolean second) {
        deliver("permissionResult " + requestId + " " + granted + " " + second);
    }

    @Override
    public void kidsLockResult(int seq, boolean passed) {
        deliver("kidsLockResult " + seq + " " + passed);
    }

    @Override
    public void membershipResult(int type, String text, boolean ok) {
        deliver("membershipResult " + type + " " + text + " " + ok);
    }

    @Override
    public void membershipServiceAvailable(boolean available) {
        deliver("membershipServiceAvailable " + available);
    }

    @Override
    public void messageToClient(String key, String value) {
        deliver("messageToClient " + key + " " + value);
    }

    @Override
    public void moviePrepared(boolean ok, int position, int duration) {
        deliver("moviePrepared " + ok + " " + position + " " + duration);
    }

    @Override
    public void moviePlayingInfo(boolean playing, int position, int duration) {
        deliver("moviePlayingInfo " + playing + " " + position + " " + duration);
    }

    @Override
    public void movieComplete() {
        deliver("movieComplete");
    }

    @Override
    public void movieError() {
        deliver("movieError");
    }

    @Override
    public void cameraState(int state) {
        deliver("cameraState " + state);
    }

    @Override
    public void cameraCaptureComplete(String request, boolean ok, String savedPath) {
        deliver("cameraCaptureComplete " + request + " " + ok + " " + savedPath);
    }

    @Override
    public void cameraPhotoAlbumComplete(String path, int result) {
        deliver("cameraPhotoAlbumComplete " + path + " " + result);
    }
}
