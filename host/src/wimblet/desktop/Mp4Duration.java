package wimblet.desktop;

import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.OptionalLong;

/**
 * Reads a video's length from an MP4 stream's movie header ("mvhd" inside "moov"): its duration in its timescale.
 * Works on any stream (a file or a pack entry) by skipping the boxes it does not need, media data included.
 */
public final class Mp4Duration {
    /** A header box is small; anything bigger is no header this reader trusts. */
    private static final long MAX_HEADER_BOX = 1 << 20;

    private Mp4Duration() {}

    /** @return the duration in milliseconds, or empty when the stream has no readable movie header */
    public static OptionalLong millisOf(InputStream stream) {
        DataInputStream in = new DataInputStream(stream);
        try {
            return findIn(in, Long.MAX_VALUE, 0);
        } catch (IOException unreadable) {
            return OptionalLong.empty();
        }
    }

    private static OptionalLong findIn(DataInputStream in, long available, int depth) throws IOException {
        long left = available;
        while (left >= 8) {
            long size = in.readInt() & 0xffffffffL;
            String type = typeOf(in.readInt());
            long header = 8;
            if (size == 1) {
                size = in.readLong();
                header = 16;
            } else if (size == 0) {
                size = left;
            }
            if (size < header || size > left) {
                return OptionalLong.empty();
            }
            long body = size - header;
            if (type.equals("moov") && depth == 0) {
                return findIn(in, body, 1);
            }
            if (type.equals("mvhd") && depth == 1) {
                return body > MAX_HEADER_BOX ? OptionalLong.empty() : readMovieHeader(in);
            }
            in.skipNBytes(body);
            left -= size;
        }
        return OptionalLong.empty();
    }

    private static OptionalLong readMovieHeader(DataInputStream in) throws IOException {
        int version = in.readUnsignedByte();
        in.skipNBytes(3);
        long timescale;
        long duration;
        if (version == 1) {
            in.skipNBytes(16);
            timescale = in.readInt() & 0xffffffffL;
            duration = in.readLong();
        } else {
            in.skipNBytes(8);
            timescale = in.readInt() & 0xffffffffL;
            duration = in.readInt() & 0xffffffffL;
        }
        if (timescale == 0 || duration < 0 || duration > Long.MAX_VALUE / 1000) {
            return OptionalLong.empty();
        }
        return OptionalLong.of(duration * 1000 / timescale);
    }

    private static String typeOf(int code) {
        return new String(new char[] {(char) ((code >> 24) & 0xff), (char) ((code >> 16) & 0xff),
                (char) ((code >> 8) & 0xff), (char) (code & 0xff)});
    }
}
