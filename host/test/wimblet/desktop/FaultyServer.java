package wimblet.desktop;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * A loopback HTTP server whose answers a test scripts per path and per request: the whole body with range
 * support, a range-ignoring 200, a status code, a body cut after some bytes (connection dropped or closed short),
 * or a body that stalls after some bytes until the test lets it go.
 */
final class FaultyServer implements AutoCloseable {
    enum Kind { NORMAL, IGNORE_RANGE, STATUS, DROP, SHORT, STALL }

    static final class Answer {
        final Kind kind;
        final int number;

        private Answer(Kind kind, int number) {
            this.kind = kind;
            this.number = number;
        }

        static Answer normal() {
            return new Answer(Kind.NORMAL, 0);
        }

        static Answer ignoringRange() {
            return new Answer(Kind.IGNORE_RANGE, 0);
        }

        static Answer status(int code) {
            return new Answer(Kind.STATUS, code);
        }

        /** Sends that many bytes of the announced body, then drops the connection. */
        static Answer dropAfter(int bytes) {
            return new Answer(Kind.DROP, bytes);
        }

        /** Announces the whole length, sends that many bytes and ends the answer. */
        static Answer shortBody(int bytes) {
            return new Answer(Kind.SHORT, bytes);
        }

        static Answer stallAfter(int bytes) {
            return new Answer(Kind.STALL, bytes);
        }
    }

    private static final Pattern RANGE = Pattern.compile("bytes=(\\d+)-");

    private final HttpServer server;
    private final ExecutorService executor = Executors.newCachedThreadPool();
    private final Map<String, byte[]> bodies = new ConcurrentHashMap<>();
    private final Map<String, List<Answer>> scripts = new ConcurrentHashMap<>();
    private final Map<String, List<String>> ranges = new ConcurrentHashMap<>();
    private final Map<String, Integer> served = new ConcurrentHashMap<>();
    final CountDownLatch stalled = new CountDownLatch(1);
    final CountDownLatch release = new CountDownLatch(1);

    FaultyServer() throws IOException {
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/", this::handle);
        server.setExecutor(executor);
        server.start();
    }

    String url(String path) {
        return "http://127.0.0.1:" + server.getAddress().getPort() + path;
    }

    /** Serves body at path with the answers in turn, the last one repeating. */
    void serve(String path, byte[] body, Answer... answers) {
        bodies.put(path, body);
        scripts.put(path, List.of(answers.length == 0 ? new Answer[] {Answer.normal()} : answers));
        ranges.put(path, new ArrayList<>());
    }

    /** The Range header of every request for path, "" for none. */
    List<String> rangesAsked(String path) {
        synchronized (ranges) {
            return new ArrayList<>(ranges.getOrDefault(path, List.of()));
        }
    }

    private void handle(HttpExchange exchange) throws IOException {
        String path = exchange.getRequestURI().getPath();
        byte[] body = bodies.get(path);
        if (body == null) {
            exchange.sendResponseHeaders(404, -1);
            exchange.close();
            return;
        }
        String range = exchange.getRequestHeaders().getFirst("Range");
        synchronized (ranges) {
            ranges.get(path).add(range == null ? "" : range);
        }
        List<Answer> script = scripts.get(path);
        int index = served.merge(path, 1, Integer::sum) - 1;
        Answer answer = script.get(Math.min(index, script.size() - 1));
        if (answer.kind == Kind.STATUS) {
            exchange.sendResponseHeaders(answer.number, -1);
            exchange.close();
            return;
        }
        int start = 0;
        Matcher asked = range == null ? null : RANGE.matcher(range);
        if (answer.kind != Kind.IGNORE_RANGE && asked != null && asked.matches()) {
            start = Integer.parseInt(asked.group(1));
            exchange.getResponseHeaders().set("Content-Range",
                    "bytes " + start + "-" + (body.length - 1) + "/" + body.length);
            exchange.sendResponseHeaders(206, body.length - start);
        } else {
            exchange.sendResponseHeaders(200, body.length);
        }
        send(exchange, answer, body, start);
    }

    private void send(HttpExchange exchange, Answer answer, byte[] body, int start) throws IOException {
        OutputStream out = exchange.getResponseBody();
        int length = body.length - start;
        switch (answer.kind) {
            case DROP:
                out.write(body, start, Math.min(answer.number, length));
                out.flush();
                // Leaving the handler by an exception makes the server close the connection mid-body.
                throw new IOException("dropping the connection on purpose");
            case SHORT:
                out.write(body, start, Math.min(answer.number, length));
                out.flush();
                exchange.getRequestBody().close();
                exchange.close();
                return;
            case STALL:
                out.write(body, start, Math.min(answer.number, length));
                out.flush();
                stalled.countDown();
                awaitRelease();
                exchange.close();
                return;
            default:
                out.write(body, start, length);
                exchange.close();
        }
    }

    private void awaitRelease() {
        try {
            release.await(60, TimeUnit.SECONDS);
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    @Override
    public void close() {
        release.countDown();
        server.stop(0);
        executor.shutdownNow();
    }
}
