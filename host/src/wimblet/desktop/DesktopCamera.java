package wimblet.desktop;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.concurrent.atomic.AtomicInteger;
import wimblet.common.CameraProxy;

/**
 * A camera whose every picture is one image: "camera.image" (a PNG file) or a drawn face. "camera.available" set
 * to no plays a camera the user denied: state 6 on start and on capture. The preview is not drawn yet; its place
 * is recorded in camera.jsonl with every other request.
 */
public final class DesktopCamera implements CameraProxy.Service {
    public static final int RESULT_SAVED = 1;
    public static final int RESULT_FAILED = 0;
    private static final String TAG = "CameraProxy";

    private final DesktopConfig config;
    private final LibraryCallbacks library;
    private final ActivityLog log;
    private final AtomicInteger pictures = new AtomicInteger();
    private volatile float[] preview = new float[0];
    private volatile boolean front = true;

    public DesktopCamera(DesktopConfig config, LibraryCallbacks library) {
        this.config = config;
        this.library = library;
        this.log = new ActivityLog(config.dataDir().resolve("camera.jsonl"), TAG);
    }

    /** x, y, width and height of the last preview placed, as fractions of the screen; empty before any. */
    public float[] previewRect() {
        return preview.clone();
    }

    private boolean available() {
        return config.flag("camera.available", true);
    }

    @Override
    public void initCamera(float x, float y, float width, float height, boolean flag) {
        preview = new float[] {x, y, width, height};
        log.record("initCamera", "x", x, "y", y, "width", width, "height", height, "flag", flag);
    }

    @Override
    public void startCamera() {
        log.record("startCamera", "available", available());
        if (!available()) {
            library.cameraState(CameraProxy.STATE_DENIED);
        }
    }

    @Override
    public void endCamera() {
        log.record("endCamera");
    }

    @Override
    public void switchFace() {
        front = !front;
        log.record("switchFace", "front", front);
    }

    /** Saves the picture at the given path, or under the data directory's "camera" folder when none is given. */
    @Override
    public void capture(String path) {
        log.record("capture", "path", path);
        if (!available()) {
            library.cameraState(CameraProxy.STATE_DENIED);
            library.cameraCaptureComplete(path, false, "");
            return;
        }
        Path target = path == null || path.isEmpty()
                ? config.dataDir().resolve("camera").resolve("photo-" + pictures.incrementAndGet() + ".png")
                : Paths.get(path).toAbsolutePath();
        try {
            AtomicFiles.write(target, picture());
            library.cameraCaptureComplete(path, true, target.toString());
        } catch (IOException | RuntimeException failure) {
            DesktopLog.warn(TAG, "cannot save the picture to " + target + ": " + failure);
            library.cameraCaptureComplete(path, false, "");
        }
    }

    private byte[] picture() throws IOException {
        Path configured = config.path("camera.image", null);
        return configured == null ? FacePicture.png() : Files.readAllBytes(configured);
    }

    /** The desktop's photo album is the data directory's "photos" folder. */
    @Override
    public void registerToPhotoAlbum(String first, String second) {
        log.record("registerToPhotoAlbum", "first", first, "second", second);
        int result = RESULT_FAILED;
        try {
            Path source = Paths.get(first);
            Path album = config.dataDir().resolve("photos").resolve(source.getFileName());
            AtomicFiles.write(album, Files.readAllBytes(source));
            result = RESULT_SAVED;
        } catch (IOException | RuntimeException failure) {
            DesktopLog.warn(TAG, "cannot add " + first + " to the photo album: " + failure);
        }
        library.cameraPhotoAlbumComplete(first, result);
    }
}
