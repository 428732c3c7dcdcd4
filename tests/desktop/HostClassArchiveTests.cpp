/*
 * Checks when a class archive lying beside the host jar is handed to the Java VM. Each test
 * creates files with chosen modification times in a fresh temporary folder, then reads the VM
 * options and the log note that choose returns. A newer archive is used, an older one is left out
 * with a reason, and a missing one passes silently.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "desktop/HostClassArchive.h"

namespace {

// A folder with a host.jar, and an archive beside it when asked, with the modification times given (seconds
// since the epoch).
class HostClassArchiveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/phonics-archive-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        _dir = folder;
    }
    // rmdir removes only an empty folder, so the files go first; unlinking one that a test never
    // made fails harmlessly.
    void TearDown() override {
        unlink(jar().c_str());
        unlink(archive().c_str());
        rmdir(_dir.c_str());
    }

    std::string jar() const { return _dir + "/host.jar"; }
    std::string archive() const { return _dir + "/host.jsa"; }

    static void writeWithTime(const std::string& path, time_t seconds) {
        std::ofstream(path) << "bytes";
        // Sets access and modification time once the temporary stream has closed the file, so
        // tests can order files one second apart without sleeping.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
    }

    std::string _dir;
};

TEST_F(HostClassArchiveFolder, LivesBesideTheJar) {
    EXPECT_EQ(HostClassArchive::pathFor(jar()), archive());
}

TEST_F(HostClassArchiveFolder, NoArchiveGivesTheVmNothingAndSaysNothing) {
    writeWithTime(jar(), 1000);
    const HostClassArchive::Choice choice = HostClassArchive::choose(jar());
    EXPECT_TRUE(choice.vmOptions.empty());
    EXPECT_TRUE(choice.note.empty()) << choice.note;
}

TEST_F(HostClassArchiveFolder, AnArchiveMadeAfterTheJarIsGivenToTheVm) {
    writeWithTime(jar(), 1000);
    writeWithTime(archive(), 1001);
    const HostClassArchive::Choice choice = HostClassArchive::choose(jar());
    ASSERT_FALSE(choice.vmOptions.empty());
    EXPECT_EQ(choice.vmOptions.front(), "-XX:SharedArchiveFile=" + archive());
    EXPECT_NE(choice.note.find(archive()), std::string::npos) << choice.note;
}

TEST_F(HostClassArchiveFolder, AnArchiveOlderThanTheJarIsLeftOutAndTheLogSaysWhy) {
    writeWithTime(archive(), 1000);
    writeWithTime(jar(), 1001);
    const HostClassArchive::Choice choice = HostClassArchive::choose(jar());
    EXPECT_TRUE(choice.vmOptions.empty());
    EXPECT_NE(choice.note.find("older than"), std::string::npos) << choice.note;
}

TEST_F(HostClassArchiveFolder, AFolderNamedLikeTheArchiveIsNoArchive) {
    writeWithTime(jar(), 1000);
    ASSERT_EQ(mkdir(archive().c_str(), 0755), 0);
    EXPECT_TRUE(HostClassArchive::choose(jar()).vmOptions.empty());
    // TearDown's unlink cannot remove a directory, and while this one exists the outer folder
    // could not be removed either.
    rmdir(archive().c_str());
}

}  // namespace
