package wimblet.desktop;

import java.util.concurrent.CompletableFuture;
import wimblet.KivGameContentProxy;
import wimblet.KivGameMsgBox;
import wimblet.KivGamePatcher;
import wimblet.KivGamePermission;
import wimblet.common.CameraProxy;
import wimblet.common.HostClientProxy;
import wimblet.common.KidsLockProxy;
import wimblet.common.MembershipProxy;
import wimblet.common.MoviePlayerProxy;

/** The real way to the library: the host classes' report methods, each of which queues its native for the frame. */
public final class HostLibraryCallbacks implements LibraryCallbacks {
    @Override
    public void downloadState(String url, long downloaded, long total, int state) {
        KivGameContentProxy.reportDownloadState(url, downloaded, total, state);
    }

    @Override
    public CompletableFuture<String> filesToBeUpdated(String list) {
        return KivGamePatcher.askFilesToBeUpdated(list);
    }

    @Override
    public void patchDownloadStatus(int done, int total) {
        KivGamePatcher.reportDownloadStatus(done, total);
    }

    @Override
    public void patchComplete() {
        KivGamePatcher.reportPatchComplete();
    }

    @Override
    public void eventPopupClosed(boolean closed) {
        KivGamePatcher.reportEventPopupClosed(closed);
    }

    @Override
    public void msgBoxResult(int seq, int button) {
        KivGameMsgBox.reportButton(seq, button);
    }

    @Override
    public void msgInputBoxResult(int seq, int button, String text) {
        KivGameMsgBox.reportInput(seq, button, text);
    }

    @Override
    public void permissionResult(int requestId, boolean granted, boolean second) {
        KivGamePermission.reportResult(requestId, granted, second);
    }

    @Override
    public void kidsLockResult(int seq, boolean passed) {
        KidsLockProxy.reportResult(seq, passed);
    }

    @Override
    public void membershipResult(int type, String text, boolean ok) {
        MembershipProxy.reportResult(type, text, ok);
    }

    @Override
    public void membershipServiceAvailable(boolean available) {
        MembershipProxy.reportServiceAvailable(available);
    }

    @Override
    public void messageToClient(String key, String value) {
        HostClientProxy.sendMessageToClient(key, value);
    }

    @Override
    public void moviePrepared(boolean ok, int position, int duration) {
        MoviePlayerProxy.reportPrepared(ok, position, duration);
    }

    @Override
    public void moviePlayingInfo(boolean playing, int position, int duration) {
        MoviePlayerProxy.reportPlayingInfo(playing, position, duration);
    }

    @Override
    public void movieComplete() {
        MoviePlayerProxy.reportComplete();
    }

    @Override
    public void movieError() {
        MoviePlayerProxy.reportError();
    }

    @Override
    public void cameraState(int state) {
        CameraProxy.reportState(state);
    }

    @Override
    public void cameraCaptureComplete(String request, boolean ok, String savedPath) {
        CameraProxy.reportCaptureComplete(request, ok, savedPath);
    }

    @Override
    public void cameraPhotoAlbumComplete(String path, int result) {
        CameraProxy.reportRegisterPhotoAlbumComplete(path, result);
    }
}
