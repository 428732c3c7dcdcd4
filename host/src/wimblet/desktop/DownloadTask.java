package wimblet.desktop;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.URI;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.time.Duration;
import java.util.OptionalLong;
import java.util.function.Consumer;
import java.util.function.IntSupplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * One file download on a host thread. Bytes go to the URL's partial file, so an interrupted download keeps what
 * arrived and the next one asks only for the rest; the complete file appears, by one rename, only after its
 * checksum matched, so a file at the complete path is always whole and verified.
 */
final class DownloadTask implements Runnable {
    static final int STATE_PROGRESS = 1;
    static final int STATE_COMPLETE = 2;
    static final int STATE_STOPPED = 4;
    static final int STATE_NETWORK_FAILURE = 5;
    static final int STATE_FAILED = 6;

    private static final String TAG = "KivGameContentProxy";
    private static final Pattern CONTENT_RANGE = Pattern.compile("bytes (\\d+)-(\\d+)/(\\d+|\\*)");
    /** Progress steps for a file of unknown size. */
    private static final long UNKNOWN_SIZE_STEP = 64 * 1024;

    private final String url;
    private final String checksum;
    private final boolean resume;
    private final DownloadFiles files;
    private final SharedHttpClient http;
    private final Duration timeout;
    private final Duration stallLimit;
    private final long quota;
    private final IntSupplier frequency;
    private final LibraryCallbacks library;
    private final Consumer<DownloadTask> onFinished;

    private volatile boolean cancelled;
    private volatile Thread runner;
    private volatile InputStream body;
    /** Guarded by this task: once the final state is queued, no report may follow it. */
    private boolean ended;
    private volatile long total = -1;

    /** A write failed: the disk is full, the quota reached or the directory not writable. */
    private static final class StorageFailure extends Exception {
        private static final long serialVersionUID = 1L;

        StorageFailure(String message) {
            super(message);
        }
    }

    /** The server gave an answer that a later attempt cannot change (4xx). */
    private static final class Refused extends Exception {
        private static final long serialVersionUID = 1L;

        Refused(String message) {
            super(message);
        }
    }

    DownloadTask(String url, String checksum, boolean resume, DownloadFiles files, SharedHttpClient http,
            Duration timeout, Duration stallLimit, long quota, IntSupplier frequency, LibraryCallbacks library,
            Consumer<DownloadTask> onFinished) {
        this.url = url;
        this.checksum = checksum == null ? "" : checksum.trim();
        this.resume = resume;
        this.files = files;
        this.http = http;
        this.timeout = timeout;
        this.stallLimit = stallLimit;
        this.quota = quota;
        this.frequency = frequency;
        this.library = library;
        this.onFinished = onFinished;
    }

    String url() {
        return url;
    }

    long total() {
        return total;
    }

    /**
     * Stops the transfer; the bytes that arrived stay for a later resumption. State 4 is reported at once: a read
     * blocked on a stalled server may take long to notice, and the library must not wait for it.
     */
    void cancel() {
        cancelled = true;
        Thread thread = runner;
        if (thread != null) {
            thread.interrupt();
        }
        InputStream stream = body;
        if (stream != null) {
            try {
                stream.close();
            } catch (IOException ignored) {
                // The transfer is being abandoned; a failing close changes nothing.
            }
        }
        end(STATE_STOPPED, DownloadFiles.sizeOrZero(files.partial(url)), Math.max(total, 0));
    }

    /** Reports the one final state of this download, whichever of the transfer and a cancellation comes first. */
    private synchronized void end(int state, long downloaded, long size) {
        if (!ended) {
            ended = true;
            onFinished.accept(this);
            library.downloadState(url, downloaded, size, state);
        }
    }

    /** A cancellation may end the download between a read and its report; the library then hears no more. */
    private synchronized void reportProgress(long downloaded) {
        if (!ended) {
            library.downloadState(url, downloaded, Math.max(total, 0), STATE_PROGRESS);
        }
    }

    @Override
    public void run() {
        runner = Thread.currentThread();
        int state;
        long size = 0;
        try {
            if (cancelled) {
                throw new InterruptedException("cancelled before it started");
            }
            size = fetch();
            state = STATE_COMPLETE;
        } catch (InterruptedException | IOException failure) {
            state = cancelled ? STATE_STOPPED : STATE_NETWORK_FAILURE;
            log(state, failure.toString());
        } catch (StorageFailure | Refused failure) {
            state = cancelled ? STATE_STOPPED : STATE_FAILED;
            log(state, failure.getMessage());
        } catch (RuntimeException unexpected) {
            state = STATE_FAILED;
            log(state, unexpected.toString());
        } finally {
            runner = null;
            Thread.interrupted();
        }
        long downloaded = state == STATE_COMPLETE ? size : DownloadFiles.sizeOrZero(files.partial(url));
        end(state, downloaded, state == STATE_COMPLETE ? size : Math.max(total, 0));
    }

    private void log(int state, String reason) {
        DesktopLog.warn(TAG, url + " ended with state " + state + ": " + reason);
    }

    /** @return the size of the verified complete file */
    private long fetch() throws IOException, InterruptedException, StorageFailure, Refused {
        prepareDirectory();
        Path complete = files.complete(url);
        if (!checksum.isEmpty() && Files.isRegularFile(complete) && Md5.matches(complete, checksum)) {
            total = Files.size(complete);
            return total;
        }
        Path partial = files.partial(url);
        if (!resume) {
            deletePartial(partial);
        }
        transfer(partial);
        if (!Md5.matches(partial, checksum)) {
            deletePartial(partial);
            throw new Refused("the file's MD5 is not the expected " + checksum + "; the bytes are dropped");
        }
        moveInPlace(partial, complete);
        return Files.size(complete);
    }

