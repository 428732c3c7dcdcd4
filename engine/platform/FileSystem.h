#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace glanport {

// Thin, logging wrappers over the operating system's file calls. Paths are taken as given (no resource
// lookup); every failure is logged with the reason and reported as false, -1 or an empty result.
class FileSystem {
public:
    // True for anything at the path, a dangling symbolic link included.
    static bool exists(const std::string& path);
    static bool isRegularFile(const std::string& path);
    static bool isDirectory(const std::string& path);
    // -1 when the path is not a readable regular file.
    static int64_t fileSize(const std::string& path);

    static bool readWholeFile(const std::string& path, std::vector<unsigned char>& contents);
    // Writes to a temporary file next to the target, syncs it and renames it over the target, so a
    // reader sees either the old contents or the new ones, never a mix, even after a crash.
    static bool writeAtomically(const std::string& path, const void* data, size_t size);
    // Removes the temporary files that writes to this path left when the process died before the rename.
    // Call it only where no other writer of the path can be running (a store that loads once per process).
    static void removeLeftoverTemporaries(const std::string& path);

    // Creates every missing directory along the path; true when the whole path is a directory afterwards.
    static bool createDirectories(const std::string& path);
    static bool removeFile(const std::string& path);
    static bool renameFile(const std::string& from, const std::string& to);

    // "/a/b" -> "/a", "b" -> ".", "/b" -> "/".
    static std::string parentDirectory(const std::string& path);
    static std::string fileName(const std::string& path);
};

}  // namespace glanport
