package wimblet.desktop;

import java.util.Locale;
import wimblet.GlanportHelper;

/** The screen and language facts the engine asks for: configured, or taken from the workstation's locale. */
public final class DesktopDevice implements GlanportHelper.Service {
    private final DesktopConfig config;

    public DesktopDevice(DesktopConfig config) {
        this.config = config;
    }

    @Override
    public boolean isPadSize() {
        return config.flag("pad.size", false);
    }

    @Override
    public int getDPI() {
        return (int) config.number("dpi", 160);
    }

    /** "languages" is a comma-separated list such as "ko-KR,en-US"; by default the workstation's locale. */
    @Override
    public String[] getPreferredLanguageAndRegions() {
        String configured = config.text("languages", "");
        if (!configured.isEmpty()) {
            return configured.split("\\s*,\\s*");
        }
        Locale locale = Locale.getDefault();
        return new String[] {locale.getCountry().isEmpty() ? locale.getLanguage()
                : locale.getLanguage() + "-" + locale.getCountry()};
    }

    @Override
    public String getCurrentLanguage() {
        String first = getPreferredLanguageAndRegions()[0];
        int dash = first.indexOf('-');
        return (dash < 0 ? first : first.substring(0, dash)).toLowerCase(Locale.ROOT);
    }
}
