package wimblet.desktop;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.image.BufferedImage;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Properties;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import wimblet.Host;
import wimblet.KivGameLocalPush;
import wimblet.KivGameMsgBox;
import wimblet.KivGamePermission;
import wimblet.KivGameProperty;
import wimblet.KivGameWebLog;
import wimblet.common.CameraProxy;
import wimblet.common.HostClientProxy;
import wimblet.common.KidsLockProxy;
import wimblet.common.MembershipProxy;

/** The installed host, called through the host classes as the library calls them. */
class DesktopServicesTest {
    @TempDir
    Path data;

    private RecordingLibrary library;
    private DesktopServices services;

    private void install(String... keysAndValues) {
        Host.uninstallAll();
        Host.drainQueue();
        Properties values = new Properties();
        values.setProperty("data.dir", data.toString());
        values.setProperty("headless", "true");
        for (int i = 0; i + 1 < keysAndValues.length; i += 2) {
            values.setProperty(keysAndValues[i], keysAndValues[i + 1]);
        }
        library = new RecordingLibrary();
        services = DesktopServices.install(DesktopConfig.of(values), library);
        library.delivered();
    }

    @AfterEach
    void uninstall() {
        services.close();
        Host.uninstallAll();
    }

    private List<String> after(Runnable call) {
        int before = library.delivered().size();
        call.run();
        List<String> all = library.delivered();
        return all.subList(before, all.size());
    }

    @Test
    void theAccountServiceIsAnnouncedAvailableAtInstall() {
        Host.uninstallAll();
        library = new RecordingLibrary();
        Properties values = new Properties();
        values.setProperty("data.dir", data.toString());
        services = DesktopServices.install(DesktopConfig.of(values), library);

        assertEquals(List.of("membershipServiceAvailable true"), library.delivered());
    }

    @ParameterizedTest
    @CsvSource({"'', Quit?, 0", "'msgbox.button=1', Quit?, 1", "'msgbox.answer.Quit?=2', Quit?, 2",
        "'msgbox.answer.Other=2', Quit?, 0"})
    void aHeadlessBoxIsAnsweredAsConfiguredUnderItsSequenceId(String setting, String title, int button) {
        String[] pair = setting.isEmpty() ? new String[0] : setting.split("=", 2);
        install(pair);

        List<String> answers = after(() -> {
            KivGameMsgBox.reset();
            KivGameMsgBox.addBtn("Yes");
            KivGameMsgBox.addBtn("No");
            KivGameMsgBox.showMsgBox(title, "Leave the app?", 17, 4361);
        });

        assertEquals(List.of("msgBoxResult 17 " + button), answers);
    }

    @Test
    void anInputBoxAnswersTheConfiguredText() {
        install("msgbox.input.Name", "Mina");

        assertEquals(List.of("msgInputBoxResult 3 0 Mina"), after(() -> KivGameMsgBox.showMsgInputBox("Name", "", 3, 0)));
    }

    @ParameterizedTest
    @CsvSource({"'', true", "false, false"})
    void permissionsGateAndPermissionMessageFollowTheConfiguration(String granted, boolean expected) {
        if (granted.isEmpty()) {
            install("gate.passes", "");
        } else {
            install("permission.granted", granted, "gate.passes", granted);
        }

        assertEquals(List.of("permissionResult 4660 " + expected + " false"),
                after(() -> KivGamePermission.requestPermission(4660, KivGamePermission.TYPE_CAMERA, "", false)));
        assertEquals(List.of("kidsLockResult 2 " + expected), after(() -> KidsLockProxy.showKidsLock(2)));
        assertEquals(List.of("messageToClient check_permission " + (expected ? "SUCCESS_ALL" : "DENIED")),
                after(() -> HostClientProxy.onMessageFromClient("check_permission", "")));
    }

    @Test
    void theAccountStartsSignedOutAndFollowsSignInAndOut() {
        install("account.signin.name", "parent@example.invalid");

        assertEquals(List.of("membershipResult 1  true"), after(MembershipProxy::checkAuthorized));
        after(MembershipProxy::signIn);
        assertEquals(List.of("membershipResult 1 parent@example.invalid true"), after(MembershipProxy::checkAuthorized));
        after(MembershipProxy::signOut);
        assertEquals(List.of("membershipResult 1  true"), after(MembershipProxy::checkAuthorized));
    }

