#include "framework/ZelkUtil.h"

#include <cstdlib>
#include <ctime>

#include "bridge/GlanportHelper.h"
#include "engine/platform/Clock.h"
#include "framework/RandomWELLRNG1024.h"

namespace {

// Languages with a resource set of their own; the search is a plain substring test on purpose, so "e" or
// "en,zh" count as known, as they always have.
constexpr const char* kKnownLanguages = "en,zh,fr,it,de,es,ru,ko,ja,hu,pt,ar,nl";
constexpr const char* kFallbackLanguageAndRegion = "en-US";
constexpr const char* kFallbackLanguage = "en";

std::string& storedLanguageCode() {
    static std::string* code = new std::string();
    return *code;
}

void seedGeneratorsOnce() {
    static bool seeded = false;
    if (!seeded) {
        seeded = true;
        srand48(static_cast<long>(glanport::Clock::nowMicroseconds() / 1000000));
        RandomWELLRNG1024::sharedInstance()->init();
    }
}

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::string languagePart(const std::string& languageAndRegion) {
    return languageAndRegion.substr(0, languageAndRegion.find('-'));
}

}  // namespace

double ZelkUtil::random_raw(float x) {
    seedGeneratorsOnce();
    return RandomWELLRNG1024::sharedInstance()->getRandom01() * x;
}

float ZelkUtil::random(float x) {
    return static_cast<float>(random_raw(x));
}

float ZelkUtil::random(float a, float b) {
    return static_cast<float>(random_raw(b - a)) + a;
}

int ZelkUtil::random_int(int n) {
    return static_cast<int>(random_raw(static_cast<float>(n)));
}

void ZelkUtil::setCurrentLanguageCode(const std::string& code) {
    storedLanguageCode() = code;
}

std::string ZelkUtil::getCurrentLanguageCode() {
    if (!storedLanguageCode().empty()) {
        return storedLanguageCode();
    }
    const std::string device = lowerAscii(GlanportHelper::getCurrentLanguage());
    static const char* const kCodes[] = {"en", "zh", "fr", "it", "de", "es", "nl",
                                         "ru", "ko", "ja", "hu", "pt", "ar"};
    for (const char* code : kCodes) {
        if (device == code) {
            return code;
        }
    }
    return kFallbackLanguage;
}

std::vector<std::string> ZelkUtil::getPreferredLanguageAndRegions() {
    std::vector<std::string> languages = GlanportHelper::getPreferredLanguageAndRegions();
    const std::string known = kKnownLanguages;
    for (std::string& entry : languages) {
        if (known.find(languagePart(entry)) == std::string::npos) {
            entry = kFallbackLanguageAndRegion;
        }
    }
    return languages;
}

bool ZelkUtil::isTranditionalChinese(const std::string& language, const std::string& region) {
    const std::string lang = lowerAscii(language);
    const std::string reg = lowerAscii(region);
    return lang.rfind("zh", 0) == 0 && (reg == "hk" || reg == "tw" || reg == "mo");
}
