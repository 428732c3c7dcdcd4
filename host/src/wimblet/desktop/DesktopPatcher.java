package wimblet.desktop;

import java.io.IOException;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.time.Duration;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import java.util.function.Supplier;
import wimblet.KivGamePatcher;

/**
 * The data patcher. A cycle fetches the list configuration from the content service, asks the library which files
 * it needs, fetches them into the patch directory and then makes the new list current. Every cycle completes, so
 * the app never waits on an unreachable service: a list that cannot be fetched or is not JSON leaves the previous
 * list (kept on disk) current, and the library rebuilds its data from that.
 *
 * <p>A patch file's local name is its address relative to the content service (or, for a full address, the
 * address's path). Names that could leave the patch directory are refused and logged.
 */
public final class DesktopPatcher implements KivGamePatcher.Service, AutoCloseable {
    private static final String TAG = "KivGamePatcher";
    static final String CURRENT_LIST = "list_config.json";
    static final String FILES_DIR = "files";

    private final DesktopConfig config;
    private final LibraryCallbacks library;
    private final ContentSource content;
    private final SharedHttpClient http;
    /** Whether this patcher made its client, and so closes it. */
    private final boolean ownsClient;
    private final Path patchDir;
    private final ActivityLog log;
    private final ExecutorService worker = Executors.newSingleThreadExecutor(HostThreads.named("phonics-patcher"));
    private volatile String currentList;

    /** Fetching from the configured content service with a client of its own, closed with the patcher. */
    public DesktopPatcher(DesktopConfig config, LibraryCallbacks library) {
        this(config, library, new SharedHttpClient(DesktopContentProxy.connectTimeoutOf(config)), true,
                config::contentBase);
    }

    /**
     * With the services' shared client, which its owner closes, fetching from the content service the given
     * address names when a cycle asks for it (it may wait for a server that is still starting).
     */
    public DesktopPatcher(DesktopConfig config, LibraryCallbacks library, SharedHttpClient http,
            Supplier<String> contentBase) {
        this(config, library, http, false, contentBase);
    }

    private DesktopPatcher(DesktopConfig config, LibraryCallbacks library, SharedHttpClient http,
            boolean ownsClient, Supplier<String> contentBase) {
        this.config = config;
        this.library = library;
        this.http = http;
        this.ownsClient = ownsClient;
        this.content = new ContentSource(contentBase, http,
                Duration.ofSeconds(config.number("http.timeout.seconds", 30)), StallGuard.limitOf(config));
        this.patchDir = config.patchDir();
        this.log = new ActivityLog(config.dataDir().resolve("patcher.jsonl"), TAG);
        this.currentList = readCurrentList();
    }

    private String readCurrentList() {
        try {
            return new String(Files.readAllBytes(patchDir.resolve(CURRENT_LIST)), StandardCharsets.UTF_8);
        } catch (NoSuchFileException none) {
            return "";
        } catch (IOException failure) {
            DesktopLog.warn(TAG, "cannot read the current list configuration: " + failure);
            return "";
        }
    }

    @Override
    public void initPatcher(String contentServiceId, String storeId) {
        log.record("initPatcher", "contentServiceId", contentServiceId, "storeId", storeId);
        worker.execute(this::runCycle);
    }

    private void runCycle() {
        try {
            String list = fetchList();
            if (list != null) {
                fetchFiles(askLibrary(list));
                makeCurrent(list);
            }
        } catch (InterruptedException stopping) {
            DesktopLog.info(TAG, "patch cycle stopped");
            return;
        } catch (RuntimeException unexpected) {
            DesktopLog.warn(TAG, "patch cycle failed: " + unexpected);
        }
        library.patchComplete();
    }

    /** @return the fetched list configuration, or null to keep the current one */
    private String fetchList() throws InterruptedException {
        if (!content.isConfigured()) {
            DesktopLog.info(TAG, "no content service configured; the current list configuration stays");
            return null;
        }
        String list;
        try {
            list = new String(content.fetch(config.listConfigName()), StandardCharsets.UTF_8);
        } catch (IOException failure) {
            DesktopLog.warn(TAG, "cannot fetch the list configuration (" + failure + "); the current one stays");
            return null;
        }
        if (!Json.isValid(list)) {
            DesktopLog.warn(TAG, "the list configuration from the content service is not JSON; the current one stays");
            return null;
        }
        return list;
    }

    private List<Map<?, ?>> askLibrary(String list) throws InterruptedException {
        String answer;
        try {
            answer = library.filesToBeUpdated(list).get(config.number("patch.answer.timeout.seconds", 120),
                    TimeUnit.SECONDS);
        } catch (ExecutionException | TimeoutException failure) {
            DesktopLog.warn(TAG, "the library gave no list of files to fetch (" + failure + "); fetching none");
            return List.of();
        }
        return fileEntries(answer);
    }

    static List<Map<?, ?>> fileEntries(String answer) {
        List<Map<?, ?>> entries = new ArrayList<>();
        Object parsed;
        try {
            parsed = Json.parse(answer);
        } catch (IllegalArgumentException invalid) {
            DesktopLog.warn(TAG, "the list of files to fetch is not JSON: " + invalid.getMessage());
            return entries;
        }
        for (Map<?, ?> entry : objectsIn(parsed)) {
            if (!Json.stringMember(entry, "url").isEmpty()) {
                entries.add(entry);
            }
        }
        return entries;
    }

    /** The objects of a JSON array; anything else in it, or a value that is no array, gives none. */
    private static List<Map<?, ?>> objectsIn(Object array) {
        List<Map<?, ?>> objects = new ArrayList<>();
        if (array instanceof List) {
            for (Object item : (List<?>) array) {
                if (item instanceof Map) {
                    objects.add((Map<?, ?>) item);
                }
            }
        }
        return objects;
    }

