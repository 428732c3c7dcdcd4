package wimblet.desktop;

import java.io.IOException;
import java.io.InputStream;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.time.Duration;
import java.util.function.Supplier;

/**
 * The content service the patcher reads: an http(s) base address, or a local directory (the bundled content, or
 * a maintainer's work in progress). Names are resolved against the base; absolute http(s) addresses are fetched
 * as they are.
 *
 * <p>The base may become known only after the source is made (the bundled server starts beside the app's first
 * frames); it is asked for on each use, on the patcher's thread.
 */
public final class ContentSource {
    private final Supplier<String> base;
    private final SharedHttpClient http;
    private final Duration timeout;
    private final Duration stallLimit;

    public ContentSource(Supplier<String> base, SharedHttpClient http, Duration timeout, Duration stallLimit) {
        this.base = base;
        this.http = http;
        this.timeout = timeout;
        this.stallLimit = stallLimit;
    }

    public boolean isConfigured() {
        return !base.get().isEmpty();
    }

    public byte[] fetch(String nameOrUrl) throws IOException, InterruptedException {
        String base = this.base.get();
        if (DesktopContentProxy.isHttpAddress(nameOrUrl)) {
            return fetchHttp(URI.create(nameOrUrl));
        }
        if (DesktopContentProxy.isHttpAddress(base)) {
            try {
                return fetchHttp(new URI(base.endsWith("/") ? base : base + "/").resolve(new URI(null, nameOrUrl, null)));
            } catch (URISyntaxException | IllegalArgumentException bad) {
                throw new IOException("not a name on the content service: " + nameOrUrl);
            }
        }
        Path file = SafePaths.resolveInside(Paths.get(base), nameOrUrl);
        if (file == null) {
            throw new IOException("not a name inside the content directory: " + nameOrUrl);
        }
        return Files.readAllBytes(file);
    }

    private byte[] fetchHttp(URI address) throws IOException, InterruptedException {
        HttpRequest request = HttpRequest.newBuilder(address).timeout(timeout).GET().build();
        HttpResponse<InputStream> response = http.get().send(request, HttpResponse.BodyHandlers.ofInputStream());
        try (InputStream body = new StallGuard(response.body(), stallLimit)) {
            if (response.statusCode() != 200) {
                throw new IOException(address + " answered " + response.statusCode());
            }
            return body.readAllBytes();
        }
    }
}
