/*
 * Keeps UI texts in a map filled by loadXml, which reads a base file and then its language variant
 * over it. Each file is parsed by a dictionary maker and its entries are copied in, later ones
 * replacing earlier ones. The shared table starts empty, so loadXml has to run before getString
 * can find anything, and a language source has to be set before a load that names no language.
 */
#include "Classes/app/ZelkLocalizedString.h"

#include <utility>

#include "Classes/app/ZelkLocalizedStringDictMaker.h"
#include "base/Log.h"

namespace {

// Created on first use, so it can be set from start-up code regardless of the order in which files
// are initialised.
ZelkLocalizedString::LanguageSource& languageSource() {
    static ZelkLocalizedString::LanguageSource* source = new ZelkLocalizedString::LanguageSource();
    return *source;
}

std::string currentLanguage() {
    const ZelkLocalizedString::LanguageSource& source = languageSource();
    return source ? source() : std::string();
}

}  // namespace

void ZelkLocalizedString::setLanguageSource(LanguageSource source) {
    languageSource() = std::move(source);
}

ZelkLocalizedString* ZelkLocalizedString::sharedInstance() {
    // Never released: the table lives as long as the process.
    static ZelkLocalizedString* instance = new ZelkLocalizedString();
    return instance;
}

ZelkLocalizedString* ZelkLocalizedString::createFromXml(const char* file, const char* lang) {
    auto* table = new ZelkLocalizedString();
    if (!table->init()) {
        table->release();
        return nullptr;
    }
    table->loadXml(file, lang);
    table->autorelease();
    return table;
}

void ZelkLocalizedString::loadXml(const char* file, const char* lang) {
    if (file == nullptr) {
        glanport::log(glanport::LogPriority::Error, "ZelkLocalizedString", "loadXml called without a file");
        return;
    }
    // The base file goes first so that a key missing from the variant keeps its base text.
    addEntriesOfFile(file);
    std::string variant = languageFileName(file, lang != nullptr ? std::string(lang) : currentLanguage());
    if (!variant.empty()) {
        addEntriesOfFile(variant);
    }
}

const char* ZelkLocalizedString::getString(const std::string& key) const {
    auto found = _texts.find(key);
    // Points into the map's own string; adding other keys does not move it, because map entries
    // stay in place.
    return found == _texts.end() ? nullptr : found->second.c_str();
}

std::string ZelkLocalizedString::languageFileName(const std::string& file, const std::string& lang) {
    size_t dot = file.rfind('.');
    if (lang.empty() || dot == std::string::npos) {
        return std::string();
    }
    return file.substr(0, dot) + "-" + lang + file.substr(dot);
}

// Uses a new maker for each file. A file that yields nothing leaves the table as it was.
void ZelkLocalizedString::addEntriesOfFile(const std::string& file) {
    ZelkLocalizedStringDictMaker maker;
    for (const auto& entry : maker.dictionaryWithContentsOfFile(file)) {
        _texts[entry.first] = entry.second;
    }
}
