package wimblet.desktop;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.zip.ZipFile;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import wimblet.tools.ContentGenerator;

class LocalContentServerTest {
    @TempDir
    Path content;

    private LocalContentServer server;
    private final HttpClient client = HttpClient.newHttpClient();

    @BeforeEach
    void start() throws Exception {
        ContentGenerator.generate(content);
        server = LocalContentServer.start(content, 0);
    }

    @AfterEach
    void stop() {
        server.stop();
    }

    private HttpResponse<byte[]> get(String path, String range) throws Exception {
        HttpRequest.Builder request = HttpRequest.newBuilder(URI.create(server.baseUrl() + path));
        if (range != null) {
            request.header("Range", range);
        }
        return client.send(request.build(), HttpResponse.BodyHandlers.ofByteArray());
    }

    @Test
    void theCatalogueNamesEveryPackWithItsRealSizeAndChecksum() throws Exception {
        HttpResponse<byte[]> list = get("/list_config.json", null);
        Object catalogue = Json.parse(new String(list.body(), java.nio.charset.StandardCharsets.UTF_8));
        List<?> albums = (List<?>) ((Map<?, ?>) catalogue).get("album_list");

        assertTrue(albums.size() >= 3);
        for (Object album : albums) {
            Map<?, ?> data = (Map<?, ?>) ((Map<?, ?>) album).get("data");
            String url = (String) data.get("url");
            assertTrue(url.startsWith(server.baseUrl() + "/"), url);
            byte[] pack = get(url.substring(server.baseUrl().length()), null).body();
            assertEquals(((Double) data.get("size")).intValue(), pack.length, url);
            assertEquals(data.get("checksum"), Md5.ofBytes(pack), url);
        }
    }

    @Test
    void aRateLimitedServerSendsEveryByteInPiecesAndStillHonoursRanges() throws Exception {
        byte[] whole = get("/albums/en_album_01.npk", null).body();
        LocalContentServer slow = LocalContentServer.start(content, 0, 2000);
        try {
            HttpRequest request = HttpRequest.newBuilder(URI.create(slow.baseUrl() + "/albums/en_album_01.npk")).build();
            HttpResponse<java.io.InputStream> streamed = client.send(request, HttpResponse.BodyHandlers.ofInputStream());
            java.io.ByteArrayOutputStream received = new java.io.ByteArrayOutputStream();
            int pieces = 0;
            try (java.io.InputStream body = streamed.body()) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = body.read(buffer)) > 0; ) {
                    received.write(buffer, 0, n);
                    pieces++;
                }
            }
            assertArrayEquals(whole, received.toByteArray());
            assertTrue(pieces > 1, "the body came in " + pieces + " piece(s)");

            HttpRequest ranged = HttpRequest.newBuilder(URI.create(slow.baseUrl() + "/albums/en_album_01.npk"))
                    .header("Range", "bytes=100-").build();
            HttpResponse<byte[]> rest = client.send(ranged, HttpResponse.BodyHandlers.ofByteArray());
            assertEquals(206, rest.statusCode());
            assertArrayEquals(Arrays.copyOfRange(whole, 100, whole.length), rest.body());
        } finally {
            slow.stop();
        }
    }

    @Test
    void packsHoldTheSongAndTheStill() throws Exception {
        try (java.util.stream.Stream<Path> packs = Files.list(content.resolve("albums"))) {
            for (Path pack : (Iterable<Path>) packs::iterator) {
                try (ZipFile zip = new ZipFile(pack.toFile())) {
                    assertTrue(zip.getEntry("song.mp4") != null && zip.getEntry("s.jpg") != null, pack.toString());
                    assertTrue(Mp4Duration.millisOf(zip.getInputStream(zip.getEntry("song.mp4"))).isPresent());
                }
            }
        }
    }

    @Test
    void aRangeIsAnsweredWithItsPart() throws Exception {
        byte[] whole = Files.readAllBytes(content.resolve("albums/en_album_01.npk"));

        HttpResponse<byte[]> part = get("/albums/en_album_01.npk", "bytes=100-");

        assertEquals(206, part.statusCode());
        assertEquals("bytes 100-" + (whole.length - 1) + "/" + whole.length,
                part.headers().firstValue("Content-Range").orElse(""));
        assertArrayEquals(Arrays.copyOfRange(whole, 100, whole.length), part.body());
        assertEquals(416, get("/albums/en_album_01.npk", "bytes=" + whole.length + "-").statusCode());
    }

    @ParameterizedTest
    @ValueSource(strings = {"/missing.npk", "/../" + "etc/passwd", "/albums/../../x", "/albums", "/%2e%2e/x"})
    void namesOutsideTheContentOrMissingAre404(String path) throws Exception {
        assertEquals(404, get(path, null).statusCode());
    }

    @Test
    void theServerListensOnlyOnLoopback() {
        assertTrue(server.baseUrl().startsWith("http://127.0.0.1:"), server.baseUrl());
        assertTrue(server.port() > 0);
    }
}
