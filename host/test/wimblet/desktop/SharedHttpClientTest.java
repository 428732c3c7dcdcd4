package wimblet.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.sun.net.httpserver.HttpsConfigurator;
import com.sun.net.httpserver.HttpsServer;
import java.io.InputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.KeyStore;
import java.time.Duration;
import java.util.List;
import java.util.Properties;
import java.util.Random;
import java.util.Set;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.stream.Collectors;
import javax.net.ssl.KeyManagerFactory;
import javax.net.ssl.SSLContext;
import javax.net.ssl.TrustManagerFactory;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import wimblet.Host;
import wimblet.KivGameContentProxy;

/** The services' one HTTP client: made by the first request, TLS only for https, and let go at the end. */
class SharedHttpClientTest {
    private static final String PACK = "/albums/pack.npk";
    private static final char[] STORE_PASSWORD = "test-only".toCharArray();

    @TempDir
    Path data;

    private final byte[] body = new byte[50_000];
    private String checksum;
    private FaultyServer server;
    private RecordingLibrary library;
    private final AtomicInteger tlsMade = new AtomicInteger();

    @BeforeEach
    void start() throws Exception {
        new Random(11).nextBytes(body);
        checksum = Md5.ofBytes(body);
        server = new FaultyServer();
        server.serve(PACK, body);
        library = new RecordingLibrary();
        Host.drainQueue();
    }

    @AfterEach
    void stop() {
        server.close();
        Host.uninstallAll();
    }

    private DesktopConfig config() {
        Properties values = new Properties();
        values.setProperty("data.dir", data.toString());
        values.setProperty("headless", "true");
        return DesktopConfig.of(values);
    }

    private SharedHttpClient countingClient(SSLContext tls) {
        return new SharedHttpClient(Duration.ofSeconds(10), () -> {
            tlsMade.incrementAndGet();
            return tls;
        });
    }

    private int download(DesktopContentProxy proxy, String url) throws Exception {
        assertTrue(proxy.download(url, checksum, false));
        return library.finalState(url).get(30, TimeUnit.SECONDS);
    }

    private static Set<Thread> selectorThreads() {
        return Thread.getAllStackTraces().keySet().stream()
                .filter(thread -> thread.getName().contains("SelectorManager"))
                .collect(Collectors.toSet());
    }

    @Test
    void theServicesMakeNoClientUntilTheFirstDownloadStarts() throws Exception {
        DesktopServices services = DesktopServices.install(config(), library);
        try {
            assertFalse(services.madeHttpClient(), "installing the services makes no HTTP client");
            String url = server.url(PACK);
            assertTrue(KivGameContentProxy.download(url, checksum, false));
            assertEquals(2, library.finalState(url).get(30, TimeUnit.SECONDS));
            assertTrue(services.madeHttpClient());
        } finally {
            services.close();
        }
    }

    @Test
    void plainHttpDownloadsNeverMakeTheTlsContext() throws Exception {
        SharedHttpClient http = countingClient(null);
        DesktopContentProxy proxy = new DesktopContentProxy(config(), library, http);
        try {
            assertEquals(2, download(proxy, server.url(PACK)));
            assertEquals(0, tlsMade.get());
        } finally {
            proxy.close();
            http.close();
        }
    }

    @Test
    void httpsMakesTheTlsContextOnceAndDownloadsThroughIt() throws Exception {
        KeyStore keys = selfSignedKeyStore();
        HttpsServer secure = HttpsServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        secure.setHttpsConfigurator(new HttpsConfigurator(serverContext(keys)));
        secure.createContext(PACK, exchange -> {
            exchange.sendResponseHeaders(200, body.length);
            exchange.getResponseBody().write(body);
            exchange.close();
        });
        secure.start();
        SharedHttpClient http = countingClient(clientContextTrusting(keys));
        DesktopContentProxy proxy = new DesktopContentProxy(config(), library, http);
        try {
            String base = "https://127.0.0.1:" + secure.getAddress().getPort() + PACK;
            assertEquals(2, download(proxy, base));
            assertEquals(2, download(proxy, base + "?again"));
            assertEquals(1, tlsMade.get(), "one TLS context serves every https request");
            try (InputStream copy = Files.newInputStream(Path.of(proxy.getFilePathFromUrl(base)))) {
                assertTrue(java.util.Arrays.equals(body, copy.readAllBytes()));
            }
        } finally {
            proxy.close();
            http.close();
            secure.stop(0);
        }
    }

    @Test
    void closingLetsTheClientsIdleNetworkThreadEnd() throws Exception {
        Set<Thread> before = selectorThreads();
        SharedHttpClient http = countingClient(null);
        DesktopContentProxy proxy = new DesktopContentProxy(config(), library, http);
        assertEquals(2, download(proxy, server.url(PACK)));
        List<Thread> made = selectorThreads().stream().filter(thread -> !before.contains(thread))
                .collect(Collectors.toList());
        assertEquals(1, made.size(), "the client waits on its connections with a thread of its own");

        proxy.close();
        http.close();
        // The server closing its idle connection wakes the thread, which finds its client gone.
        server.close();
        made.get(0).join(10_000);
        assertFalse(made.get(0).isAlive(), "an idle network thread would hold the VM's exit");
    }

    @Test
    void aClosedClientRefusesRequestsSoNoDownloadOutlivesTheServices() throws Exception {
        SharedHttpClient http = countingClient(null);
        DesktopContentProxy proxy = new DesktopContentProxy(config(), library, http);
        try {
            http.close();
            assertEquals(DownloadTask.STATE_NETWORK_FAILURE, download(proxy, server.url(PACK)));
            assertFalse(http.isMade());
        } finally {
            proxy.close();
        }
    }

    private KeyStore selfSignedKeyStore() throws Exception {
        Path store = data.resolve("local.p12");
        Process keytool = new ProcessBuilder(Path.of(System.getProperty("java.home"), "bin", "keytool").toString(),
                "-genkeypair", "-alias", "local", "-keyalg", "EC", "-groupname", "secp256r1", "-validity", "2",
                "-dname", "CN=127.0.0.1", "-ext", "san=ip:127.0.0.1", "-storetype", "PKCS12",
                "-keystore", store.toString(), "-storepass", new String(STORE_PASSWORD))
                .redirectErrorStream(true).start();
        String output = new String(keytool.getInputStream().readAllBytes());
        assertEquals(0, keytool.waitFor(), output);
        KeyStore keys = KeyStore.getInstance("PKCS12");
        try (InputStream in = Files.newInputStream(store)) {
            keys.load(in, STORE_PASSWORD);
        }
        return keys;
    }

    private static SSLContext serverContext(KeyStore keys) throws Exception {
        KeyManagerFactory managers = KeyManagerFactory.getInstance(KeyManagerFactory.getDefaultAlgorithm());
        managers.init(keys, STORE_PASSWORD);
        SSLContext context = SSLContext.getInstance("TLS");
        context.init(managers.getKeyManagers(), null, null);
        return context;
    }

    private static SSLContext clientContextTrusting(KeyStore keys) throws Exception {
        KeyStore trusted = KeyStore.getInstance("PKCS12");
        trusted.load(null, null);
        trusted.setCertificateEntry("local", keys.getCertificate("local"));
        TrustManagerFactory trust = TrustManagerFactory.getInstance(TrustManagerFactory.getDefaultAlgorithm());
        trust.init(trusted);
        SSLContext context = SSLContext.getInstance("TLS");
        context.init(null, trust.getTrustManagers(), null);
        return context;
    }
}
