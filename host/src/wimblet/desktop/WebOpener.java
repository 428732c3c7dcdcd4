package wimblet.desktop;

import java.io.IOException;
import java.net.URI;
import java.net.URISyntaxException;
import java.util.List;

/**
 * Opens web pages the library asks for. By default the address is only logged; a workstation that wants real pages
 * turns on "open.browser", and the address goes to the desktop's opener as one argument, never through a shell,
 * so no address can become a command.
 */
public final class WebOpener {
    private static final String TAG = "WebOpener";
    private static final List<String> ALLOWED_SCHEMES = List.of("http", "https", "mailto");

    private final boolean openForReal;
    private final String opener;

    public WebOpener(DesktopConfig config) {
        this.openForReal = config.flag("open.browser", false);
        this.opener = config.text("open.command", "xdg-open");
    }

    /** @return whether the page was handed to the desktop's opener */
    public boolean open(String address) {
        DesktopLog.info(TAG, "page asked for: " + address);
        if (!openForReal || !isWebAddress(address)) {
            return false;
        }
        try {
            new ProcessBuilder(opener, address).inheritIO().start();
            return true;
        } catch (IOException failure) {
            DesktopLog.warn(TAG, "cannot start " + opener + ": " + failure);
            return false;
        }
    }

    /** Only web and mail addresses go to the opener: a local path or another scheme could start any program. */
    static boolean isWebAddress(String address) {
        if (address == null || address.startsWith("-")) {
            return false;
        }
        try {
            String scheme = new URI(address).getScheme();
            return scheme != null && ALLOWED_SCHEMES.contains(scheme.toLowerCase());
        } catch (URISyntaxException bad) {
            DesktopLog.warn(TAG, "not a web address: " + address);
            return false;
        }
    }
}
