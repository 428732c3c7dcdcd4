#pragma once

#include <functional>
#include <map>
#include <string>

// Turns the SAX events of one string-table file into a key/text map. Every "string" element is an entry
// keyed by its "name" attribute; all other elements only pass through.
class ZelkLocalizedStringDictMaker {
public:
    using Dictionary = std::map<std::string, std::string>;
    // Reads the file at `path` (as resolved by the resource search) and drives the maker's three callbacks.
    // Returns false when the file is missing or malformed; what was delivered before an error still counts.
    using FileParser = std::function<bool(const std::string& path, ZelkLocalizedStringDictMaker& maker)>;

    // The parser every maker uses; the app installs the engine's SAX parser here at start-up.
    static void setFileParser(FileParser parser);

    // Parses one file into a fresh map and returns it; a file that cannot be read gives what was read.
    Dictionary dictionaryWithContentsOfFile(const std::string& path);

    // Starts a new parse: empty map, outside any entry, no key.
    void beginParse();
    // `attributes` is a null-terminated list of name/value pairs, as expat delivers them; it may be null.
    void startElement(const char* name, const char** attributes);
    void endElement(const char* name);
    // Parsers split one text into pieces (expat does at every line break and entity); the pieces of one
    // element are joined before the escapes are replaced, so no part of the text is lost.
    void textHandler(const char* text, int length);

    const Dictionary& getDictionary() const { return _dictionary; }

private:
    bool _inString = false;
    std::string _currentKey;
    std::string _currentText;
    Dictionary _dictionary;
};
