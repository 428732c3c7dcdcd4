package wimblet.desktop;

import java.util.concurrent.CompletableFuture;

/**
 * Everything the desktop services tell the library or ask it. The host's implementation queues each call for the
 * engine thread ({@link HostLibraryCallbacks}); tests put their own in its place, since the library's natives exist
 * only once the library is loaded. Any thread may call these.
 */
public interface LibraryCallbacks {
    void downloadState(String url, long downloaded, long total, int state);

    /** The library's list of files to fetch for a list configuration; answered on the engine thread. */
    CompletableFuture<String> filesToBeUpdated(String list);

    void patchDownloadStatus(int done, int total);

    void patchComplete();

    void eventPopupClosed(boolean closed);

    void msgBoxResult(int seq, int button);

    void msgInputBoxResult(int seq, int button, String text);

    void permissionResult(int requestId, boolean granted, boolean second);

    void kidsLockResult(int seq, boolean passed);

    void membershipResult(int type, String text, boolean ok);

    void membershipServiceAvailable(boolean available);

    void messageToClient(String key, String value);

    void moviePrepared(boolean ok, int position, int duration);

    void moviePlayingInfo(boolean playing, int position, int duration);

    void movieComplete();

    void movieError();

    void cameraState(int state);

    void cameraCaptureComplete(String request, boolean ok, String savedPath);

    void cameraPhotoAlbumComplete(String path, int result);
}
