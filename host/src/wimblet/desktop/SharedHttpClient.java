package wimblet.desktop;

import java.io.IOException;
import java.net.http.HttpClient;
import java.security.NoSuchAlgorithmException;
import java.time.Duration;
import java.util.function.Supplier;
import javax.net.ssl.SSLContext;
import javax.net.ssl.SSLParameters;

/**
 * The one HTTP client of the desktop services, which downloads and the patcher share, made when the first request
 * needs it: the JDK's client takes a tenth of a second to make, and a run that fetches nothing should not pay it.
 * Its TLS context is made only when a request speaks https (see {@link DeferredTlsContext}), so a run on the
 * bundled content service at http://127.0.0.1 never loads TLS.
 *
 * <p>The JDK's client keeps a selector thread waiting in native code for as long as the client is reachable, and
 * the VM's exit waits up to 300 ms for threads in native code. {@link #close} therefore lets go of the client and
 * has it collected; its thread then ends at its next wake-up, which the closing of its connections brings (the
 * bundled server closes them as it stops, after the services).
 */
public final class SharedHttpClient implements AutoCloseable {
    private static final String TAG = "SharedHttpClient";

    private final Duration connectTimeout;
    private final Supplier<SSLContext> tls;
    /** Guarded by this. */
    private HttpClient client;
    /** Guarded by this. */
    private boolean closed;

    public SharedHttpClient(Duration connectTimeout) {
        this(connectTimeout, SharedHttpClient::defaultTls);
    }

    /** With the TLS context https connections use, asked for when the first of them starts. */
    SharedHttpClient(Duration connectTimeout, Supplier<SSLContext> tls) {
        this.connectTimeout = connectTimeout;
        this.tls = tls;
    }

    /** The client, made on first use; refused once closed, so that no request outlives the services. */
    synchronized HttpClient get() throws IOException {
        if (closed) {
            throw new IOException("the host is shutting down; no more requests");
        }
        if (client == null) {
            // Without parameters of its own the client would ask the TLS context for its defaults while it is
            // built; empty ones keep the engine's defaults once a connection makes it.
            client = HttpClient.newBuilder()
                    .connectTimeout(connectTimeout)
                    .followRedirects(HttpClient.Redirect.NORMAL)
                    .sslContext(new DeferredTlsContext(tls))
                    .sslParameters(new SSLParameters())
                    .build();
        }
        return client;
    }

    /** Whether a request has made the client yet. */
    synchronized boolean isMade() {
        return client != null;
    }

    @Override
    public void close() {
        boolean made;
        synchronized (this) {
            made = client != null;
            client = null;
            closed = true;
        }
        if (made) {
            // The only way in this JDK to let the client's selector thread end; it costs a few milliseconds once.
            System.gc();
        }
    }

    private static SSLContext defaultTls() {
        try {
            return SSLContext.getDefault();
        } catch (NoSuchAlgorithmException missing) {
            DesktopLog.warn(TAG, "no TLS in this Java runtime: " + missing);
            throw new IllegalStateException("no TLS in this Java runtime", missing);
        }
    }
}
