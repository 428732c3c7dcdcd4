package wimblet.tools;

import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;

/**
 * The smallest MP4 the desktop player reads: a file type box, a movie header with a duration, and a little media
 * data after it (so a reader must skip boxes to find the header). It plays nowhere; it carries a length.
 */
public final class Mp4Writer {
    private Mp4Writer() {}

    /** @param headerVersion 0 for 32-bit times, 1 for 64-bit times */
    public static byte[] movie(int headerVersion, long timescale, long duration, int mediaBytes) {
        try {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            DataOutputStream out = new DataOutputStream(bytes);
            out.writeInt(16);
            out.writeBytes("ftyp");
            out.writeBytes("isom");
            out.writeInt(0x200);
            out.writeInt(8 + mediaBytes);
            out.writeBytes("mdat");
            out.write(new byte[mediaBytes]);
            byte[] header = movieHeader(headerVersion, timescale, duration);
            out.writeInt(8 + header.length);
            out.writeBytes("moov");
            out.write(header);
            return bytes.toByteArray();
        } catch (IOException impossible) {
            throw new IllegalStateException(impossible);
        }
    }

    private static byte[] movieHeader(int version, long timescale, long duration) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(bytes);
        int size = version == 1 ? 8 + 4 + 28 + 80 : 8 + 4 + 16 + 80;
        out.writeInt(size);
        out.writeBytes("mvhd");
        out.writeInt(version << 24);
        if (version == 1) {
            out.writeLong(0);
            out.writeLong(0);
            out.writeInt((int) timescale);
            out.writeLong(duration);
        } else {
            out.writeInt(0);
            out.writeInt(0);
            out.writeInt((int) timescale);
            out.writeInt((int) duration);
        }
        // Rate, volume, matrix and the rest of the header: zeros do for a reader of the length.
        out.write(new byte[80]);
        return bytes.toByteArray();
    }
}
