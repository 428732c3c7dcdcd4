#include "desktop/TextFile.h"

#include <fstream>
#include <iterator>

#include "engine/platform/FileSystem.h"

bool TextFile::read(const std::string& path, const char* what, std::string& text, std::string& error) {
    // A directory opens as a stream that reads nothing, which would pass for an empty file.
    if (glanport::FileSystem::isDirectory(path)) {
        error = std::string("the ") + what + " " + path + " is a directory, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        error = std::string("cannot read the ") + what + " " + path;
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = std::string("cannot read the ") + what + " " + path;
        return false;
    }
    return true;
}
