package wimblet.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.ByteArrayInputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.OptionalLong;
import java.util.Properties;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import wimblet.Host;
import wimblet.tools.Mp4Writer;

class DesktopMoviePlayerTest {
    private static final double FRAME = 1.0 / 60;

    @TempDir
    Path data;

    private RecordingLibrary library;
    private DesktopMoviePlayer player;

    @BeforeEach
    void start() {
        Host.drainQueue();
        library = new RecordingLibrary();
        Properties values = new Properties();
        values.setProperty("data.dir", data.toString());
        values.setProperty("player.resources", data.toString());
        player = new DesktopMoviePlayer(DesktopConfig.of(values), library);
    }

    private List<String> after(Runnable call) {
        int before = library.delivered().size();
        call.run();
        List<String> all = library.delivered();
        return all.subList(before, all.size());
    }

    private void frames(int count) {
        for (int i = 0; i < count; i++) {
            player.onFrame(FRAME);
        }
    }

    @ParameterizedTest
    @CsvSource({"0, 1000, 3000, 3000", "1, 90000, 450000, 5000", "0, 600, 100, 166"})
    void theLengthComesFromTheMovieHeader(int version, long timescale, long duration, long millis) {
        byte[] movie = Mp4Writer.movie(version, timescale, duration, 5000);

        assertEquals(OptionalLong.of(millis), Mp4Duration.millisOf(new ByteArrayInputStream(movie)));
    }

    @Test
    void aStreamWithoutAMovieHeaderHasNoLength() {
        assertEquals(OptionalLong.empty(), Mp4Duration.millisOf(new ByteArrayInputStream(new byte[] {0, 0, 0, 9})));
        assertEquals(OptionalLong.empty(), Mp4Duration.millisOf(new ByteArrayInputStream("not a video".getBytes())));
    }

    @Test
    void aPackEntryPlaysThroughWithInformationEveryQuarterSecondThenCompletes() throws Exception {
        Path pack = data.resolve("album.npk");
        try (ZipOutputStream zip = new ZipOutputStream(Files.newOutputStream(pack))) {
            zip.putNextEntry(new ZipEntry("song.mp4"));
            zip.write(Mp4Writer.movie(0, 1000, 1000, 4096));
            zip.closeEntry();
        }

        assertEquals(List.of("moviePrepared true 0 1000"),
                after(() -> player.loadMovieNPK(pack.toString(), "song.mp4", "s.jpg")));
        assertEquals(List.of("moviePlayingInfo true 0 1000"), after(player::play));
        List<String> halfSecond = after(() -> frames(30));
        assertEquals(2, halfSecond.size(), halfSecond.toString());
        List<String> rest = after(() -> frames(40));

        assertEquals(List.of("moviePlayingInfo false 1000 1000", "movieComplete"),
                rest.subList(rest.size() - 2, rest.size()));
        assertEquals(List.of(), after(() -> frames(60)), "nothing after completion");
    }

    @Test
    void aFileWithoutAReadableHeaderPlaysTenSeconds() throws Exception {
        Files.writeString(data.resolve("odd.mp4"), "no boxes here");

        assertEquals(List.of("moviePrepared true 0 10000"), after(() -> player.loadMovie("odd.mp4")));
    }

    @ParameterizedTest
    @CsvSource({"missing.mp4, ''", "missing.npk, song.mp4"})
    void aMissingVideoIsAnError(String file, String entry) {
        Runnable load = entry.isEmpty() ? () -> player.loadMovie(data.resolve(file).toString())
                : () -> player.loadMovieNPK(data.resolve(file).toString(), entry, "s.jpg");

        assertEquals(List.of("movieError"), after(load));
    }

    @Test
    void pauseHoldsThePositionAndSeekMovesIt() throws Exception {
        Files.write(data.resolve("song.mp4"), Mp4Writer.movie(0, 1000, 4000, 16));
        player.loadMovie(data.resolve("song.mp4").toString());
        player.play();
        frames(60);

        assertEquals(List.of("moviePlayingInfo false 1000 4000"), after(player::pause));
        assertEquals(List.of(), after(() -> frames(60)), "a paused video stands still");
        assertEquals(List.of("moviePlayingInfo false 3000 4000"), after(() -> player.seek(3000)));
        assertEquals(List.of("moviePlayingInfo false 4000 4000"), after(() -> player.seek(99_999)));
        assertEquals(List.of("moviePlayingInfo true 0 4000"), after(player::play), "playing from the end restarts");
    }
}
