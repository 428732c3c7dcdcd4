#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace glanport {

// A directory inside each search path that may hold a variant of a resource, and the density of the art
// in it: a picture from a directory of factor 2 has twice as many pixels per design unit.
struct ResolutionDirectory {
    std::string directory;
    float scaleFactor = 1.0f;
};

// Where a resource was found; an empty path means it was not found.
struct ResolvedPath {
    std::string path;
    float scaleFactor = 1.0f;

    bool found() const { return !path.empty(); }
};

// Finds the app's resources and owns the writable directory.
//
// Resource names are relative paths such as "sound/main/button.mp3". A name is looked up, for every
// search path in order, in every resolution directory in order; then in the resource root itself. The
// first existing file wins. Absolute names are used as they are.
//
// Names come from layout and data files, so a name whose ".." segments would climb above the directory
// it is looked up in is refused.
//
// The resource root is the directory named by the environment variable GLANPORT_RESOURCE_ROOT, or
// "./assets/" (relative to the working directory) when the variable is not set.
//
// The writable directory is $XDG_DATA_HOME/<subdirectory>/ (or ~/.local/share/<subdirectory>/), where the
// application names the subdirectory; the engine's default is "glanport".
class FileUtils {
public:
    static constexpr const char* kResourceRootVariable = "GLANPORT_RESOURCE_ROOT";
    static constexpr const char* kDefaultResourceRoot = "./assets/";
    static constexpr const char* kDefaultWritableSubdirectory = "glanport";

    static FileUtils* getInstance();

    // Forgets every setting and cached lookup, as at process start (tests).
    void resetToDefaults();

    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return _resourceRoot; }

    // Relative search paths are relative to the resource root; absolute ones are used as they are.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool atFront = false);
    // The search paths as full directory paths, each ending with "/".
    std::vector<std::string> getSearchPaths() const;

    // Each directory gets a trailing "/"; a directory "" of factor 1 (the search path itself) is appended
    // when the list lacks one, so files outside every resolution directory are still found.
    void setResolutionDirectories(const std::vector<ResolutionDirectory>& directories);
    const std::vector<ResolutionDirectory>& getResolutionDirectories() const {
        return _resolutionDirectories;
    }

    // Names come from layouts, string tables and downloaded data as well as from the code, so a name is found
    // only inside the app's own folders: the resource root, the writable folder, absolute search paths and
    // the folders given to allowFolder (downloads). An absolute name elsewhere, or a name that reaches
    // outside its folder through a symbolic link, is refused with a log line.
    ResolvedPath resolvePath(const std::string& name);
    // A further folder whose files may be named by absolute path (the host's download folder).
    void allowFolder(const std::string& directory);
    // The full path of a resource, or "" when it is not found.
    std::string fullPathForFilename(const std::string& name);
    // Lookups are remembered; changing the root, search paths or resolution directories forgets them.
    void purgeCachedEntries();

    bool isFileExist(const std::string& name);
    bool isDirectoryExist(const std::string& name);
    // -1 when the resource is not found.
    int64_t getFileSize(const std::string& name);
    // Whole-file reads of a resource; a missing or unreadable file is logged and reads as empty.
    std::vector<unsigned char> getFileData(const std::string& name);
    std::string getStringFromFile(const std::string& name);

    // The writing operations take file-system paths as they are, typically under getWritablePath().
    // Writes replace the file atomically: a reader never sees half a file.
    bool writeStringToFile(const std::string& text, const std::string& path);
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& path);
    bool createDirectory(const std::string& path);
    bool removeFile(const std::string& path);
    bool renameFile(const std::string& from, const std::string& to);

    // Always ends with "/"; the directory is created on first use.
    std::string getWritablePath();
    // Overrides the directory (tests use a temporary one); an empty path returns to the default.
    void setWritablePath(const std::string& path);
    // A single directory name: no "/", not "." or "..".
    void setWritableSubdirectory(const std::string& name);

private:
    using ExistsTest = bool (*)(const std::string&);

    FileUtils();

    ResolvedPath searchResources(const std::string& safeName, ExistsTest exists) const;
    bool isInsideAllowedFolder(const std::string& path);
    std::vector<std::string> allowedFolders();
    std::string fullSearchPath(const std::string& entry) const;
    std::string defaultWritablePath() const;

    std::string _resourceRoot;
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _allowedFolders;
    std::vector<ResolutionDirectory> _resolutionDirectories;
    std::unordered_map<std::string, ResolvedPath> _lookupCache;
    std::string _writablePathOverride;
    std::string _writableSubdirectory;
    std::string _createdWritablePath;
};

}  // namespace glanport
