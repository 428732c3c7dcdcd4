package wimblet.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayInputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.OptionalLong;
import java.util.Random;
import java.util.stream.Collectors;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import wimblet.tools.Mp4Writer;

/**
 * The host's own readers of outside bytes, fed deterministic mutations of valid inputs (byte flips,
 * deletions, insertions and repeated spans): whatever the bytes, each answers as it documents and never
 * throws anything else.
 */
class ReaderMutationTest {
    private static final int MUTATIONS = 2000;

    @TempDir
    Path data;

    /** One mutation of seed, the same for the same round. */
    private static byte[] mutated(byte[] seed, int round) {
        Random random = new Random(round * 7919L + seed.length);
        byte[] bytes = seed.clone();
        for (int edits = 1 + random.nextInt(4); edits > 0; edits--) {
            int at = bytes.length == 0 ? 0 : random.nextInt(bytes.length);
            switch (random.nextInt(4)) {
                case 0:
                    if (bytes.length > 0) {
                        bytes[at] ^= (byte) (1 << random.nextInt(8));
                    }
                    break;
                case 1:
                    bytes = splice(bytes, at, Math.min(bytes.length - at, 1 + random.nextInt(8)), new byte[0]);
                    break;
                case 2:
                    byte[] inserted = new byte[1 + random.nextInt(4)];
                    random.nextBytes(inserted);
                    bytes = splice(bytes, at, 0, inserted);
                    break;
                default:
                    int length = Math.min(bytes.length - at, 1 + random.nextInt(16));
                    byte[] span = new byte[length];
                    System.arraycopy(bytes, at, span, 0, length);
                    bytes = splice(bytes, at, 0, span);
            }
        }
        return bytes;
    }

    private static byte[] splice(byte[] bytes, int at, int removed, byte[] inserted) {
        byte[] result = new byte[bytes.length - removed + inserted.length];
        System.arraycopy(bytes, 0, result, 0, at);
        System.arraycopy(inserted, 0, result, at, inserted.length);
        System.arraycopy(bytes, at + removed, result, at + inserted.length, bytes.length - at - removed);
        return result;
    }

    @Test
    void jsonTextIsAValueOrRefusedWithAReason() {
        byte[] seed = "{\"album_list\": [{\"id\": 1, \"title\": \"\\u00e9t\", \"n\": -1.5e3}], \"config\": [true, null]}"
                .getBytes(StandardCharsets.UTF_8);
        int parsed = 0;
        for (int round = 0; round < MUTATIONS; round++) {
            String text = new String(mutated(seed, round), StandardCharsets.UTF_8);
            try {
                Json.parse(text);
                parsed++;
            } catch (IllegalArgumentException refused) {
                assertTrue(refused.getMessage() != null && !refused.getMessage().isEmpty(), text);
            }
        }
        assertTrue(parsed > 0, "no mutation stayed valid JSON; the seed is not exercised");
    }

    @Test
    void anMp4HeaderGivesADurationOrNoneButNeverFails() {
        byte[] seed = Mp4Writer.movie(0, 1000, 12_345, 64);
        assertEquals(OptionalLong.of(12_345), Mp4Duration.millisOf(new ByteArrayInputStream(seed)));
        for (int round = 0; round < MUTATIONS; round++) {
            OptionalLong millis = Mp4Duration.millisOf(new ByteArrayInputStream(mutated(seed, round)));
            assertTrue(millis.isEmpty() || millis.getAsLong() >= 0, "round " + round);
        }
    }

    @Test
    void aPropertyFileLoadsOrIsKeptAsideAndTheStoreStillWorks() throws Exception {
        DesktopProperties original = new DesktopProperties(data.resolve("seed"));
        original.setString("selectedlocale", "ko\tla\nng");
        original.setInt("GAME_LAST_INDEX", 42);
        original.setBool("vorn_service_agree", true);
        byte[] seed = Files.readAllBytes(original.file());
        // Every round goes through files on disk, so fewer fit the time.
        for (int round = 0; round < MUTATIONS / 10; round++) {
            Path folder = data.resolve("round" + round);
            Files.createDirectories(folder);
            Files.write(folder.resolve(DesktopProperties.FILE_NAME), mutated(seed, round));

            DesktopProperties store = new DesktopProperties(folder);
            store.getString("selectedlocale", "");
            store.getInt("GAME_LAST_INDEX", 0);
            store.setInt("after", round);

            assertEquals(round, new DesktopProperties(folder).getInt("after", -1), "round " + round);
            try (Stream<Path> files = Files.list(folder)) {
                List<String> names = files.map(f -> f.getFileName().toString()).collect(Collectors.toList());
                assertTrue(names.stream().allMatch(n -> n.equals(DesktopProperties.FILE_NAME) || n.contains(".corrupt-")),
                        names.toString());
            }
        }
    }
}
