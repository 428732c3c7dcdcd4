package wimblet.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import java.util.Properties;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import wimblet.Host;
import wimblet.tools.ContentGenerator;

class DesktopPatcherTest {
    @TempDir
    Path data;

    @TempDir
    Path content;

    private LocalContentServer server;
    private RecordingLibrary library;
    private DesktopPatcher patcher;

    @BeforeEach
    void start() throws Exception {
        ContentGenerator.generate(content);
        server = LocalContentServer.start(content, 0);
        Host.drainQueue();
        library = new RecordingLibrary();
        library.filesAnswer = DesktopPatcherTest::fileEntriesOf;
        patcher = newPatcher(server.baseUrl());
    }

    private DesktopPatcher newPatcher(String base) {
        Properties values = new Properties();
        values.setProperty("data.dir", data.toString());
        values.setProperty("content.url", base);
        values.setProperty("headless", "true");
        return new DesktopPatcher(DesktopConfig.of(values), library);
    }

    @AfterEach
    void stop() {
        patcher.close();
        server.stop();
    }

    /** What the library answers: the value objects of the list's file entries. */
    private static String fileEntriesOf(String list) {
        StringBuilder answer = new StringBuilder("[");
        Object parsed = Json.parse(list);
        for (Object entry : (List<?>) ((Map<?, ?>) parsed).get("config")) {
            if ("file".equals(((Map<?, ?>) entry).get("vt"))) {
                answer.append(answer.length() == 1 ? "" : ",").append(Json.stringMember(entry, "v"));
            }
        }
        return answer.append("]").toString();
    }

    private void runCycle() throws Exception {
        library.patchCompleted.obtrudeValue(null);
        RecordingLibrary fresh = new RecordingLibrary();
        fresh.filesAnswer = library.filesAnswer;
        library = fresh;
        patcher.close();
        patcher = newPatcher(server.baseUrl());
        patcher.initPatcher("cms", null);
        library.patchCompleted.get(30, TimeUnit.SECONDS);
    }

    private String servedList() throws Exception {
        return Files.readString(content.resolve("list_config.json")).replace(LocalContentServer.BASE_TOKEN,
                server.baseUrl());
    }

    @Test
    void aPatchFileWhoseServerStopsSendingEndsTheCycleWithALoggedFailure() throws Exception {
        FaultyServer stalling = new FaultyServer();
        try {
            stalling.serve("/list_config.json", "{\"config\":[]}".getBytes(StandardCharsets.UTF_8));
            stalling.serve("/files/words.json", new byte[100_000], FaultyServer.Answer.stallAfter(1_000));
            String fileUrl = stalling.url("/files/words.json");
            library.filesAnswer = list -> "[{\"url\":\"" + fileUrl + "\",\"checksum\":\"\"}]";
            Properties values = new Properties();
            values.setProperty("data.dir", data.toString());
            values.setProperty("content.url", stalling.url("/"));
            values.setProperty("headless", "true");
            values.setProperty(StallGuard.CONFIG_KEY, "0.3");
            patcher.close();
            patcher = new DesktopPatcher(DesktopConfig.of(values), library);

            patcher.initPatcher("cms", null);

            library.patchCompleted.get(30, TimeUnit.SECONDS);
            assertEquals(List.of("patchDownloadStatus 0 1", "patchDownloadStatus 1 1", "patchComplete"),
                    library.delivered());
            assertFalse(Files.exists(data.resolve("patch").resolve("files").resolve("words.json")));
        } finally {
            stalling.release.countDown();
            stalling.close();
        }
    }

    @Test
    void aCycleFetchesTheListAsksTheLibraryFetchesItsFilesAndCompletes() throws Exception {
        runCycle();

        assertEquals(List.of(servedList()), library.askedLists);
        assertEquals(List.of("patchDownloadStatus 0 1", "patchDownloadStatus 1 1", "patchComplete"),
                library.delivered());
        String wordsUrl = server.baseUrl() + "/data/words.json";
        assertTrue(patcher.isPatchFileExist(wordsUrl));
        assertEquals(Files.readString(content.resolve("data/words.json")),
                Files.readString(Path.of(patcher.getPatchFilePath(wordsUrl))));
        assertEquals(servedList(), patcher.getListConfig());
        assertEquals(servedList(), newPatcher(server.baseUrl()).getListConfig(), "kept for the next run");
    }

    @Test
    void aListThatIsNotJsonKeepsThePreviousOneAndStillCompletes() throws Exception {
        runCycle();
        String previous = patcher.getListConfig();
        Files.writeString(content.resolve("list_config.json"), "{\"album_list\": [ cut here");

        runCycle();

        assertEquals(previous, patcher.getListConfig());
        assertTrue(library.askedLists.isEmpty(), "the library is not asked about a broken list");
        assertEquals(List.of("patchComplete"), library.delivered());
    }

    @Test
    void anUnreachableServiceCompletesWithTheListOfTheLastRun() throws Exception {
        runCycle();
        String previous = patcher.getListConfig();
        server.stop();

        runCycle();

        assertEquals(previous, patcher.getListConfig());
        assertEquals(List.of("patchComplete"), library.delivered());
    }

