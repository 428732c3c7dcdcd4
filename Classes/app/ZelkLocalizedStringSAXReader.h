#pragma once

#include <string>

class ZelkLocalizedStringDictMaker;

// Feeds a string-table file through the engine's SAX parser into a dictionary maker; the app installs it as
// the makers' file parser at start-up.
class ZelkLocalizedStringSAXReader {
public:
    static bool parseFile(const std::string& path, ZelkLocalizedStringDictMaker& maker);
};
