/*
 * Turns resource names into real file paths and picks the directory the program writes to. A
 * relative name is normalized, tried under each search path and resolution directory in turn,
 * checked against the allowed folders with links followed, and then remembered. File reads, sizes
 * and existence tests go through resolvePath for this, while writes, renames and removals hand
 * their path straight to FileSystem. One instance holds the settings and the cache; lookups fill
 * the cache without a lock, so calls must not overlap between threads.
 */
#include "engine/platform/FileUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "base/Log.h"
#include "engine/platform/FileSystem.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "FileUtils";

bool isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// An empty directory stays empty: it stands for the directory it is appended to.
std::string withTrailingSlash(const std::string& directory) {
    if (directory.empty() || directory.back() == '/')
        return directory;
    return directory + "/";
}

// Rebuilds the name from its segments without "." and empty ones; false when a ".." would climb above
// the directory the name is looked up in.
bool normalizeResourceName(const std::string& name, std::string& normalized) {
    // A ".." drops the segment before it: "ui/../sound/./a.mp3" gives "sound/a.mp3", while
    // "ui/../../a.mp3" has nothing left to drop at the second ".." and fails. On failure
    // normalized keeps its old value.
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        std::string segment = name.substr(start, end - start);
        if (segment == "..") {
            if (segments.empty())
                return false;
            segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        // After the last segment end equals name.size(), so start lands one past it and the loop
        // ends.
        start = end + 1;
    }
    normalized.clear();
    for (const std::string& segment : segments) {
        if (!normalized.empty())
            normalized += '/';
        normalized += segment;
    }
    // An empty name, or one like "ui/..", succeeds with an empty result; searchResources reports
    // that as not found.
    return true;
}

std::string resourceRootFromEnvironment() {
    const char* root = std::getenv(FileUtils::kResourceRootVariable);
    // A variable that is set but empty counts as unset.
    return withTrailingSlash(root && root[0] ? root : FileUtils::kDefaultResourceRoot);
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && home[0])
        return home;
    // Used when HOME is unset or empty. The entry lives in storage owned by the C library, so the
    // directory is copied into a string and the entry is not freed here.
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0])
        return entry->pw_dir;
    return "";
}

std::string userDataHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0]) {
        // The base-directory convention says relative values are invalid and must be ignored.
        if (isAbsolutePath(dataHome))
            return dataHome;
        log(LogPriority::Warn, kLogTag, "ignoring relative XDG_DATA_HOME '%s'", dataHome);
    }
    std::string home = homeDirectory();
    if (home.empty()) {
        log(LogPriority::Warn, kLogTag, "no home directory; keeping data under the working directory");
        return ".";
    }
    return home + "/.local/share";
}

// The canonical path, links resolved; "" when it cannot be resolved (a folder not made yet).
std::string realPathOf(const std::string& path) {
    // With a null buffer realpath allocates the result itself, so it has to be released with free
    // once it has been copied.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return "";
    std::string result = resolved;
    std::free(resolved);
    return result;
}

bool isSingleDirectoryName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

// The instance is built on the first call and lives until the process exits; callers must not
// delete the pointer.
FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() {
    resetToDefaults();
}

// Doubles as the body of the constructor, and reads the resource root from the environment again
// on each call. The search path "" means the resource root and the resolution directory "" means
// the search path itself, so at first "a.png" is looked for directly in the root.
void FileUtils::resetToDefaults() {
    _resourceRoot = resourceRootFromEnvironment();
    _searchPaths = {""};
    _allowedFolders.clear();
    _resolutionDirectories = {{"", 1.0f}};
    _lookupCache.clear();
    _writablePathOverride.clear();
    _writableSubdirectory = kDefaultWritableSubdirectory;
    _createdWritablePath.clear();
}

void FileUtils::setResourceRoot(const std::string& directory) {
    // withTrailingSlash would leave "" empty, and realpath cannot resolve an empty path, so the
    // root would drop out of the folder check. "./" names the same directory and does resolve.
    _resourceRoot = directory.empty() ? std::string("./") : withTrailingSlash(directory);
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths = paths;
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool atFront) {
    _searchPaths.insert(atFront ? _searchPaths.begin() : _searchPaths.end(), path);
    purgeCachedEntries();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::vector<std::string> paths;
    paths.reserve(_searchPaths.size());
    for (const std::string& entry : _searchPaths)
        paths.push_back(fullSearchPath(entry));
    return paths;
}

