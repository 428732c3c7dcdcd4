package wimblet.desktop;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;

/** MD5 in lower-case hexadecimal, the form the catalogue's checksums take (they are compared ignoring case). */
public final class Md5 {
    private static final char[] HEX = "0123456789abcdef".toCharArray();

    private Md5() {}

    public static MessageDigest newDigest() {
        try {
            return MessageDigest.getInstance("MD5");
        } catch (NoSuchAlgorithmException impossible) {
            // Every Java platform must offer MD5.
            throw new IllegalStateException(impossible);
        }
    }

    public static String ofBytes(byte[] bytes) {
        return hex(newDigest().digest(bytes));
    }

    public static String ofFile(Path file) throws IOException {
        MessageDigest digest = newDigest();
        try (InputStream in = Files.newInputStream(file)) {
            byte[] buffer = new byte[64 * 1024];
            for (int n = in.read(buffer); n >= 0; n = in.read(buffer)) {
                digest.update(buffer, 0, n);
            }
        }
        return hex(digest.digest());
    }

    public static String hex(byte[] bytes) {
        StringBuilder out = new StringBuilder(bytes.length * 2);
        for (byte b : bytes) {
            out.append(HEX[(b >> 4) & 0xf]).append(HEX[b & 0xf]);
        }
        return out.toString();
    }

    /** Whether a file's bytes match an expected checksum; an empty expectation accepts any file. */
    public static boolean matches(Path file, String expected) throws IOException {
        return expected == null || expected.isEmpty() || ofFile(file).equalsIgnoreCase(expected.trim());
    }
}
