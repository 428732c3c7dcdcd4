package wimblet;

/** File downloads, the files they leave and the storage they use. */
public final class KivGameContentProxy {
    public interface Service {
        boolean download(String url, String checksum, boolean flag);

        boolean cancelDownload(String url);

        String getFilePathFromUrl(String url);

        int getContentSize(String url);

        int getDonwloadedSize(String url);

        boolean deleteFile(String url);

        void setHandlerCallbackFrequency(int frequency);

        long getFreeSpace();

        boolean checkFreeSpace(long bytes);

        /** The local paths of many URLs in one call, in their order. */
        default String[] getFilePathsFromUrls(String[] urls) {
            String[] paths = new String[urls == null ? 0 : urls.length];
            for (int i = 0; i < paths.length; i++) {
                paths[i] = getFilePathFromUrl(urls[i]);
            }
            return paths;
        }

        /** The downloaded sizes of many URLs in one call, in their order. */
        default int[] getDownloadedSizes(String[] urls) {
            int[] sizes = new int[urls == null ? 0 : urls.length];
            for (int i = 0; i < sizes.length; i++) {
                sizes[i] = getDonwloadedSize(urls[i]);
            }
            return sizes;
        }
    }

    private KivGameContentProxy() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static boolean download(String url, String checksum, boolean flag) {
        return service().download(url, checksum, flag);
    }

    public static boolean cancelDownload(String url) {
        return service().cancelDownload(url);
    }

    public static String getFilePathFromUrl(String url) {
        return service().getFilePathFromUrl(url);
    }

    public static int getContentSize(String url) {
        return service().getContentSize(url);
    }

    /** The spelling is the one the library calls. */
    public static int getDonwloadedSize(String url) {
        return service().getDonwloadedSize(url);
    }

    public static String[] getFilePathsFromUrls(String[] urls) {
        return service().getFilePathsFromUrls(urls);
    }

    public static int[] getDownloadedSizes(String[] urls) {
        return service().getDownloadedSizes(urls);
    }

    public static boolean deleteFile(String url) {
        return service().deleteFile(url);
    }

    public static void setHandlerCallbackFrequency(int frequency) {
        service().setHandlerCallbackFrequency(frequency);
    }

    public static long getFreeSpace() {
        return service().getFreeSpace();
    }

    public static boolean checkFreeSpace(long bytes) {
        return service().checkFreeSpace(bytes);
    }

    /** Reports a download's progress or outcome; callable from the download threads. */
    public static void reportDownloadState(String url, long downloaded, long total, int state) {
        Host.post(() -> onKivGameContentProxyDownloadState(url, downloaded, total, state));
    }

    static native void onKivGameContentProxyDownloadState(String url, long downloaded, long total, int state);
}
