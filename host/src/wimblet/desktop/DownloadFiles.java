package wimblet.desktop;

import java.io.IOException;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.nio.file.attribute.BasicFileAttributes;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.regex.Pattern;

/**
 * Where the download of a URL lives. A URL's text never becomes a path: the file is named by the URL's SHA-256, so
 * no address can reach outside the download directory, and two addresses never share a file. The extension of the
 * URL's last path segment is kept (letters and digits only) so a maintainer can tell packs from pictures.
 */
public final class DownloadFiles {
    private static final String PARTIAL_SUFFIX = ".part";
    private static final int MAX_EXTENSION = 10;
    /** Compiled once: the library asks for the paths of all its albums on every catalogue parse. */
    private static final Pattern EXTENSION = Pattern.compile("[a-z0-9]{1," + MAX_EXTENSION + "}");

    /** More names than any catalogue has files; past it the names are made afresh. */
    private static final int MAX_KNOWN_NAMES = 4096;

    private final Path directory;
    /**
     * Each URL's file name, made once: the library asks for the files of all its albums on every catalogue parse,
     * and a name costs a hash, a URI parse and a pattern match.
     */
    private final Map<String, String> knownNames = new ConcurrentHashMap<>();

    public DownloadFiles(Path directory) {
        this.directory = directory;
    }

    public Path directory() {
        return directory;
    }

    public Path complete(String url) {
        return directory.resolve(knownNameOf(url));
    }

    /** The bytes of an unfinished download, kept so a later download of the URL resumes after them. */
    public Path partial(String url) {
        return directory.resolve(knownNameOf(url) + PARTIAL_SUFFIX);
    }

    private String knownNameOf(String url) {
        if (knownNames.size() > MAX_KNOWN_NAMES) {
            knownNames.clear();
        }
        return knownNames.computeIfAbsent(url, DownloadFiles::nameOf);
    }

    static String nameOf(String url) {
        String extension = extensionOf(url);
        return sha256(url) + (extension.isEmpty() ? "" : "." + extension);
    }

    static String extensionOf(String url) {
        String path;
        try {
            path = new URI(url).getPath();
        } catch (URISyntaxException bad) {
            return "";
        }
        if (path == null) {
            return "";
        }
        String last = path.substring(path.lastIndexOf('/') + 1);
        int dot = last.lastIndexOf('.');
        if (dot < 0) {
            return "";
        }
        String extension = last.substring(dot + 1).toLowerCase(Locale.ROOT);
        return EXTENSION.matcher(extension).matches() ? extension : "";
    }

    private static String sha256(String text) {
        try {
            MessageDigest digest = MessageDigest.getInstance("SHA-256");
            return Md5.hex(digest.digest(text.getBytes(StandardCharsets.UTF_8)));
        } catch (NoSuchAlgorithmException impossible) {
            throw new IllegalStateException(impossible);
        }
    }

    /** Bytes held in the download directory, complete and partial files alike. */
    public long usedBytes() {
        long used = 0;
        if (!Files.isDirectory(directory)) {
            return 0;
        }
        try (DirectoryStream<Path> files = Files.newDirectoryStream(directory)) {
            for (Path file : files) {
                if (Files.isRegularFile(file)) {
                    used += Files.size(file);
                }
            }
        } catch (IOException failure) {
            DesktopLog.warn("KivGameContentProxy", "cannot measure " + directory + ": " + failure);
        }
        return used;
    }

    public static long sizeOrZero(Path file) {
        BasicFileAttributes attributes = attributesOrNull(file);
        return attributes != null && attributes.isRegularFile() ? attributes.size() : 0;
    }

    /** What one look at the file tells (null when it is missing or unreadable), so a size costs one system call. */
    public static BasicFileAttributes attributesOrNull(Path file) {
        try {
            return Files.readAttributes(file, BasicFileAttributes.class);
        } catch (IOException missingOrUnreadable) {
            return null;
        }
    }
}
