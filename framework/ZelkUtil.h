#pragma once

#include <string>
#include <vector>

// Process-wide helpers every scene uses: random numbers and the current language.
class ZelkUtil {
public:
    // On the first call in the process seeds the C library's 48-bit generator from the clock and the WELL
    // generator from it, so every run draws a different sequence. Returns a value in [0, x).
    static double random_raw(float x);
    static float random(float x);
    static float random(float a, float b);
    // 0 to n - 1 for positive n.
    static int random_int(int n);

    static void setCurrentLanguageCode(const std::string& code);
    // The stored code, or the device's interface language when none is stored (unknown languages read as
    // "en", the language every resource set has).
    static std::string getCurrentLanguageCode();
    // The device's preferred languages ("ko-KR"), with every language the app has no texts for replaced by
    // "en-US".
    static std::vector<std::string> getPreferredLanguageAndRegions();
    static bool isTranditionalChinese(const std::string& language, const std::string& region);
};
