/*
 * Collects the entries of one string-table file from parser events. dictionaryWithContentsOfFile
 * clears the state and hands this object to the installed parser, which calls back into
 * startElement, textHandler and endElement. The key and the text gathered so far live in members
 * between those calls, so one maker handles one parse at a time. A parser has to be installed with
 * setFileParser first, or the result is empty.
 */
#include "Classes/app/ZelkLocalizedStringDictMaker.h"

#include <cstring>
#include <utility>

#include "base/Log.h"
#include "base/strutil.h"

namespace {

const char* const kLogTag = "ZelkLocalizedString";
const char* const kEntryElement = "string";
const char* const kKeyAttribute = "name";

ZelkLocalizedStringDictMaker::FileParser& fileParser() {
    static ZelkLocalizedStringDictMaker::FileParser* parser = new ZelkLocalizedStringDictMaker::FileParser();
    return *parser;
}

// Compares the whole name, so an element such as "string-array" is not an entry.
bool isEntryElement(const char* name) {
    return name != nullptr && std::strcmp(name, kEntryElement) == 0;
}

// Translators write escapes as two characters; the table stores the characters they stand for.
std::string unescapeText(const std::string& text) {
    std::string result = strutil::replaceAll(text, "\\n", "\n");
    result = strutil::replaceAll(result, "\\t", "\t");
    return strutil::replaceAll(result, "\\'", "'");
}

}  // namespace

void ZelkLocalizedStringDictMaker::setFileParser(FileParser parser) {
    fileParser() = std::move(parser);
}

ZelkLocalizedStringDictMaker::Dictionary ZelkLocalizedStringDictMaker::dictionaryWithContentsOfFile(
    const std::string& path) {
    // Clears the previous file's entries, so a maker can be used again without mixing two files.
    beginParse();
    const FileParser& parser = fileParser();
    if (!parser) {
        glanport::log(glanport::LogPriority::Error, kLogTag, "no XML parser installed; %s not read",
                      path.c_str());
        return _dictionary;
    }
    if (!parser(path, *this)) {
        glanport::log(glanport::LogPriority::Debug, kLogTag, "%s missing or malformed; kept %zu entries",
                      path.c_str(), _dictionary.size());
    }
    return _dictionary;
}

void ZelkLocalizedStringDictMaker::beginParse() {
    _inString = false;
    _currentKey.clear();
    _currentText.clear();
    _dictionary.clear();
}

void ZelkLocalizedStringDictMaker::startElement(const char* name, const char** attributes) {
    if (!isEntryElement(name)) {
        return;
    }
    _inString = true;
    _currentText.clear();
    // The list runs in steps of two, name then value, and ends at the first null in either place.
    for (const char** pair = attributes; pair != nullptr && pair[0] != nullptr && pair[1] != nullptr;
         pair += 2) {
        if (std::strcmp(pair[0], kKeyAttribute) == 0) {
            _currentKey = pair[1];
        }
    }
}

// Other elements closing inside an entry leave the flag set, so text after them still belongs to
// the entry.
void ZelkLocalizedStringDictMaker::endElement(const char* name) {
    if (isEntryElement(name)) {
        _inString = false;
    }
}

// Adds the piece and unescapes the whole text again. If a backslash ends one piece and "n" begins
// the next, the second call still stores a line break. An entry that gets no text event is not
// stored, so an earlier text for its key stays in the table.
void ZelkLocalizedStringDictMaker::textHandler(const char* text, int length) {
    if (!_inString || text == nullptr || length < 0) {
        return;
    }
    _currentText.append(text, static_cast<size_t>(length));
    // Stored at every piece so that a file broken off mid-entry still keeps what it delivered.
    _dictionary[_currentKey] = unescapeText(_currentText);
}
