package wimblet.desktop;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The bundled content service: serves a content directory on the loopback interface, so a desktop run downloads
 * its catalogue and packs over real HTTP without reaching the network. Answers GET and HEAD, honours single byte
 * ranges (resumed downloads), and serves nothing outside the directory.
 *
 * <p>A rate limit (bytes per second, 0 for none) slows every file body down to it, so that a person can watch a
 * download's progress bar fill, and a test can see it part way; catalogues are never slowed.
 *
 * <p>Catalogues are written before the server's port is known, so in ".json" files the text "@CONTENT_BASE@" is
 * replaced by the server's base address.
 */
public final class LocalContentServer implements AutoCloseable {
    public static final String BASE_TOKEN = "@CONTENT_BASE@";
    private static final String TAG = "LocalContentServer";
    private static final Pattern RANGE = Pattern.compile("bytes=(\\d+)-(\\d*)");

    private final Path root;
    private final HttpServer server;
    private final ExecutorService executor;
    private final long bytesPerSecond;

    private LocalContentServer(Path root, HttpServer server, ExecutorService executor, long bytesPerSecond) {
        this.root = root;
        this.server = server;
        this.executor = executor;
        this.bytesPerSecond = bytesPerSecond;
    }

    /** Starts serving at full speed; port 0 takes any free port. */
    public static LocalContentServer start(Path root, int port) throws IOException {
        return start(root, port, 0);
    }

    /** Starts serving file bodies at most bytesPerSecond fast (0 or less: no limit); port 0 takes any free port. */
    public static LocalContentServer start(Path root, int port, long bytesPerSecond) throws IOException {
        HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), port), 0);
        ExecutorService executor = Executors.newFixedThreadPool(4, HostThreads.named("phonics-content"));
        LocalContentServer content =
                new LocalContentServer(root.toAbsolutePath().normalize(), server, executor, Math.max(0, bytesPerSecond));
        server.createContext("/", content::handle);
        server.setExecutor(executor);
        server.start();
        DesktopLog.info(TAG, "serving " + content.root + " at " + content.baseUrl()
                + (content.bytesPerSecond > 0 ? ", " + content.bytesPerSecond + " bytes/s" : ""));
        return content;
    }

    public int port() {
        return server.getAddress().getPort();
    }

    /** The address the content names are relative to, without a trailing slash. */
    public String baseUrl() {
        return "http://" + server.getAddress().getAddress().getHostAddress() + ":" + port();
    }

    public void stop() {
        server.stop(0);
        executor.shutdownNow();
        DesktopLog.info(TAG, "stopped serving " + root);
    }

    @Override
    public void close() {
        stop();
    }

    private void handle(HttpExchange exchange) throws IOException {
        try (exchange) {
            String method = exchange.getRequestMethod();
            if (!method.equals("GET") && !method.equals("HEAD")) {
                exchange.sendResponseHeaders(405, -1);
                return;
            }
            String name = exchange.getRequestURI().getPath();
            Path file = SafePaths.resolveInside(root, name.startsWith("/") ? name.substring(1) : name);
            if (file == null || !Files.isRegularFile(file)) {
                DesktopLog.info(TAG, "404 " + name);
                exchange.sendResponseHeaders(404, -1);
                return;
            }
            boolean head = method.equals("HEAD");
            if (file.getFileName().toString().endsWith(".json")) {
                sendCatalogue(exchange, file, head);
            } else {
                sendFile(exchange, file, head);
            }
        } catch (IOException dropped) {
            // The client went away mid-answer; nothing is left to tell it.
            DesktopLog.info(TAG, "answer not delivered: " + dropped);
        }
    }

    private void sendCatalogue(HttpExchange exchange, Path file, boolean head) throws IOException {
        String text = new String(Files.readAllBytes(file), StandardCharsets.UTF_8).replace(BASE_TOKEN, baseUrl());
        byte[] body = text.getBytes(StandardCharsets.UTF_8);
        exchange.getResponseHeaders().set("Content-Type", "application/json; charset=utf-8");
        exchange.sendResponseHeaders(200, head ? -1 : body.length);
        if (!head) {
            exchange.getResponseBody().write(body);
        }
    }

    private void sendFile(HttpExchange exchange, Path file, boolean head) throws IOException {
        long size = Files.size(file);
        long start = 0;
        long end = size - 1;
        String range = exchange.getRequestHeaders().getFirst("Range");
        Matcher asked = range == null ? null : RANGE.matcher(range.trim());
        boolean partial = asked != null && asked.matches();
        if (partial) {
            start = Long.parseLong(asked.group(1));
            if (!asked.group(2).isEmpty()) {
                end = Math.min(end, Long.parseLong(asked.group(2)));
            }
            if (start >= size || start > end) {
                exchange.getResponseHeaders().set("Content-Range", "bytes */" + size);
                exchange.sendResponseHeaders(416, -1);
                return;
            }
            exchange.getResponseHeaders().set("Content-Range", "bytes " + start + "-" + end + "/" + size);
        }
        exchange.getResponseHeaders().set("Accept-Ranges", "bytes");
        long length = end - start + 1;
        exchange.sendResponseHeaders(partial ? 206 : 200, head || length == 0 ? -1 : length);
        if (!head && length > 0) {
            copyRange(file, start, length, exchange.getResponseBody());
        }
    }

    private void copyRange(Path file, long start, long length, OutputStream out) throws IOException {
        // Limited, the body goes in tenths of a second's worth, each sent no earlier than the limit allows.
        int chunk = bytesPerSecond > 0 ? (int) Math.max(1, Math.min(32 * 1024, bytesPerSecond / 10)) : 32 * 1024;
        long begun = System.nanoTime();
        long sent = 0;
        try (InputStream in = Files.newInputStream(file)) {
            in.skipNBytes(start);
            byte[] buffer = new byte[chunk];
            long left = length;
            while (left > 0) {
                int n = in.read(buffer, 0, (int) Math.min(buffer.length, left));
                if (n < 0) {
                    break;
                }
                waitForRate(begun, sent);
                out.write(buffer, 0, n);
                out.flush();
                sent += n;
                left -= n;
            }
        }
    }

    private void waitForRate(long begunNanos, long sent) throws IOException {
        if (bytesPerSecond <= 0) {
            return;
        }
        long due = begunNanos + sent * 1_000_000_000L / bytesPerSecond;
        long wait = due - System.nanoTime();
        if (wait > 0) {
            try {
                Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
            } catch (InterruptedException stopped) {
                Thread.currentThread().interrupt();
                throw new IOException("stopped while sending", stopped);
            }
        }
    }

    /** Serves a directory by hand: LocalContentServer DIRECTORY [PORT], at the rate of -Dphonics.content.rate. */
    public static void main(String[] args) throws IOException, InterruptedException {
        if (args.length < 1 || args.length > 2) {
            System.err.println("usage: java -cp host.jar wimblet.desktop.LocalContentServer DIRECTORY [PORT]"
                    + " (system property phonics.content.rate: bytes per second)");
            System.exit(2);
        }
        long rate = DesktopConfig.fromSystemProperties().number("content.rate", 0);
        LocalContentServer server =
                start(Paths.get(args[0]), args.length == 2 ? Integer.parseInt(args[1]) : 0, rate);
        System.out.println(server.baseUrl());
        Runtime.getRuntime().addShutdownHook(new Thread(server::stop));
        Thread.currentThread().join();
    }
}
