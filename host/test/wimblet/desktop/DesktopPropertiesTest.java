package wimblet.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

class DesktopPropertiesTest {
    @TempDir
    Path data;

    @Test
    void everyTypeSurvivesARestart() {
        DesktopProperties first = new DesktopProperties(data);
        first.setBool("vorn_service_agree", true);
        first.setInt("GAME_LAST_INDEX", -42);
        first.setDouble("installed_time", 1712345678.125);
        first.setString("selectedlocale", "ko");

        DesktopProperties second = new DesktopProperties(data);

        assertTrue(second.getBool("vorn_service_agree", false));
        assertEquals(-42, second.getInt("GAME_LAST_INDEX", 0));
        assertEquals(1712345678.125, second.getDouble("installed_time", 0));
        assertEquals("ko", second.getString("selectedlocale", "en"));
    }

    @ParameterizedTest
    @ValueSource(strings = {"", "tab\there", "two\nlines", "back\\slash\\n", "\uD55C\uAE00 \u00e9", "end\t3",
        "lone \uD800 high", "lone \uDC00 low", "reversed \uDE00\uD83D pair", "\uD83D\uDE00 pair", "text \\u0041 escape"})
    void awkwardKeysAndValuesSurviveARestart(String text) {
        new DesktopProperties(data).setString("key " + text, text);

        assertEquals(text, new DesktopProperties(data).getString("key " + text, "default"));
    }

    @Test
    void temporariesLeftByAKilledSaveAreRemovedWhenTheStoreLoads() throws Exception {
        new DesktopProperties(data).setInt("kept", 5);
        for (String leftover : new String[] {"123.tmp", "abc.tmp", "9.tmp"}) {
            Files.writeString(data.resolve("." + DesktopProperties.FILE_NAME + "." + leftover), "half a save");
        }
        Files.writeString(data.resolve("other.txt.1.tmp"), "not ours");

        assertEquals(5, new DesktopProperties(data).getInt("kept", 0));
        try (Stream<Path> files = Files.list(data)) {
            assertEquals(java.util.List.of("other.txt.1.tmp", DesktopProperties.FILE_NAME),
                    files.map(f -> f.getFileName().toString()).sorted().collect(java.util.stream.Collectors.toList()));
        }
    }

    @Test
    void missingKeysAndKeysOfAnotherTypeAnswerTheCallersDefault() {
        DesktopProperties store = new DesktopProperties(data);
        store.setString("costumecnt", "3");

        assertEquals(7, store.getInt("never_written", 7));
        assertEquals(1, store.getInt("costumecnt", 1));
        assertEquals("x", store.getString("never_written", "x"));
        assertEquals(-1.5, store.getDouble("costumecnt", -1.5));
        assertFalse(store.getBool("never_written", false));
    }

    @Test
    void everyChangeIsOnDiskAtOnceWithNoTemporaryFileLeft() throws Exception {
        DesktopProperties store = new DesktopProperties(data);
        store.setInt("wordbgmcnt", 1);
        store.setInt("wordbgmcnt", 2);

        assertEquals(2, new DesktopProperties(data).getInt("wordbgmcnt", 0));
        try (Stream<Path> files = Files.list(data)) {
            assertEquals(1, files.count(), "only the property file");
        }
    }

    @Test
    void aFileCutInHalfIsKeptAsideAndTheStoreStartsEmpty() throws Exception {
        DesktopProperties store = new DesktopProperties(data);
        store.setInt("a", 1);
        store.setString("b", "two");
        byte[] whole = Files.readAllBytes(store.file());
        byte[] half = java.util.Arrays.copyOf(whole, whole.length / 2);
        Files.write(store.file(), half);

        DesktopProperties reopened = new DesktopProperties(data);

        assertEquals(0, reopened.getInt("a", 0));
        Path aside = data.resolve(DesktopProperties.FILE_NAME + ".corrupt-1");
        assertEquals(java.util.Arrays.toString(half), java.util.Arrays.toString(Files.readAllBytes(aside)));
        reopened.setInt("c", 3);
        assertEquals(3, new DesktopProperties(data).getInt("c", 0));
    }

    @Test
    void eachCorruptFileGetsItsOwnName() throws Exception {
        Path file = data.resolve(DesktopProperties.FILE_NAME);
        Files.writeString(file, "not a property file");
        new DesktopProperties(data);
        Files.writeString(file, "phonics-properties 1\ni\tx\tnot-a-number\nend\t1\n");

        new DesktopProperties(data);

        assertTrue(Files.exists(data.resolve(DesktopProperties.FILE_NAME + ".corrupt-1")));
        assertTrue(Files.exists(data.resolve(DesktopProperties.FILE_NAME + ".corrupt-2")));
        assertFalse(Files.exists(file));
    }
}