std::string FileUtils::fullSearchPath(const std::string& entry) const {
    // With the root "./assets/", the entry "mods" becomes "./assets/mods/" and "" becomes
    // "./assets/".
    return isAbsolutePath(entry) ? withTrailingSlash(entry) : _resourceRoot + withTrailingSlash(entry);
}

void FileUtils::setResolutionDirectories(const std::vector<ResolutionDirectory>& directories) {
    _resolutionDirectories.clear();
    bool hasPlainDirectory = false;
    for (const ResolutionDirectory& entry : directories) {
        float factor = entry.scaleFactor;
        // The isfinite test is needed for NaN, which would pass the comparison with zero.
        if (!std::isfinite(factor) || factor <= 0.0f) {
            // Keeping the directory keeps its files reachable; only their density is a guess.
            log(LogPriority::Warn, kLogTag, "resolution directory '%s' has scale factor %g; using 1",
                entry.directory.c_str(), factor);
            factor = 1.0f;
        }
        _resolutionDirectories.push_back({withTrailingSlash(entry.directory), factor});
        // The directory alone decides: an entry "" with factor 2 counts as the plain one and keeps
        // its factor.
        hasPlainDirectory = hasPlainDirectory || entry.directory.empty();
    }
    if (!hasPlainDirectory)
        _resolutionDirectories.push_back({"", 1.0f});
    purgeCachedEntries();
}

void FileUtils::allowFolder(const std::string& directory) {
    // Relative and empty directories are dropped without a log line.
    if (!directory.empty() && isAbsolutePath(directory))
        _allowedFolders.push_back(withTrailingSlash(directory));
    purgeCachedEntries();
}

// Built afresh for each check, so a changed setting counts at once. Relative search paths are not
// listed: their files must really lie under one of the folders that are.
std::vector<std::string> FileUtils::allowedFolders() {
    // The writable folder as it is set, without creating it as getWritablePath does.
    const std::string writable =
        _writablePathOverride.empty() ? defaultWritablePath() : _writablePathOverride;
    std::vector<std::string> folders{_resourceRoot, writable};
    for (const std::string& entry : _searchPaths) {
        if (isAbsolutePath(entry))
            folders.push_back(withTrailingSlash(entry));
    }
    folders.insert(folders.end(), _allowedFolders.begin(), _allowedFolders.end());
    return folders;
}

// Where the file really is, links followed, against where the folders really are: a link inside a folder
// that points outside it leaves the folder.
bool FileUtils::isInsideAllowedFolder(const std::string& path) {
    const std::string real = realPathOf(path);
    if (real.empty())
        return false;
    for (const std::string& folder : allowedFolders()) {
        // The trailing slash keeps the match on whole directory names: "/srv/app/" does not match
        // "/srv/application/x", as "/" and "l" differ. A folder that cannot be resolved gives ""
        // here, which would be a prefix of everything; the size test skips it, and "/" as well.
        const std::string realFolder = withTrailingSlash(realPathOf(folder));
        if (realFolder.size() > 1 && real.compare(0, realFolder.size(), realFolder) == 0)
            return true;
    }
    return false;
}

ResolvedPath FileUtils::resolvePath(const std::string& name) {
    if (name.empty())
        return {};
    // Absolute names skip the search and the cache, so the file and its folder are checked on
    // every call. The scale factor is then 1, even for a file inside a resolution directory.
    if (isAbsolutePath(name)) {
        if (!FileSystem::isRegularFile(name))
            return {};
        if (!isInsideAllowedFolder(name)) {
            log(LogPriority::Error, kLogTag, "refusing file '%s': it is outside the app's folders",
                name.c_str());
            return {};
        }
        return ResolvedPath{name, 1.0f};
    }
    // The key is the name as the caller spelled it, so "a.png" and "./a.png" get separate entries.
    // A hit returns without touching the disk.
    auto cached = _lookupCache.find(name);
    if (cached != _lookupCache.end())
        return cached->second;
    std::string safeName;
    if (!normalizeResourceName(name, safeName)) {
        log(LogPriority::Error, kLogTag, "refusing resource name '%s': it climbs out of the resources",
            name.c_str());
        return {};
    }
    ResolvedPath found = searchResources(safeName, FileSystem::isRegularFile);
    // Only the first existing candidate is checked; when it is refused, later search paths are not
    // tried. The refusal is not cached, so it is logged again on the next call.
    if (found.found() && !isInsideAllowedFolder(found.path)) {
        log(LogPriority::Error, kLogTag, "refusing resource '%s': a link takes it outside the app's folders",
            name.c_str());
        return {};
    }
    // Misses are not remembered: downloads add files while the app runs.
    if (found.found())
        _lookupCache.emplace(name, found);
    return found;
}

