package wimblet.desktop;

import java.nio.file.Path;

/**
 * Names that come from outside (a list configuration, a request to the content server) become paths only through
 * here: relative, without "." or ".." segments, and resolving inside the given directory.
 */
public final class SafePaths {
    private SafePaths() {}

    /** @return the path of name inside directory, or null when the name could point elsewhere */
    public static Path resolveInside(Path directory, String name) {
        if (name == null || name.isEmpty() || name.startsWith("/") || name.indexOf('\\') >= 0
                || name.indexOf('\0') >= 0) {
            return null;
        }
        for (String segment : name.split("/", -1)) {
            if (segment.isEmpty() || segment.equals(".") || segment.equals("..")) {
                return null;
            }
        }
        Path base = directory.toAbsolutePath().normalize();
        Path resolved;
        try {
            resolved = base.resolve(name).normalize();
        } catch (java.nio.file.InvalidPathException bad) {
            return null;
        }
        return resolved.startsWith(base) && !resolved.equals(base) ? resolved : null;
    }
}
