package wimblet.desktop;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.List;
import java.util.Properties;
import java.util.Random;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;
import java.util.function.IntSupplier;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import wimblet.Host;

class DesktopContentProxyTest {
    private static final String PACK = "/albums/pack.npk";
    private static final int SIZE = 200_000;

    @TempDir
    Path data;

    private final byte[] body = new byte[SIZE];
    private String checksum;
    private FaultyServer server;
    private RecordingLibrary library;
    private DesktopContentProxy proxy;

    @BeforeEach
    void start() throws Exception {
        new Random(7).nextBytes(body);
        checksum = Md5.ofBytes(body).toUpperCase();
        server = new FaultyServer();
        library = new RecordingLibrary();
        Host.drainQueue();
        proxy = proxyWith(new Properties());
    }

    private DesktopContentProxy proxyWith(Properties extra) {
        Properties values = new Properties();
        values.setProperty("data.dir", data.toString());
        values.putAll(extra);
        return new DesktopContentProxy(DesktopConfig.of(values), library);
    }

    @AfterEach
    void stop() {
        proxy.close();
        server.close();
    }

    private int downloadAndWait(String url) throws Exception {
        assertTrue(proxy.download(url, checksum, true));
        return library.finalState(url).get(30, TimeUnit.SECONDS);
    }

    private List<String> states(String url) {
        return library.deliveredStartingWith("downloadState " + url + " ");
    }

    @Test
    void aFullDownloadReportsRisingProgressThenCompletionWithTheVerifiedFile() throws Exception {
        server.serve(PACK, body);
        String url = server.url(PACK);
        proxy.setHandlerCallbackFrequency(10);

        assertEquals(2, downloadAndWait(url));

        List<String> states = states(url);
        assertEquals("downloadState " + url + " " + SIZE + " " + SIZE + " 2", states.get(states.size() - 1));
        List<String> progress = states.subList(0, states.size() - 1);
        assertFalse(progress.isEmpty());
        assertTrue(progress.size() <= 10, "at most one report per tenth: " + progress);
        long previous = 0;
        for (String report : progress) {
            String[] fields = report.split(" ");
            long downloaded = Long.parseLong(fields[2]);
            assertTrue(downloaded > previous && downloaded <= SIZE, report);
            assertEquals(SIZE + " 1", fields[3] + " " + fields[4]);
            previous = downloaded;
        }
        Path file = Path.of(proxy.getFilePathFromUrl(url));
        assertArrayEquals(body, Files.readAllBytes(file));
        assertEquals(SIZE, proxy.getDonwloadedSize(url));
        assertEquals(SIZE, proxy.getContentSize(url));
    }

    @Test
    void aDroppedDownloadKeepsItsBytesAndTheNextOneAsksOnlyForTheRest() throws Exception {
        server.serve(PACK, body, FaultyServer.Answer.dropAfter(70_000), FaultyServer.Answer.normal());
        String url = server.url(PACK);

        assertEquals(5, downloadAndWait(url));
        int kept = proxy.getDonwloadedSize(url);
        assertTrue(kept > 0 && kept <= 70_000, "kept " + kept);
        assertFalse(Files.exists(Path.of(proxy.getFilePathFromUrl(url))), "no complete file after a drop");

        library = new RecordingLibrary();
        proxy.close();
        proxy = proxyWith(new Properties());
        assertEquals(2, downloadAndWait(url));

        assertEquals(List.of("", "bytes=" + kept + "-"), server.rangesAsked(PACK));
        assertArrayEquals(body, Files.readAllBytes(Path.of(proxy.getFilePathFromUrl(url))));
    }

