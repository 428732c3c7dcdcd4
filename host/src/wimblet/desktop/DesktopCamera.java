package wimblet.desktop;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.concurrent.atomic.AtomicInteger;
import wimblet.common.CameraProxy;

/**
 * The desktop's camera. Under the launcher ({@link LauncherMedia}) the preview is drawn in the rectangle the library
 * gives, from a webcam or the launcher's moving test picture ("camera.source": auto, test or a device path), and a
 * capture saves what the preview shows; a source that cannot be used reports state 6. Without the launcher every
 * picture is one image. "camera.image" (a PNG file) makes every capture that image either way; "camera.available"
 * set to no plays a camera the user denied: state 6 on start and on capture. Photos are written only inside the
 * data directory. Every request is recorded in camera.jsonl.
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
    private final boolean live;

    public DesktopCamera(DesktopConfig config, LibraryCallbacks library) {
        this.config = config;
        this.library = library;
        this.log = new ActivityLog(config.dataDir().resolve("camera.jsonl"), TAG);
        this.live = LauncherMedia.attached();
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
        if (live) {
            LauncherMedia.nativeCameraPlace(x, y, width, height);
        }
    }

    @Override
    public void startCamera() {
        log.record("startCamera", "available", available());
        if (!available()) {
            library.cameraState(CameraProxy.STATE_DENIED);
            return;
        }
        if (live && LauncherMedia.nativeCameraStart(config.text("camera.source", "auto")) == CameraProxy.STATE_DENIED) {
            library.cameraState(CameraProxy.STATE_DENIED);
        }
    }

    @Override
    public void endCamera() {
        log.record("endCamera");
        if (live) {
            LauncherMedia.nativeCameraEnd();
        }
    }

    @Override
    public void switchFace() {
        front = !front;
        log.record("switchFace", "front", front);
        if (live && available() && LauncherMedia.nativeCameraSwitch() == CameraProxy.STATE_DENIED) {
            library.cameraState(CameraProxy.STATE_DENIED);
        }
    }

    /** One frame passed: a source that stopped working while it ran is reported. */
    public void onFrame() {
        if (live) {
            int state = LauncherMedia.nativeCameraState();
            if (state != 0) {
                library.cameraState(state);
            }
        }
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
        Path target;
        try {
            target = path == null || path.isEmpty()
                    ? config.dataDir().resolve("camera").resolve("photo-" + pictures.incrementAndGet() + ".png")
                    : Paths.get(path).toAbsolutePath().normalize();
        } catch (java.nio.file.InvalidPathException bad) {
            DesktopLog.warn(TAG, "no picture for the path " + path);
            library.cameraCaptureComplete(path, false, "");
            return;
        }
        // A child's photo is personal: it never leaves the data directory.
        if (!target.startsWith(config.dataDir().toAbsolutePath().normalize())) {
            DesktopLog.warn(TAG, "refused to save a photo outside the data directory: " + target);
            library.cameraCaptureComplete(path, false, "");
            return;
        }
        try {
            if (live && config.path("camera.image", null) == null) {
                Files.createDirectories(target.getParent());
                if (!LauncherMedia.nativeCameraCapture(target.toString())) {
                    throw new IOException("the camera shows no picture to take");
                }
            } else {
                AtomicFiles.write(target, picture());
            }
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
