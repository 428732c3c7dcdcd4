#include "desktop/HostClassArchive.h"

#include <sys/stat.h>

#include "engine/platform/FileSystem.h"

namespace {

bool modificationTime(const std::string& path, timespec& time) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    time = info.st_mtim;
    return true;
}

bool isOlder(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

std::string HostClassArchive::pathFor(const std::string& hostJar) {
    return glanport::FileSystem::parentDirectory(hostJar) + "/" + kFileName;
}

HostClassArchive::Choice HostClassArchive::choose(const std::string& hostJar) {
    const std::string archive = pathFor(hostJar);
    timespec archiveTime{};
    timespec jarTime{};
    if (!modificationTime(archive, archiveTime) || !modificationTime(hostJar, jarTime)) {
        return {};
    }
    if (isOlder(archiveTime, jarTime)) {
        return {{},
                "the class archive " + archive + " is older than " + hostJar +
                    "; starting without it (the build makes it again)"};
    }
    // The VM checks the archive against the jar and the JDK itself and falls back to reading the jar; its
    // warning about that is kept off the app's output, since nothing but time is lost.
    return {{"-XX:SharedArchiveFile=" + archive, "-Xlog:cds*=error"}, "host classes archived in " + archive};
}