ResolvedPath FileUtils::searchResources(const std::string& safeName, ExistsTest exists) const {
    if (safeName.empty())
        return {};
    // The search path is the outer loop, so an earlier search path beats a better resolution
    // directory in a later one. With paths "" and "mods" and directories "hd/" and "", "a.png" is
    // tried as hd/a.png, a.png, mods/hd/a.png and mods/a.png, all below the root.
    for (const std::string& entry : _searchPaths) {
        std::string searchPath = fullSearchPath(entry);
        for (const ResolutionDirectory& directory : _resolutionDirectories) {
            std::string candidate = searchPath + directory.directory + safeName;
            if (exists(candidate))
                return {candidate, directory.scaleFactor};
        }
    }
    // Reaches files directly in the root even when the search paths do not include it.
    std::string plain = _resourceRoot + safeName;
    if (exists(plain))
        return {plain, 1.0f};
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    return resolvePath(name).path;
}

void FileUtils::purgeCachedEntries() {
    _lookupCache.clear();
}

bool FileUtils::isFileExist(const std::string& name) {
    return resolvePath(name).found();
}

bool FileUtils::isDirectoryExist(const std::string& name) {
    if (name.empty())
        return false;
    if (isAbsolutePath(name))
        return FileSystem::isDirectory(name);
    std::string safeName;
    if (!normalizeResourceName(name, safeName)) {
        log(LogPriority::Error, kLogTag, "refusing directory name '%s': it climbs out of the resources",
            name.c_str());
        return false;
    }
    // Goes around resolvePath because the cache holds regular files; a directory stored there
    // would later be returned as a file.
    return searchResources(safeName, FileSystem::isDirectory).found();
}

int64_t FileUtils::getFileSize(const std::string& name) {
    ResolvedPath resolved = resolvePath(name);
    return resolved.found() ? FileSystem::fileSize(resolved.path) : -1;
}

std::vector<unsigned char> FileUtils::getFileData(const std::string& name) {
    std::vector<unsigned char> contents;
    ResolvedPath resolved = resolvePath(name);
    if (!resolved.found()) {
        log(LogPriority::Error, kLogTag, "cannot find file '%s'", name.c_str());
        return contents;
    }
    FileSystem::readWholeFile(resolved.path, contents);
    return contents;
}

std::string FileUtils::getStringFromFile(const std::string& name) {
    // The bytes are copied unchanged, zero bytes included. An empty string can mean a missing file
    // as well as an empty one.
    std::vector<unsigned char> contents = getFileData(name);
    return std::string(contents.begin(), contents.end());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    return FileSystem::writeAtomically(path, text.data(), text.size());
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) {
    return FileSystem::writeAtomically(path, data.data(), data.size());
}

bool FileUtils::createDirectory(const std::string& path) {
    return FileSystem::createDirectories(path);
}

bool FileUtils::removeFile(const std::string& path) {
    return FileSystem::removeFile(path);
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    return FileSystem::renameFile(from, to);
}

std::string FileUtils::getWritablePath() {
    std::string path = _writablePathOverride.empty() ? defaultWritablePath() : _writablePathOverride;
    // Remembering the created path saves the directory calls on later uses, and a changed path no
    // longer matches and is created in turn. After a failure nothing is remembered, so the next
    // call tries again, but the path is returned all the same.
    if (path != _createdWritablePath && FileSystem::createDirectories(path))
        _createdWritablePath = path;
    return path;
}

std::string FileUtils::defaultWritablePath() const {
    // With neither XDG_DATA_HOME nor a home directory this gives "./glanport/" for the default
    // subdirectory.
    return userDataHome() + "/" + _writableSubdirectory + "/";
}

void FileUtils::setWritablePath(const std::string& path) {
    // An empty path stays empty here, which is what getWritablePath and allowedFolders test for to
    // use the default.
    _writablePathOverride = withTrailingSlash(path);
}

void FileUtils::setWritableSubdirectory(const std::string& name) {
    // A "/" or ".." in the name would move the writable directory away from its place directly
    // below the data home.
    if (!isSingleDirectoryName(name)) {
        log(LogPriority::Warn, kLogTag, "ignoring writable subdirectory '%s': it must be one directory name",
            name.c_str());
        return;
    }
    _writableSubdirectory = name;
}

}  // namespace glanport