    private void fetchFiles(List<Map<?, ?>> entries) throws InterruptedException {
        library.patchDownloadStatus(0, entries.size());
        int done = 0;
        for (Map<?, ?> entry : entries) {
            fetchFile(Json.stringMember(entry, "url"), Json.stringMember(entry, "checksum"));
            library.patchDownloadStatus(++done, entries.size());
        }
    }

    private void fetchFile(String url, String checksum) throws InterruptedException {
        Path target = patchPath(url);
        if (target == null) {
            return;
        }
        try {
            byte[] bytes = content.fetch(url);
            if (!checksum.isEmpty() && !Md5.ofBytes(bytes).equalsIgnoreCase(checksum.trim())) {
                DesktopLog.warn(TAG, url + " does not match its checksum; the previous file stays");
                return;
            }
            AtomicFiles.write(target, bytes);
            DesktopLog.info(TAG, "patched " + url + " into " + target);
        } catch (IOException failure) {
            DesktopLog.warn(TAG, "cannot patch " + url + " (" + failure + "); the previous file stays");
        }
    }

    private void makeCurrent(String list) {
        currentList = list;
        try {
            AtomicFiles.writeText(patchDir.resolve(CURRENT_LIST), list);
        } catch (IOException failure) {
            DesktopLog.warn(TAG, "cannot keep the list configuration for the next run: " + failure);
        }
    }

    /** The local file of a patch address, or null when its name could leave the patch directory. */
    private Path patchPath(String url) {
        String name = patchNameOf(url);
        Path path = name == null ? null : SafePaths.resolveInside(patchDir.resolve(FILES_DIR), name);
        if (path == null) {
            DesktopLog.warn(TAG, "refusing the patch file name of \"" + url + "\": it could leave the patch directory");
        }
        return path;
    }

    static String patchNameOf(String url) {
        if (url == null || url.isEmpty()) {
            return null;
        }
        if (!DesktopContentProxy.isHttpAddress(url)) {
            int end = url.length();
            for (char stop : new char[] {'?', '#'}) {
                int at = url.indexOf(stop);
                end = at >= 0 ? Math.min(end, at) : end;
            }
            return url.substring(0, end);
        }
        try {
            String path = new URI(url).getPath();
            return path == null || path.length() < 2 ? null : path.substring(1);
        } catch (URISyntaxException bad) {
            return null;
        }
    }

    @Override
    public String getListConfig() {
        return currentList;
    }

    @Override
    public String getPatchFilePath(String url) {
        Path path = patchPath(url);
        return path == null ? "" : path.toString();
    }

    @Override
    public boolean isPatchFileExist(String url) {
        Path path = patchPath(url);
        return path != null && Files.isRegularFile(path);
    }

    @Override
    public String calcMD5(String path) {
        if (path == null || path.isEmpty()) {
            return "";
        }
        try {
            return Md5.ofFile(Path.of(path));
        } catch (IOException | java.nio.file.InvalidPathException failure) {
            DesktopLog.warn(TAG, "cannot compute the MD5 of " + path + ": " + failure);
            return "";
        }
    }

    /** A patched copy when there is one, else the content service's text; "" when neither can be read. */
    @Override
    public String getTextDataFromUrl(String url) {
        Path local = patchPath(url);
        try {
            if (local != null && Files.isRegularFile(local)) {
                return new String(Files.readAllBytes(local), StandardCharsets.UTF_8);
            }
            return new String(content.fetch(url), StandardCharsets.UTF_8);
        } catch (IOException failure) {
            DesktopLog.warn(TAG, "cannot read " + url + ": " + failure);
            return "";
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
            return "";
        }
    }

    /**
     * The content service lists its event popups in the list configuration's "events" array (objects with
     * "title" and "message"); the library ignores that member. With none listed nothing is shown or reported.
     */
    @Override
    public void showEvents() {
        List<Map<?, ?>> events = events();
        log.record("showEvents", "count", events.size());
        if (events.isEmpty()) {
            return;
        }
        if (config.headless()) {
            for (Map<?, ?> event : events) {
                DesktopLog.info(TAG, "event popup: " + Json.stringMember(event, "title") + ": "
                        + Json.stringMember(event, "message"));
            }
            library.eventPopupClosed(true);
            return;
        }
        showEventDialogs(events, 0);
    }

    private void showEventDialogs(List<Map<?, ?>> events, int index) {
        if (index == events.size()) {
            library.eventPopupClosed(true);
            return;
        }
        Map<?, ?> event = events.get(index);
        Dialogs.show(Json.stringMember(event, "title"), Json.stringMember(event, "message"), new String[0], false,
                (button, text) -> showEventDialogs(events, index + 1));
    }

    private List<Map<?, ?>> events() {
        String list = currentList;
        if (list.isEmpty()) {
            return List.of();
        }
        try {
            Object parsed = Json.parse(list);
            return objectsIn(parsed instanceof Map ? ((Map<?, ?>) parsed).get("events") : null);
        } catch (IllegalArgumentException invalid) {
            DesktopLog.warn(TAG, "the current list configuration is not JSON: " + invalid.getMessage());
            return List.of();
        }
    }

    @Override
    public void setStartWithoutVersionInfo(boolean on) {
        log.record("setStartWithoutVersionInfo", "on", on);
    }

    @Override
    public void close() {
        worker.shutdownNow();
        if (ownsClient) {
            http.close();
        }
    }
}