    @Test
    void aServerThatIgnoresTheRangeRestartsTheFileFromZero() throws Exception {
        server.serve(PACK, body, FaultyServer.Answer.dropAfter(50_000), FaultyServer.Answer.ignoringRange());
        String url = server.url(PACK);
        assertEquals(5, downloadAndWait(url));
        library = new RecordingLibrary();
        proxy.close();
        proxy = proxyWith(new Properties());

        assertEquals(2, downloadAndWait(url));

        assertTrue(server.rangesAsked(PACK).get(1).startsWith("bytes="));
        assertArrayEquals(body, Files.readAllBytes(Path.of(proxy.getFilePathFromUrl(url))));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource({
        "not found, 404, 6",
        "forbidden, 403, 6",
        "server error, 500, 5",
        "unavailable, 503, 5",
    })
    void aStatusCodeEndsTheDownloadWithItsState(String what, int status, int expected) throws Exception {
        server.serve(PACK, body, FaultyServer.Answer.status(status));
        String url = server.url(PACK);

        assertEquals(expected, downloadAndWait(url));

        assertFalse(Files.exists(Path.of(proxy.getFilePathFromUrl(url))));
        assertEquals(1, states(url).size(), "only the final state: " + states(url));
    }

    @Test
    void fewerBytesThanAnnouncedIsANetworkFailureNotACompleteFile() throws Exception {
        server.serve(PACK, body, FaultyServer.Answer.shortBody(SIZE - 1000));
        String url = server.url(PACK);

        assertEquals(5, downloadAndWait(url));

        assertFalse(Files.exists(Path.of(proxy.getFilePathFromUrl(url))));
    }

    @Test
    void aChecksumMismatchFailsAndLeavesNoFile() throws Exception {
        byte[] other = body.clone();
        other[1234] ^= 1;
        server.serve(PACK, other);
        String url = server.url(PACK);

        assertEquals(6, downloadAndWait(url));

        assertFalse(Files.exists(Path.of(proxy.getFilePathFromUrl(url))));
        assertEquals(0, proxy.getDonwloadedSize(url), "the wrong bytes are not resumed later");
    }

    @Test
    void aCompleteFileIsKeptWhenALaterDownloadOfItFails() throws Exception {
        server.serve(PACK, body, FaultyServer.Answer.normal(), FaultyServer.Answer.status(500));
        String url = server.url(PACK);
        assertEquals(2, downloadAndWait(url));
        library = new RecordingLibrary();
        proxy.close();
        proxy = proxyWith(new Properties());

        assertTrue(proxy.download(url, "00000000000000000000000000000000", true));
        assertEquals(5, library.finalState(url).get(30, TimeUnit.SECONDS));

        assertArrayEquals(body, Files.readAllBytes(Path.of(proxy.getFilePathFromUrl(url))));
    }

    @Test
    void cancellingStopsWithStateFourAndKeepsTheBytesForLater() throws Exception {
        server.serve(PACK, body, FaultyServer.Answer.stallAfter(40_000), FaultyServer.Answer.normal());
        String url = server.url(PACK);
        assertTrue(proxy.download(url, checksum, true));
        assertTrue(server.stalled.await(30, TimeUnit.SECONDS));

        assertTrue(proxy.cancelDownload(url));

        assertEquals(4, library.finalState(url).get(30, TimeUnit.SECONDS));
        assertFalse(proxy.cancelDownload(url), "nothing left to cancel");
        server.release.countDown();
        assertTrue(proxy.getDonwloadedSize(url) <= 40_000);
    }

    @Test
    void aServerThatStopsSendingEndsAsANetworkFailureAndTheNextTryResumes() throws Exception {
        server.serve(PACK, body, FaultyServer.Answer.stallAfter(40_000), FaultyServer.Answer.normal());
        String url = server.url(PACK);
        Properties quickStall = new Properties();
        quickStall.setProperty(StallGuard.CONFIG_KEY, "0.3");
        proxy.close();
        proxy = proxyWith(quickStall);

        assertEquals(5, downloadAndWait(url));
        assertEquals(40_000, proxy.getDonwloadedSize(url), "the bytes before the stall are kept");

        library = new RecordingLibrary();
        proxy.close();
        proxy = proxyWith(quickStall);
        assertEquals(2, downloadAndWait(url));
        assertEquals(List.of("", "bytes=40000-"), server.rangesAsked(PACK));
        assertArrayEquals(body, Files.readAllBytes(Path.of(proxy.getFilePathFromUrl(url))));
        server.release.countDown();
    }

    @Test
    void noProgressFollowsTheStoppedStateOfACancellation() throws Exception {
        server.serve(PACK, body);
        String url = server.url(PACK);
        AtomicReference<DownloadTask> task = new AtomicReference<>();
        AtomicInteger asked = new AtomicInteger();
        // The frequency is read between a write and its progress report, the moment where the engine thread's
        // cancellation can arrive while the download thread handles a read.
        IntSupplier cancelAfterTheFirstWrite = () -> {
            if (asked.incrementAndGet() == 2) {
                task.get().cancel();
            }
            return 0;
        };
        task.set(new DownloadTask(url, checksum, true, new DownloadFiles(data.resolve("downloads")),
                new SharedHttpClient(Duration.ofSeconds(10)), Duration.ofSeconds(30), Duration.ofSeconds(30), -1,
                cancelAfterTheFirstWrite, library,
                finished -> {}));

        task.get().run();

        List<String> states = states(url);
        String last = states.get(states.size() - 1);
        assertEquals("4", last.substring(last.lastIndexOf(' ') + 1), "the stopped state comes last: " + states);
    }

    @Test
    void aQuotaSmallerThanTheFileFailsWithStateSixAndReportsNoFreeSpace() throws Exception {
        proxy.close();
        Properties quota = new Properties();
        quota.setProperty("download.quota", Integer.toString(SIZE / 2));
        proxy = proxyWith(quota);
        server.serve(PACK, body);
        String url = server.url(PACK);

        assertEquals(6, downloadAndWait(url));

        assertFalse(Files.exists(Path.of(proxy.getFilePathFromUrl(url))));
        assertTrue(proxy.getFreeSpace() <= SIZE / 2);
        assertFalse(proxy.checkFreeSpace(SIZE));
    }

    @Test
    void aResumedDownloadCountsTheBytesAlreadyKeptAgainstTheQuota() throws Exception {
        server.serve(PACK, body, FaultyServer.Answer.dropAfter(SIZE / 2), FaultyServer.Answer.normal());
        String url = server.url(PACK);
        assertEquals(5, downloadAndWait(url));
        assertTrue(proxy.getDonwloadedSize(url) > 0);
        library = new RecordingLibrary();
        proxy.close();
        Properties quota = new Properties();
        quota.setProperty("download.quota", Integer.toString(SIZE - 1));
        proxy = proxyWith(quota);

        assertEquals(6, downloadAndWait(url));

        assertFalse(Files.exists(Path.of(proxy.getFilePathFromUrl(url))));
    }

    @Test
    void aDownloadDirectoryThatCannotBeWrittenFailsWithStateSix() throws Exception {
        // A plain file where the directory belongs cannot be written into, whoever runs the test.
        Files.write(data.resolve("downloads"), new byte[] {1});
        server.serve(PACK, body);

        assertEquals(6, downloadAndWait(server.url(PACK)));
    }

    @Test
    void anAddressThatIsNoHttpAddressIsRefusedWithAFinalState() throws Exception {
        String url = "file:///etc/passwd";

        assertFalse(proxy.download(url, "", true));

        assertEquals(6, library.finalState(url).get(30, TimeUnit.SECONDS));
    }

    @Test
    void theNetworkConfiguredOffFailsDownloadsAsNetworkFailures() throws Exception {
        proxy.close();
        Properties offline = new Properties();
        offline.setProperty("network", "none");
        proxy = proxyWith(offline);
        server.serve(PACK, body);

        assertFalse(proxy.download(server.url(PACK), checksum, true));

        assertEquals(5, library.finalState(server.url(PACK)).get(30, TimeUnit.SECONDS));
        assertTrue(server.rangesAsked(PACK).isEmpty(), "no request was made");
    }

    @Test
    void fileNamesComeFromAHashOfTheAddressAndStayInTheDownloadDirectory() {
        Path downloads = data.resolve("downloads");
        String sneaky = server.url("/../../../etc/passwd%00.npk?x=/../y");
        Path file = Path.of(proxy.getFilePathFromUrl(sneaky));

        assertEquals(downloads, file.getParent());
        assertTrue(file.getFileName().toString().matches("[0-9a-f]{64}(\\.[a-z0-9]+)?"), file.toString());
        assertTrue(proxy.getFilePathFromUrl(server.url("/a/pack.NPK")).endsWith(".npk"));
        assertFalse(proxy.getFilePathFromUrl(server.url("/a")).equals(proxy.getFilePathFromUrl(server.url("/b"))));
    }

    @Test
    void deletingRemovesTheCompleteFile() throws Exception {
        server.serve(PACK, body);
        String url = server.url(PACK);
        assertEquals(2, downloadAndWait(url));

        assertTrue(proxy.deleteFile(url));

        assertEquals(0, proxy.getDonwloadedSize(url));
        assertFalse(proxy.deleteFile(url));
    }

    @Test
    void aVerifiedFileAlreadyThereCompletesWithoutARequest() throws Exception {
        server.serve(PACK, body);
        String url = server.url(PACK);
        assertEquals(2, downloadAndWait(url));
        library = new RecordingLibrary();
        proxy.close();
        proxy = proxyWith(new Properties());

        assertEquals(2, downloadAndWait(url));

        assertEquals(1, server.rangesAsked(PACK).size());
    }
}