    @Test
    void webLogEventsAreJsonLinesWithTheirOwnArguments() throws Exception {
        install();
        KivGameWebLog.addLogArgs("item_name", "http://127.0.0.1/a \"b\".npk");
        KivGameWebLog.sendLog("download_complete");
        KivGameWebLog.sendLog("movie_play_info");

        List<String> lines = Files.readAllLines(data.resolve("weblog.jsonl"));

        assertEquals(2, lines.size());
        Object first = Json.parse(lines.get(0));
        Object event = ((java.util.Map<?, ?>) first).get("event");
        assertEquals("download_complete", Json.stringMember(event, "name"));
        assertEquals("http://127.0.0.1/a \"b\".npk",
                Json.stringMember(((java.util.Map<?, ?>) event).get("args"), "item_name"));
        assertEquals("{}", lines.get(1).replaceAll(".*\"args\":(\\{[^}]*\\}).*", "$1"));
    }

    @Test
    void notificationsAreRecordedAsJsonLines() throws Exception {
        install();
        KivGameLocalPush.removeAllLocalPushes();
        KivGameLocalPush.addLocalPush("localpush_0", "20240306090000", "Come back!", 0, "");

        List<String> lines = Files.readAllLines(data.resolve("notifications.jsonl"));

        assertEquals("removeAllLocalPushes", Json.stringMember(Json.parse(lines.get(0)), "call"));
        assertEquals("20240306090000", Json.stringMember(Json.parse(lines.get(1)), "time"));
    }

    @Test
    void aNumberThatJsonCannotHoldIsRecordedAsText() throws Exception {
        install();
        CameraProxy.initCamera(Float.NaN, 0.5f, Float.POSITIVE_INFINITY, 1, false);

        List<String> lines = Files.readAllLines(data.resolve("camera.jsonl"));

        assertEquals("NaN", Json.stringMember(Json.parse(lines.get(0)), "x"));
        assertEquals("Infinity", Json.stringMember(Json.parse(lines.get(0)), "width"));
    }

    @Test
    void propertiesAreServedFromTheDataDirectory() {
        install();
        KivGameProperty.setInt("costumecnt", 4);

        assertEquals(4, new DesktopProperties(data).getInt("costumecnt", 1));
    }

    @Test
    void aCaptureSavesTheDrawnFaceAndReportsItsPath() throws Exception {
        install();
        CameraProxy.initCamera(0.25f, 0.1f, 0.5f, 0.8f, false);

        List<String> reports = after(() -> CameraProxy.capture(""));

        assertEquals(1, reports.size());
        String[] fields = reports.get(0).split(" ");
        assertEquals(List.of("cameraCaptureComplete", "", "true"), List.of(fields[0], fields[1], fields[2]));
        assertTrue(Path.of(fields[3]).startsWith(data), "saved in the data directory: " + fields[3]);
        BufferedImage picture = ImageIO.read(Path.of(fields[3]).toFile());
        assertEquals(FacePicture.SIZE, picture.getWidth());
        assertArrayEquals(new float[] {0.25f, 0.1f, 0.5f, 0.8f}, services.camera().previewRect());
    }

    @Test
    void aCaptureCopiesTheConfiguredImageToTheAskedPath() throws Exception {
        Path image = data.resolve("me.png");
        Files.write(image, FacePicture.png());
        install("camera.image", image.toString());
        Path target = data.resolve("face_01.png");

        assertEquals(List.of("cameraCaptureComplete " + target + " true " + target),
                after(() -> CameraProxy.capture(target.toString())));
        assertArrayEquals(Files.readAllBytes(image), Files.readAllBytes(target));
    }

    @Test
    void aPhotoIsNeverSavedOutsideTheDataDirectory() throws Exception {
        install();
        Path outside = Files.createTempDirectory("phonics-outside");
        Path target = outside.resolve("face.png");
        Path climbing = data.resolve("..").resolve(outside.getFileName()).resolve("face.png");

        for (Path asked : List.of(target, climbing)) {
            assertEquals(List.of("cameraCaptureComplete " + asked + " false "),
                    after(() -> CameraProxy.capture(asked.toString())));
        }
        assertFalse(Files.exists(target));
        Files.delete(outside);
    }

    @Test
    void anUnavailableCameraReportsStateSix() {
        install("camera.available", "no");

        assertEquals(List.of("cameraState 6"), after(CameraProxy::startCamera));
        assertEquals(List.of("cameraState 6", "cameraCaptureComplete  false "), after(() -> CameraProxy.capture("")));
    }

    @Test
    void framesDriveTheInstalledPlayer() throws Exception {
        install();
        Path movie = data.resolve("m.mp4");
        Files.write(movie, wimblet.tools.Mp4Writer.movie(0, 1000, 100, 8));
        wimblet.common.MoviePlayerProxy.loadMovie(movie.toString());
        wimblet.common.MoviePlayerProxy.play();

        List<String> reports = after(() -> services.onFrame(0.2));

        assertEquals(List.of("moviePlayingInfo false 100 100", "movieComplete"), reports);
    }
}
