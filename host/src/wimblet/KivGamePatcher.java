package wimblet;

import java.util.concurrent.CompletableFuture;

/** The data patcher: keeps the catalogue and the data files it names current. */
public final class KivGamePatcher {
    public interface Service {
        /** Starts a patch cycle; either id may be null. */
        void initPatcher(String contentServiceId, String storeId);

        String getListConfig();

        String getPatchFilePath(String url);

        boolean isPatchFileExist(String url);

        /** The MD5 of a file's bytes in hexadecimal, or "" when it cannot be read. */
        String calcMD5(String path);

        String getTextDataFromUrl(String url);

        void showEvents();

        void setStartWithoutVersionInfo(boolean on);
    }

    private KivGamePatcher() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void initPatcher(String contentServiceId, String storeId) {
        service().initPatcher(contentServiceId, storeId);
    }

    public static String getListConfig() {
        return service().getListConfig();
    }

    public static String getPatchFilePath(String url) {
        return service().getPatchFilePath(url);
    }

    public static boolean isPatchFileExist(String url) {
        return service().isPatchFileExist(url);
    }

    public static String calcMD5(String path) {
        return service().calcMD5(path);
    }

    public static String getTextDataFromUrl(String url) {
        return service().getTextDataFromUrl(url);
    }

    public static void showEvents() {
        service().showEvents();
    }

    public static void setStartWithoutVersionInfo(boolean on) {
        service().setStartWithoutVersionInfo(on);
    }

    /**
     * Asks the library which files of the list configuration to fetch. The question is answered on the engine
     * thread; a patcher thread waits on the future (the patch cannot go on without the answer).
     */
    public static CompletableFuture<String> askFilesToBeUpdated(String list) {
        CompletableFuture<String> answer = new CompletableFuture<>();
        Host.post(() -> {
            try {
                answer.complete(onCheckToBeUpdatedFile(list));
            } catch (RuntimeException | Error failure) {
                // A waiting patcher thread must learn of the failure instead of waiting forever.
                answer.completeExceptionally(failure);
                throw failure;
            }
        });
        return answer;
    }

    public static void reportEventPopupClosed(boolean closed) {
        Host.post(() -> onEventPopupClosed(closed));
    }

    public static void reportPatchComplete() {
        Host.post(KivGamePatcher::onPatchComplete);
    }

    public static void reportDownloadStatus(int done, int total) {
        Host.post(() -> onNotiDownloadStatus(done, total));
    }

    static native String onCheckToBeUpdatedFile(String list);

    static native void onEventPopupClosed(boolean closed);

    static native void onPatchComplete();

    static native void onNotiDownloadStatus(int done, int total);
}
