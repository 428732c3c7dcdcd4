package wimblet.tools;

import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.zip.ZipEntry;
import java.util.zip.ZipOutputStream;
import javax.imageio.ImageIO;
import wimblet.desktop.AtomicFiles;
import wimblet.desktop.LocalContentServer;
import wimblet.desktop.Md5;

/**
 * Writes the test content service: a few small albums (packs holding "song.mp4" and "s.jpg"), a patchable data
 * file, and the list configuration naming them with their sizes and MD5s. Addresses start with the content
 * server's base token, which the server replaces by its own address. The output is the same on every run (fixed
 * entry times), so the MD5s in the catalogue stay stable.
 */
public final class ContentGenerator {
    /** 1 January 2024, in the pack entries, so packs do not change with the build time. */
    private static final long ENTRY_TIME = 1704067200000L;
    private static final String BASE = LocalContentServer.BASE_TOKEN;

    private static final class Album {
        final int id;
        final String lang;
        final int seconds;
        final Color colour;

        Album(int id, String lang, int seconds, Color colour) {
            this.id = id;
            this.lang = lang;
            this.seconds = seconds;
            this.colour = colour;
        }

        String packName() {
            return "albums/" + lang + "_album_" + String.format("%02d", id) + ".npk";
        }
    }

    private static final Album[] ALBUMS = {
        new Album(1, "en", 3, new Color(0xE85A4F)),
        new Album(2, "en", 4, new Color(0x4F8FE8)),
        new Album(3, "en", 5, new Color(0x5FBF6A)),
        new Album(1, "ko", 3, new Color(0xE8C84F)),
    };

    private ContentGenerator() {}

    public static void main(String[] args) throws IOException {
        if (args.length != 1) {
            System.err.println("usage: ContentGenerator OUTPUT_DIRECTORY");
            System.exit(2);
        }
        generate(Paths.get(args[0]));
    }

    public static void generate(Path root) throws IOException {
        StringBuilder albums = new StringBuilder();
        for (Album album : ALBUMS) {
            byte[] pack = pack(album);
            AtomicFiles.write(root.resolve(album.packName()), pack);
            albums.append(albums.length() == 0 ? "" : ",\n").append(albumEntry(album, pack));
        }
        byte[] words = wordsFile().getBytes(StandardCharsets.UTF_8);
        AtomicFiles.write(root.resolve("data/words.json"), words);
        String list = "{\n\"album_list\": [\n" + albums + "\n],\n\"config\": [\n" + configEntries(words) + "\n]\n}\n";
        AtomicFiles.writeText(root.resolve("list_config.json"), list);
    }

    private static String albumEntry(Album album, byte[] pack) {
        return "  {\"album_item_id\": " + album.id + ", \"lang\": \"" + album.lang + "\", \"data\": {\"url\": \""
                + BASE + "/" + album.packName() + "\", \"checksum\": \"" + Md5.ofBytes(pack) + "\", \"size\": "
                + pack.length + "}}";
    }

    private static String configEntries(byte[] words) {
        String file = "{\\\"url\\\": \\\"" + BASE + "/data/words.json\\\", \\\"checksum\\\": \\\""
                + Md5.ofBytes(words) + "\\\"}";
        return "  {\"k\": \"words\", \"v\": \"" + file + "\", \"vt\": \"file\"},\n"
                + "  {\"k\": \"download_retry\", \"v\": \"3\", \"vt\": null}";
    }

    private static String wordsFile() {
        return "{\"at\": [\"cat\", \"hat\", \"bat\"], \"ap\": [\"cap\", \"map\", \"tap\"]}\n";
    }

    private static byte[] pack(Album album) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        try (ZipOutputStream zip = new ZipOutputStream(bytes)) {
            addEntry(zip, "song.mp4", Mp4Writer.movie(0, 1000, album.seconds * 1000L, 2048));
            addEntry(zip, "s.jpg", still(album.colour));
        }
        return bytes.toByteArray();
    }

    private static void addEntry(ZipOutputStream zip, String name, byte[] content) throws IOException {
        ZipEntry entry = new ZipEntry(name);
        entry.setTime(ENTRY_TIME);
        zip.putNextEntry(entry);
        zip.write(content);
        zip.closeEntry();
    }

    private static byte[] still(Color colour) throws IOException {
        BufferedImage image = new BufferedImage(64, 36, BufferedImage.TYPE_INT_RGB);
        Graphics2D g = image.createGraphics();
        g.setColor(colour);
        g.fillRect(0, 0, 64, 36);
        g.dispose();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ImageIO.write(image, "jpg", out);
        return out.toByteArray();
    }
}