    private void prepareDirectory() throws StorageFailure {
        try {
            Files.createDirectories(files.directory());
        } catch (IOException failure) {
            throw new StorageFailure("cannot create the download directory: " + failure);
        }
    }

    private void moveInPlace(Path partial, Path complete) throws StorageFailure {
        try {
            AtomicFiles.moveAtomically(partial, complete);
        } catch (IOException failure) {
            throw new StorageFailure("cannot move the finished file in place: " + failure);
        }
    }

    private static void deletePartial(Path partial) throws StorageFailure {
        try {
            Files.deleteIfExists(partial);
        } catch (IOException failure) {
            throw new StorageFailure("cannot delete " + partial + ": " + failure);
        }
    }

    /**
     * Brings the partial file to the whole content. A server that ignores the range answers 200 and the file
     * starts again; one that refuses it (416, the partial file no longer matches) gets one fresh request.
     */
    private void transfer(Path partial) throws IOException, InterruptedException, StorageFailure, Refused {
        long existing = DownloadFiles.sizeOrZero(partial);
        for (int attempt = 0;; attempt++) {
            HttpResponse<InputStream> response = http.get().send(request(existing), HttpResponse.BodyHandlers.ofInputStream());
            try (InputStream stream = new StallGuard(response.body(), stallLimit)) {
                body = stream;
                int status = response.statusCode();
                if (status == 416 && existing > 0 && attempt == 0) {
                    deletePartial(partial);
                    existing = 0;
                    continue;
                }
                if (status >= 500) {
                    throw new IOException("the server answered " + status);
                }
                long start = startOf(response, existing);
                copy(stream, partial, start);
                return;
            } finally {
                body = null;
            }
        }
    }

    private HttpRequest request(long existing) {
        HttpRequest.Builder request = HttpRequest.newBuilder(URI.create(url)).timeout(timeout).GET();
        if (existing > 0) {
            request.header("Range", "bytes=" + existing + "-");
        }
        return request.build();
    }

    /** Where the response's bytes belong in the file, and the file's whole size when the server tells it. */
    private long startOf(HttpResponse<InputStream> response, long existing) throws IOException, Refused {
        int status = response.statusCode();
        OptionalLong length = response.headers().firstValueAsLong("Content-Length");
        if (status == 200) {
            total = length.orElse(-1);
            return 0;
        }
        if (status == 206) {
            Matcher range = CONTENT_RANGE.matcher(response.headers().firstValue("Content-Range").orElse(""));
            if (!range.matches() || Long.parseLong(range.group(1)) != existing) {
                throw new IOException("the server sent another part than asked for");
            }
            total = range.group(3).equals("*") ? -1 : Long.parseLong(range.group(3));
            return existing;
        }
        throw new Refused("the server answered " + status);
    }

    private void copy(InputStream body, Path partial, long start) throws IOException, InterruptedException, StorageFailure {
        // What the other files leave; the whole file counts, the bytes kept from before a resumption included.
        long allowed = quota < 0 ? Long.MAX_VALUE : quota - (files.usedBytes() - DownloadFiles.sizeOrZero(partial));
        long downloaded = start;
        long lastStep = progressStep(downloaded);
        byte[] buffer = new byte[32 * 1024];
        try (OutputStream out = open(partial, start > 0)) {
            for (int n = body.read(buffer); n >= 0; n = body.read(buffer)) {
                if (cancelled) {
                    throw new InterruptedException("cancelled");
                }
                if (downloaded + n > allowed) {
                    throw new StorageFailure("the download directory's quota of " + quota + " bytes is full");
                }
                write(out, buffer, n);
                downloaded += n;
                long step = progressStep(downloaded);
                if (step > lastStep) {
                    lastStep = step;
                    reportProgress(downloaded);
                }
            }
        }
        if (cancelled) {
            throw new InterruptedException("cancelled");
        }
        if (total >= 0 && downloaded != total) {
            throw new IOException("the connection ended after " + downloaded + " of " + total + " bytes");
        }
    }

    /**
     * Progress is reported each time another 1/frequency of the file arrived, so a frequency of 100 gives at most
     * 100 reports per file whatever its size; zero or less reports every read.
     */
    private long progressStep(long downloaded) {
        int perFile = frequency.getAsInt();
        if (perFile <= 0) {
            return downloaded;
        }
        if (total <= 0) {
            return downloaded / UNKNOWN_SIZE_STEP;
        }
        return downloaded * perFile / total;
    }

    private static OutputStream open(Path partial, boolean append) throws StorageFailure {
        try {
            return append
                    ? Files.newOutputStream(partial, StandardOpenOption.CREATE, StandardOpenOption.APPEND)
                    : Files.newOutputStream(partial, StandardOpenOption.CREATE, StandardOpenOption.TRUNCATE_EXISTING,
                            StandardOpenOption.WRITE);
        } catch (IOException failure) {
            throw new StorageFailure("cannot write " + partial + ": " + failure);
        }
    }

    private static void write(OutputStream out, byte[] buffer, int n) throws StorageFailure {
        try {
            out.write(buffer, 0, n);
        } catch (IOException failure) {
            throw new StorageFailure("cannot write the download: " + failure);
        }
    }
}
