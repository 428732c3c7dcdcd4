#pragma once

#include <string>

// The launcher's text inputs (scripts, environment files) read whole. A directory or an unreadable file is
// an error naming the file, never an empty text: an empty script would otherwise run for ever.
class TextFile {
public:
    // `what` names the file's role in the error ("script", "environment file").
    static bool read(const std::string& path, const char* what, std::string& text, std::string& error);
};
