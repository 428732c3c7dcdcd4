package wimblet.desktop;

import java.time.Clock;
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

    private DesktopServices(DesktopConfig config, LibraryCallbacks library) {
        WebOpener opener = new WebOpener(config);
        ActivityLog dialogs = new ActivityLog(config.dataDir().resolve("dialogs.jsonl"), "Dialogs");
        ActivityLog notifications = new ActivityLog(config.dataDir().resolve("notifications.jsonl"), "Notifications");
        contentProxy = new DesktopContentProxy(config, library);
        patcher = new DesktopPatcher(config, library);
        moviePlayer = new DesktopMoviePlayer(config, library);
        utils = new DesktopUtils(config, Clock.system(config.zone()), opener);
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
        return new DesktopServices(config, new HostLibraryCallbacks());
    }

    /** Installs every desktop service with another way to the library (tests, tools). */
    public static DesktopServices install(DesktopConfig config, LibraryCallbacks library) {
        return new DesktopServices(config, library);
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

    /** Stops downloads and the patcher; installed services stay installed. */
    @Override
    public void close() {
        contentProxy.close();
        patcher.close();
    }
}
