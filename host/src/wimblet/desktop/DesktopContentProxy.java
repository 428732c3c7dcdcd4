package wimblet.desktop;

import java.io.IOException;
import java.net.URI;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.BasicFileAttributes;
import java.time.Duration;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.RejectedExecutionException;
import java.util.concurrent.TimeUnit;
import wimblet.KivGameContentProxy;

/**
 * Downloads over HTTP(S) on host threads, one file per URL in the download directory. Every request the library
 * makes ends in exactly one final state (2, 4, 5 or 6) reaching it through the engine queue, refusals included,
 * because the album queue waits for that state before it moves on.
 *
 * <p>The flag of "download" allows resuming: true (every album download) continues a partial file with a range
 * request, false starts the file again.
 */
public final class DesktopContentProxy implements KivGameContentProxy.Service, AutoCloseable {
    private static final String TAG = "KivGameContentProxy";

    private final DesktopConfig config;
    private final LibraryCallbacks library;
    private final DownloadFiles files;
    private final SharedHttpClient http;
    /** Whether this proxy made its client, and so closes it. */
    private final boolean ownsClient;
    private final ExecutorService executor;
    private final Map<String, DownloadTask> running = new ConcurrentHashMap<>();
    private final Map<String, Long> knownSizes = new ConcurrentHashMap<>();
    private volatile int frequency = 100;

    /** With a client of its own, closed with the proxy. */
    public DesktopContentProxy(DesktopConfig config, LibraryCallbacks library) {
        this(config, library, new SharedHttpClient(connectTimeoutOf(config)), true);
    }

    /** With the services' shared client, which its owner closes. */
    public DesktopContentProxy(DesktopConfig config, LibraryCallbacks library, SharedHttpClient http) {
        this(config, library, http, false);
    }

    private DesktopContentProxy(DesktopConfig config, LibraryCallbacks library, SharedHttpClient http,
            boolean ownsClient) {
        this.config = config;
        this.library = library;
        this.files = new DownloadFiles(config.downloadDir());
        this.http = http;
        this.ownsClient = ownsClient;
        int threads = (int) Math.max(1, config.number("download.threads", 2));
        this.executor = Executors.newFixedThreadPool(threads, HostThreads.named("phonics-download"));
    }

    @Override
    public boolean download(String url, String checksum, boolean flag) {
        if (!isHttpAddress(url)) {
            DesktopLog.warn(TAG, "not an http(s) address, not downloaded: " + url);
            library.downloadState(url, 0, 0, DownloadTask.STATE_FAILED);
            return false;
        }
        if (DesktopUtils.networkStateOf(config.text("network", "wifi")) == DesktopUtils.NETWORK_NONE) {
            DesktopLog.warn(TAG, "the network is configured off, not downloaded: " + url);
            library.downloadState(url, 0, 0, DownloadTask.STATE_NETWORK_FAILURE);
            return false;
        }
        DownloadTask task = new DownloadTask(url, checksum, flag, files, http,
                Duration.ofSeconds(config.number("http.timeout.seconds", 30)), StallGuard.limitOf(config),
                config.downloadQuota(),
                () -> frequency, library, this::finished);
        if (running.putIfAbsent(url, task) != null) {
            DesktopLog.info(TAG, "already downloading " + url);
            return true;
        }
        try {
            executor.execute(task);
        } catch (RejectedExecutionException closed) {
            running.remove(url, task);
            DesktopLog.warn(TAG, "the host is shutting down, not downloaded: " + url);
            library.downloadState(url, 0, 0, DownloadTask.STATE_STOPPED);
            return false;
        }
        DesktopLog.info(TAG, "downloading " + url + " to " + files.complete(url));
        return true;
    }

    private void finished(DownloadTask task) {
        running.remove(task.url(), task);
        if (task.total() >= 0) {
            knownSizes.put(task.url(), task.total());
        }
    }

    static Duration connectTimeoutOf(DesktopConfig config) {
        return Duration.ofSeconds(config.number("http.connect.timeout.seconds", 10));
    }

    static boolean isHttpAddress(String url) {
        if (url == null) {
            return false;
        }
        try {
            URI uri = new URI(url);
            String scheme = uri.getScheme() == null ? "" : uri.getScheme().toLowerCase(Locale.ROOT);
            return (scheme.equals("http") || scheme.equals("https")) && uri.getHost() != null;
        } catch (java.net.URISyntaxException bad) {
            return false;
        }
    }

    @Override
    public boolean cancelDownload(String url) {
        DownloadTask task = url == null ? null : running.get(url);
        if (task == null) {
            return false;
        }
        task.cancel();
        return true;
    }

    @Override
    public String getFilePathFromUrl(String url) {
        return url == null || url.isEmpty() ? "" : files.complete(url).toString();
    }

    /** The whole size of the URL's file, as far as the host has learnt it. */
    @Override
    public int getContentSize(String url) {
        if (url == null || url.isEmpty()) {
            return 0;
        }
        DownloadTask task = running.get(url);
        long size = task != null && task.total() >= 0 ? task.total()
                : knownSizes.getOrDefault(url, DownloadFiles.sizeOrZero(files.complete(url)));
        return clampToInt(size);
    }

    /** The complete file's size, or what a partial download holds so far. */
    @Override
    public int getDonwloadedSize(String url) {
        if (url == null || url.isEmpty()) {
            return 0;
        }
        BasicFileAttributes complete = DownloadFiles.attributesOrNull(files.complete(url));
        long size = complete != null && complete.isRegularFile() ? complete.size()
                : DownloadFiles.sizeOrZero(files.partial(url));
        return clampToInt(size);
    }

    @Override
    public boolean deleteFile(String url) {
        if (url == null || url.isEmpty()) {
            return false;
        }
        cancelDownload(url);
        knownSizes.remove(url);
        try {
            boolean deleted = Files.deleteIfExists(files.complete(url));
            deleted |= Files.deleteIfExists(files.partial(url));
            return deleted;
        } catch (IOException failure) {
            DesktopLog.warn(TAG, "cannot delete the file of " + url + ": " + failure);
            return false;
        }
    }

    @Override
    public void setHandlerCallbackFrequency(int frequency) {
        this.frequency = frequency;
    }

    @Override
    public long getFreeSpace() {
        long usable;
        try {
            Files.createDirectories(files.directory());
            usable = Files.getFileStore(files.directory()).getUsableSpace();
        } catch (IOException failure) {
            DesktopLog.warn(TAG, "cannot tell the free space of " + files.directory() + ": " + failure);
            return 0;
        }
        long quota = config.downloadQuota();
        return quota < 0 ? usable : Math.min(usable, Math.max(0, quota - files.usedBytes()));
    }

    @Override
    public boolean checkFreeSpace(long bytes) {
        return getFreeSpace() >= bytes;
    }

    private static int clampToInt(long size) {
        return (int) Math.min(Integer.MAX_VALUE, size);
    }

    /** Stops every download; each reports state 4 as it ends. */
    @Override
    public void close() {
        running.values().forEach(DownloadTask::cancel);
        executor.shutdown();
        try {
            executor.awaitTermination(10, TimeUnit.SECONDS);
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
        if (ownsClient) {
            http.close();
        }
    }
}