    @Test
    void namesThatCouldLeaveThePatchDirectoryAreRefused() throws Exception {
        String outside = "../../outside.txt";
        String rooted = "/etc/passwd";
        String climbing = server.baseUrl() + "/data/../../../outside.txt";
        library.filesAnswer = list -> "[{\"url\":\"" + outside + "\"},{\"url\":\"" + rooted + "\"},{\"url\":\""
                + climbing + "\"}]";

        runCycle();

        for (String url : List.of(outside, rooted, climbing)) {
            assertEquals("", patcher.getPatchFilePath(url), url);
            assertFalse(patcher.isPatchFileExist(url), url);
        }
        assertFalse(Files.exists(data.resolve("outside.txt")));
        assertFalse(Files.exists(data.getParent().resolve("outside.txt")));
        assertTrue(library.delivered().contains("patchComplete"));
    }

    @Test
    void aPatchFileThatFailsItsChecksumLeavesThePreviousCopy() throws Exception {
        runCycle();
        String wordsUrl = server.baseUrl() + "/data/words.json";
        String before = Files.readString(Path.of(patcher.getPatchFilePath(wordsUrl)));
        Files.writeString(content.resolve("data/words.json"), "{\"tampered\": true}");

        runCycle();

        assertEquals(before, Files.readString(Path.of(patcher.getPatchFilePath(wordsUrl))));
    }

    @Test
    void aChecksumWrittenInUpperCaseStillMatches() throws Exception {
        library.filesAnswer = list -> upperCaseChecksums(fileEntriesOf(list));
        runCycle();

        String wordsUrl = server.baseUrl() + "/data/words.json";
        String answered = upperCaseChecksums(fileEntriesOf(servedList()));
        assertTrue(answered.matches("(?s).*\"checksum\"\\s*:\\s*\"[0-9A-F]{32}\".*"), answered);
        assertTrue(patcher.isPatchFileExist(wordsUrl), "the file was refused: " + library.delivered());
        assertEquals(Files.readString(content.resolve("data/words.json")),
                Files.readString(Path.of(patcher.getPatchFilePath(wordsUrl))));
    }

    private static String upperCaseChecksums(String entries) {
        Matcher matcher = Pattern.compile("(\"checksum\"\\s*:\\s*\")([0-9a-fA-F]+)\"")
                .matcher(entries);
        StringBuilder upper = new StringBuilder();
        while (matcher.find()) {
            matcher.appendReplacement(upper,
                    Matcher.quoteReplacement(matcher.group(1) + matcher.group(2).toUpperCase() + "\""));
        }
        return matcher.appendTail(upper).toString();
    }

    @Test
    void withoutAContentServiceTheCycleCompletesWithNoList() throws Exception {
        patcher.close();
        patcher = newPatcher("");
        patcher.initPatcher(null, null);

        library.patchCompleted.get(30, TimeUnit.SECONDS);

        assertEquals("", patcher.getListConfig());
    }

    @Test
    void aLocalDirectoryServesAsTheContentService() throws Exception {
        patcher.close();
        patcher = newPatcher(content.toString());
        library.filesAnswer = list -> "[{\"url\":\"data/words.json\"}]";
        patcher.initPatcher(null, null);

        library.patchCompleted.get(30, TimeUnit.SECONDS);

        assertEquals(Files.readString(content.resolve("data/words.json")),
                Files.readString(Path.of(patcher.getPatchFilePath("data/words.json"))));
    }

    @Test
    void theMd5OfAFileIsItsLowerCaseHexAndEmptyWhenUnreadable() throws Exception {
        Path file = data.resolve("sample.bin");
        Files.write(file, "phonics".getBytes(StandardCharsets.UTF_8));
        java.security.MessageDigest digest = java.security.MessageDigest.getInstance("MD5");
        String expected = String.format("%032x", new java.math.BigInteger(1, digest.digest(Files.readAllBytes(file))));

        assertEquals(expected, patcher.calcMD5(file.toString()));
        assertEquals("", patcher.calcMD5(data.resolve("missing").toString()));
        assertEquals("", patcher.calcMD5(""));
    }

    @Test
    void eventPopupsAreShownOnlyWhenTheServiceListsSome() throws Exception {
        runCycle();
        assertEquals(List.of(), callbacksOf(patcher::showEvents), "the generated list has no events");

        Files.writeString(content.resolve("list_config.json"),
                "{\"album_list\": [], \"config\": [], \"events\": [{\"title\": \"Hi\", \"message\": \"New\"}]}");
        runCycle();

        assertEquals(List.of("eventPopupClosed true"), callbacksOf(patcher::showEvents));
    }

    private List<String> callbacksOf(Runnable call) {
        int before = library.delivered().size();
        call.run();
        List<String> after = library.delivered();
        return after.subList(before, after.size());
    }

    @Test
    void textDataComesFromThePatchedCopyOrTheService() throws Exception {
        runCycle();
        String wordsUrl = server.baseUrl() + "/data/words.json";

        assertEquals(Files.readString(content.resolve("data/words.json")), patcher.getTextDataFromUrl(wordsUrl));
        assertEquals("", patcher.getTextDataFromUrl(server.baseUrl() + "/missing.txt"));
    }
}
