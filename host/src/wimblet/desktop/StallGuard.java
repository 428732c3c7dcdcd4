package wimblet.desktop;

import java.io.FilterInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.time.Duration;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;

/**
 * A response body that gives up when no byte arrives for a while. The HTTP client's timeout covers only the wait
 * for the headers: a server that sends them and then nothing would hold the read, and the download, for ever.
 * A watch closes the stalled stream and interrupts the thread blocked in it (the client's stream answers only the
 * interruption); the read then fails with the reason, and the interruption is taken back so that the reader's
 * thread carries on normally.
 */
final class StallGuard extends FilterInputStream {
    static final String CONFIG_KEY = "http.stall.seconds";
    static final long DEFAULT_SECONDS = 30;

    private static final ScheduledExecutorService WATCH =
            Executors.newSingleThreadScheduledExecutor(HostThreads.named("phonics-stall-watch"));

    private final long limitNanos;
    private final Duration limit;
    private volatile long lastByteAt = System.nanoTime();
    private volatile boolean stalled;
    private volatile ScheduledFuture<?> check;
    /** Guarded by this: the thread inside a read, the only one the watch may interrupt. */
    private Thread reader;

    StallGuard(InputStream body, Duration limit) {
        super(body);
        this.limit = limit;
        this.limitNanos = limit.toNanos();
        long period = Math.max(10, Math.min(1000, limit.toMillis() / 4));
        check = WATCH.scheduleAtFixedRate(this::closeWhenStalled, period, period, TimeUnit.MILLISECONDS);
    }

    /**
     * The configured limit in seconds (fractions allowed), at least a tenth of a second so that a zero cannot fail
     * every download at once.
     */
    static Duration limitOf(DesktopConfig config) {
        String text = config.text(CONFIG_KEY, "");
        double seconds = DEFAULT_SECONDS;
        if (!text.isEmpty()) {
            try {
                seconds = Double.parseDouble(text);
            } catch (NumberFormatException bad) {
                DesktopLog.warn("DesktopConfig", CONFIG_KEY + " = \"" + text + "\" is no number; using " + seconds);
            }
        }
        if (Double.isNaN(seconds) || Double.isInfinite(seconds)) {
            seconds = DEFAULT_SECONDS;
        }
        return Duration.ofMillis((long) (Math.max(0.1, Math.min(seconds, 86_400)) * 1000));
    }

    private void closeWhenStalled() {
        if (System.nanoTime() - lastByteAt <= limitNanos) {
            return;
        }
        stalled = true;
        stopWatching();
        try {
            in.close();
        } catch (IOException ignored) {
            // The stream is being abandoned; the read that waits on it fails either way.
        }
        synchronized (this) {
            if (reader != null) {
                reader.interrupt();
            }
        }
    }

    private synchronized void enterRead() {
        reader = Thread.currentThread();
    }

    /** Takes back an interruption the watch made during the read; any other one is the caller's and stays. */
    private synchronized void leaveRead() {
        reader = null;
        if (stalled) {
            Thread.interrupted();
        }
    }

    private void stopWatching() {
        ScheduledFuture<?> pending = check;
        if (pending != null) {
            pending.cancel(false);
        }
    }

    private int arrived(int count) throws IOException {
        if (stalled) {
            throw stalledFailure();
        }
        lastByteAt = System.nanoTime();
        return count;
    }

    private IOException stalledFailure() {
        return new IOException("no bytes arrived for " + limit.toMillis() / 1000.0 + " s; the transfer is given up");
    }

    @Override
    public int read() throws IOException {
        enterRead();
        try {
            return arrived(in.read());
        } catch (IOException failure) {
            throw stalled ? stalledFailure() : failure;
        } finally {
            leaveRead();
        }
    }

    @Override
    public int read(byte[] buffer, int offset, int length) throws IOException {
        enterRead();
        try {
            return arrived(in.read(buffer, offset, length));
        } catch (IOException failure) {
            throw stalled ? stalledFailure() : failure;
        } finally {
            leaveRead();
        }
    }

    @Override
    public void close() throws IOException {
        stopWatching();
        super.close();
    }
}
