package wimblet.desktop;

import wimblet.common.MembershipProxy;

/**
 * The account service of a desktop run: nobody signed in at first ("account.name" sets someone), signing in signs
 * in "account.signin.name". Results use the request types 1 check, 2 sign-in, 3 sign-up, 4 sign-out and
 * 5 account details. Information pages open the address configured as "page." + the call's name, if any.
 */
public final class DesktopMembership implements MembershipProxy.Service {
    public static final int TYPE_CHECK = MembershipProxy.REQUEST_CHECK_AUTHORIZED;
    public static final int TYPE_SIGN_IN = 2;
    public static final int TYPE_SIGN_UP = 3;
    public static final int TYPE_SIGN_OUT = 4;
    public static final int TYPE_MY_INFO = 5;

    private final DesktopConfig config;
    private final LibraryCallbacks library;
    private final WebOpener opener;
    private final ActivityLog log;
    private volatile String account;

    public DesktopMembership(DesktopConfig config, LibraryCallbacks library, WebOpener opener) {
        this.config = config;
        this.library = library;
        this.opener = opener;
        this.log = new ActivityLog(config.dataDir().resolve("account.jsonl"), "MembershipProxy");
        this.account = config.text("account.name", "");
    }

    /** Tells the library whether the account service can be used; the installer calls it once. */
    public void announceAvailability() {
        library.membershipServiceAvailable(config.flag("account.available", true));
    }

    private void page(String name) {
        String address = config.text("page." + name, "");
        log.record(name, "address", address);
        if (!address.isEmpty()) {
            opener.open(address);
        }
    }

    @Override
    public void openServiceAgree1() {
        page("openServiceAgree1");
    }

    @Override
    public void openServiceAgree2() {
        page("openServiceAgree2");
    }

    @Override
    public void openServiceAgree3() {
        page("openServiceAgree3");
    }

    @Override
    public void privacyKo() {
        page("privacyKo");
    }

    @Override
    public void privacyEn() {
        page("privacyEn");
    }

    @Override
    public void openSourceLicense() {
        page("openSourceLicense");
    }

    @Override
    public void termsAndConditions() {
        page("termsAndConditions");
    }

    @Override
    public void moreApps() {
        page("moreApps");
    }

    @Override
    public void openWebPage(String url) {
        log.record("openWebPage", "url", url);
        opener.open(url);
    }

    @Override
    public void signUp() {
        signInAs(TYPE_SIGN_UP, "signUp");
    }

    @Override
    public void signIn() {
        signInAs(TYPE_SIGN_IN, "signIn");
    }

    private void signInAs(int type, String call) {
        account = config.text("account.signin.name", "parent@desktop.invalid");
        log.record(call, "account", account);
        library.membershipResult(type, account, true);
    }

    @Override
    public void signOut() {
        account = "";
        log.record("signOut");
        library.membershipResult(TYPE_SIGN_OUT, "", true);
    }

    @Override
    public void myInfo() {
        String current = account;
        log.record("myInfo", "account", current);
        library.membershipResult(TYPE_MY_INFO, current, !current.isEmpty());
    }

    @Override
    public void checkAuthorized() {
        String current = account;
        log.record("checkAuthorized", "account", current);
        library.membershipResult(TYPE_CHECK, current, true);
    }
}
