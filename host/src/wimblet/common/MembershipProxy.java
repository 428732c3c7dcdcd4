package wimblet.common;

import wimblet.Host;

/** The account service and the host's information pages. */
public final class MembershipProxy {
    /** The request type that answers checkAuthorized; its text is the signed-in account, "" for nobody. */
    public static final int REQUEST_CHECK_AUTHORIZED = 1;

    public interface Service {
        void openServiceAgree1();

        void openServiceAgree2();

        void openServiceAgree3();

        void privacyKo();

        void privacyEn();

        void openSourceLicense();

        void termsAndConditions();

        void openWebPage(String url);

        void signUp();

        void signIn();

        void signOut();

        void myInfo();

        void checkAuthorized();

        void moreApps();
    }

    private MembershipProxy() {}

    private static Service service() {
        return Host.service(Service.class);
    }

    public static void openServiceAgree1() {
        service().openServiceAgree1();
    }

    public static void openServiceAgree2() {
        service().openServiceAgree2();
    }

    public static void openServiceAgree3() {
        service().openServiceAgree3();
    }

    public static void privacyKo() {
        service().privacyKo();
    }

    public static void privacyEn() {
        service().privacyEn();
    }

    public static void openSourceLicense() {
        service().openSourceLicense();
    }

    public static void termsAndConditions() {
        service().termsAndConditions();
    }

    public static void openWebPage(String url) {
        service().openWebPage(url);
    }

    public static void signUp() {
        service().signUp();
    }

    public static void signIn() {
        service().signIn();
    }

    public static void signOut() {
        service().signOut();
    }

    public static void myInfo() {
        service().myInfo();
    }

    public static void checkAuthorized() {
        service().checkAuthorized();
    }

    public static void moreApps() {
        service().moreApps();
    }

    public static void reportResult(int type, String text, boolean ok) {
        Host.post(() -> nativeSendMembershipResult(type, text, ok));
    }

    public static void reportServiceAvailable(boolean available) {
        Host.post(() -> nativeSetServiceAvailable(available));
    }

    static native void nativeSendMembershipResult(int type, String text, boolean ok);

    static native void nativeSetServiceAvailable(boolean available);
}
