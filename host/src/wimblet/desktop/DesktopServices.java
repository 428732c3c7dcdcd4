package wimblet.desktop;

import java.util.function.Supplier;
import wimblet.GlanportHelper;
import wimblet.Host;
import wimblet.KivGameAppLaunch;
import wimblet.KivGameContentProxy;
import wimblet.KivGameLocalPush;
import wimblet.KivGameMsgBox;
import wimblet.KivGamePatcher;
import wimblet.KivGamePermission;
import wimblet.KivGameProperty;
import wimblet.KivGamePush;
import wimblet.KivGameUtils;
import wimblet.KivGameWebLog;
import wimblet.common.CameraProxy;
import wimblet.common.HostClientProxy;
import wimblet.common.KidsLockProxy;
import wimblet.common.MembershipProxy;
import wimblet.common.MoviePlayerProxy;

/**
 * Installs the desktop host: every service behind the host classes, working for real on a workstation. The
 * launcher installs them before it loads the library, calls {@link #onFrame} once per frame and {@link #close} at
 * the end.
 */
public final class DesktopServices implements AutoCloseable {
    private final DesktopContentProxy contentProxy;
    private final DesktopPatcher patcher;
    private final DesktopMoviePlayer moviePlayer;
    private final DesktopUtils utils;
    private final DesktopCamera camera;
    private final SharedHttpClient http;

    private DesktopServices(DesktopConfig config, LibraryCallbacks library, Supplier<String> contentBase) {
        WebOpener opener = new WebOpener(config);
        ActivityLog dialogs = new ActivityLog(config.dataDir().resolve("dialogs.jsonl"), "Dialogs");
        ActivityLog notifications = new ActivityLog(config.dataDir().resolve("notifications.jsonl"), "Notifications");
        // One client for downloads and the patcher, made by the first request either makes.
        http = new SharedHttpClient(DesktopContentProxy.connectTimeoutOf(config));
        contentProxy = new DesktopContentProxy(config, library, http);
        patcher = new DesktopPatcher(config, library, http, contentBase);
        moviePlayer = new DesktopMoviePlayer(config, library);
        utils = new DesktopUtils(config, new SystemClockInZone(config::zone), opener);
        camera = new DesktopCamera(config, library);
        DesktopMembership membership = new DesktopMembership(config, library, opener);

        Host.install(KivGameProperty.Service.class, new DesktopProperties(config.dataDir()));
        Host.install(KivGameUtils.Service.class, utils);
        Host.install(KivGameContentProxy.Service.class, contentProxy);
        Host.install(KivGamePatcher.Service.class, patcher);
        Host.install(KivGameMsgBox.Service.class, new DesktopMsgBox(config, library, dialogs));
        Host.install(KivGamePermission.Service.class, new DesktopPermission(config, library, dialogs));
        Host.install(KidsLockProxy.Service.class, new DesktopKidsLock(config, library, dialogs));
        Host.install(MembershipProxy.Service.class, membership);
        Host.install(KivGameAppLaunch.Service.class, new DesktopAppLaunch(config));
        Host.install(KivGameLocalPush.Service.class, new DesktopLocalPush(notifications));
        Host.install(KivGamePush.Service.class, new DesktopPush(notifications));
        Host.install(KivGameWebLog.Service.class, new DesktopWebLog(config));
        Host.install(HostClientProxy.Service.class, new DesktopHostClient(config, library));
        Host.install(GlanportHelper.Service.class, new DesktopDevice(config));
        Host.install(MoviePlayerProxy.Service.class, moviePlayer);
        Host.install(CameraProxy.Service.class, camera);
        membership.announceAvailability();
    }

    /** Installs every desktop service; their callbacks reach the library through the engine queue. */
    public static DesktopServices install(DesktopConfig config) {
        return new DesktopServices(config, new HostLibraryCallbacks(), config::contentBase);
    }

    /**
     * Installs every desktop service, with a content service whose address becomes known later (a server still
     * starting): the patcher asks for it when its cycle needs it, "" for none.
     */
    public static DesktopServices install(DesktopConfig config, Supplier<String> contentBase) {
        return new DesktopServices(config, new HostLibraryCallbacks(), contentBase);
    }

    /** Installs every desktop service with another way to the library (tests, tools). */
    public static DesktopServices install(DesktopConfig config, LibraryCallbacks library) {
        return new DesktopServices(config, library, config::contentBase);
    }

    /** The engine drew a frame of dt seconds: the services that keep time with the app advance. */
    public void onFrame(double dt) {
        moviePlayer.onFrame(dt);
        camera.onFrame();
    }

    public DesktopUtils utils() {
        return utils;
    }

    public DesktopCamera camera() {
        return camera;
    }

    /** Whether a request has made the shared HTTP client yet. */
    boolean madeHttpClient() {
        return http.isMade();
    }

    /** Stops downloads and the patcher, then lets the HTTP client go; installed services stay installed. */
    @Override
    public void close() {
        contentProxy.close();
        patcher.close();
        http.close();
    }
}
