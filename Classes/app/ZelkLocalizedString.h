#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/base/Ref.h"

// The UI text table: key to text, read from "strings/strings.xml" and its per-language variant.
class ZelkLocalizedString : public glanport::Ref {
public:
    // Where loadXml takes the language from when it is given none; the app points it at the current
    // language code at start-up. Without it only the base file is read.
    using LanguageSource = std::function<std::string()>;
    static void setLanguageSource(LanguageSource source);

    // Created on first use and kept for the life of the process.
    static ZelkLocalizedString* sharedInstance();
    // A separate table, autoreleased, loaded with loadXml(file, lang).
    static ZelkLocalizedString* createFromXml(const char* file, const char* lang);

    bool init() { return true; }

    // Adds the entries of `file`, then those of its language variant ("strings/strings-ko.xml"), which
    // replace the base texts key by key. Never removes entries. `lang` null means the current language.
    void loadXml(const char* file, const char* lang);

    // Null when the key is absent. The pointer stays valid until that key is loaded again.
    const char* getString(const std::string& key) const;

    // "strings/strings.xml" with "ko" gives "strings/strings-ko.xml"; empty when there is no variant (no
    // language, or no "." in the name).
    static std::string languageFileName(const std::string& file, const std::string& lang);

private:
    ZelkLocalizedString() = default;
    void addEntriesOfFile(const std::string& file);

    std::map<std::string, std::string> _texts;
};
