/*
 * Wraps POSIX file calls and reports failure through return values, with most failures also
 * logged. Reads load a whole regular file into memory. Writes go to a temporary file beside the
 * target, which is synced and then renamed over it, so a reader finds either the old contents or
 * the new. Temporaries left by an interrupted write share a name prefix, by which
 * removeLeftoverTemporaries finds them.
 */
#include "engine/platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/Log.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "FileSystem";

// Reads errno, so it must run straight after the failed call, before any other call can change it.
void logFailure(const char* action, const std::string& path) {
    log(LogPriority::Error, kLogTag, "cannot %s '%s': %s", action, path.c_str(), std::strerror(errno));
}

bool statPath(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info) == 0;
}

// write() may accept only part of the data, so the loop moves on by what was taken. Of 100 bytes
// with 60 written, the next round offers the last 40. An interrupted call is simply repeated.
bool writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Reads until end of file instead of trusting a size taken earlier, so a file that grows or
// shrinks meanwhile still ends the loop properly.
bool readAll(int fd, std::vector<unsigned char>& contents) {
    unsigned char buffer[64 * 1024];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (count == 0)
            return true;
        contents.insert(contents.end(), buffer, buffer + count);
    }
}

// Makes the rename itself durable; a failure here leaves the new contents in place, so it is only noted.
void syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        log(LogPriority::Warn, kLogTag, "cannot sync directory '%s': %s", directory.c_str(),
            std::strerror(errno));
    }
    if (fd >= 0)
        ::close(fd);
}

// Writes, syncs and closes the temporary file; closes it whatever happens.
bool fillTemporaryFile(int fd, const std::string& tempPath, const void* data, size_t size) {
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size);
    if (!ok)
        logFailure("write", tempPath);
    // The data must reach storage before the rename, or a crash could leave the final name on
    // incomplete contents.
    if (ok && ::fsync(fd) != 0) {
        logFailure("sync", tempPath);
        ok = false;
    }
    // The close runs whatever happened before, but its failure is logged only when nothing earlier
    // was.
    if (::close(fd) != 0 && ok) {
        logFailure("close", tempPath);
        ok = false;
    }
    return ok;
}

}  // namespace

bool FileSystem::exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling symbolic link counts as existing here, while
    // isRegularFile and isDirectory say no to it.
    return ::lstat(path.c_str(), &info) == 0;
}

bool FileSystem::isRegularFile(const std::string& path) {
    struct stat info {};
    return statPath(path, info) && S_ISREG(info.st_mode);
}

bool FileSystem::isDirectory(const std::string& path) {
    struct stat info {};
    return statPath(path, info) && S_ISDIR(info.st_mode);
}

// An empty file gives 0, so -1 stays free to mean missing or not a regular file.
int64_t FileSystem::fileSize(const std::string& path) {
    struct stat info {};
    if (!statPath(path, info) || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<int64_t>(info.st_size);
}

bool FileSystem::readWholeFile(const std::string& path, std::vector<unsigned char>& contents) {
    contents.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        logFailure("open", path);
        return false;
    }
    struct stat info {};
    // Checking the open descriptor and not the path makes sure the file tested is the one read.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) {
        log(LogPriority::Error, kLogTag, "cannot read '%s': not a regular file", path.c_str());
    } else {
        // The size only saves reallocations; readAll decides how much is really read.
        contents.reserve(static_cast<size_t>(info.st_size));
        ok = readAll(fd, contents);
        if (!ok)
            logFailure("read", path);
    }
    ::close(fd);
    // A partial read is thrown away, so on failure the caller gets an empty buffer.
    if (!ok)
        contents.clear();
    return ok;
}

namespace {

// Shared by the writer and the cleanup, which must agree on it. For "saves/a.dat" it is
// ".a.dat.tmp-".
std::string temporaryPrefix(const std::string& path) {
    return "." + FileSystem::fileName(path) + ".tmp-";
}

}  // namespace

bool FileSystem::writeAtomically(const std::string& path, const void* data, size_t size) {
    std::string directory = parentDirectory(path);
    // The temporary sits in the target's own directory because rename cannot cross file systems.
    std::string tempTemplate = directory + "/" + temporaryPrefix(path) + "XXXXXX";
    // mkostemp overwrites the X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> tempName(tempTemplate.begin(), tempTemplate.end());
    tempName.push_back('\0');
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        logFailure("create a temporary file for", path);
        return false;
    }
    std::string tempPath = tempName.data();
    if (!fillTemporaryFile(fd, tempPath, data, size)) {
        ::unlink(tempPath.c_str());
        return false;
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        // Logged before the unlink, which could change errno.
        logFailure("replace", path);
        ::unlink(tempPath.c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}

// Must not run while the same path is being written, as the temporary in use has the same prefix
// and would be removed. A directory that cannot be opened is passed over silently.
void FileSystem::removeLeftoverTemporaries(const std::string& path) {
    const std::string directory = parentDirectory(path);
    const std::string prefix = temporaryPrefix(path);
    DIR* listing = ::opendir(directory.c_str());
    if (!listing)
        return;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0 && removeFile(directory + "/" + name))
            ++removed;
    }
    ::closedir(listing);
    if (removed > 0)
        log(LogPriority::Info, kLogTag, "removed %d unfinished temporary file(s) of '%s'", removed,
            path.c_str());
}

bool FileSystem::createDirectories(const std::string& path) {
    if (path.empty())
        return false;
    size_t position = 0;
    while (position != std::string::npos) {
        // Searching from position + 1 skips a leading slash. "a/b/c" yields "a", "a/b" and then,
        // when no slash is left, the whole path as the last round.
        position = path.find('/', position + 1);
        std::string prefix = path.substr(0, position);
        // An existing entry is accepted here whatever its kind; the check after the loop makes
        // sure the final one is a directory.
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            logFailure("create directory", prefix);
            return false;
        }
    }
    if (!isDirectory(path)) {
        log(LogPriority::Error, kLogTag, "cannot create directory '%s': a file is in the way", path.c_str());
        return false;
    }
    return true;
}

bool FileSystem::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        logFailure("remove", path);
        return false;
    }
    return true;
}

bool FileSystem::renameFile(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        log(LogPriority::Error, kLogTag, "cannot rename '%s' to '%s': %s", from.c_str(), to.c_str(),
            std::strerror(errno));
        return false;
    }
    return true;
}

// "a/b" gives "a", "/b" gives "/", and a bare name gives the current directory, so the result can
// always be opened or joined as a path.
std::string FileSystem::parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string FileSystem::fileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // A path ending in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace glanport
