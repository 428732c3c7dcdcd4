/*
 * Checks how FileUtils turns a resource name into a path and how it reads, writes, moves and
 * removes files, using real files in temporary directories. A lookup goes through the search paths
 * in order and, inside each, through the resolution directories in order, with the resource root
 * as the last resort; a hit is remembered until the search settings change or the cache is purged.
 * FileUtils is a single shared object, so the fixture resets it before and after each test. Tests
 * that depend on environment variables change them through a scoped helper that puts the old
 * values back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "tests/engine/PlatformTestSupport.h"

using namespace glanport;
using testsupport::FileSizeLimit;
using testsupport::LogCapture;
using testsupport::readFile;
using testsupport::TemporaryDirectory;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // The reset comes first because it also sets the resource root back to its default. In the
    // opposite order the tests would look in the default assets directory and not in the temporary
    // one.
    void SetUp() override {
        files()->resetToDefaults();
        files()->setResourceRoot(_temp.file("assets"));
    }
    // Runs before _temp is destroyed, so the shared object does not go on pointing at a directory
    // that has been deleted.
    void TearDown() override { files()->resetToDefaults(); }

    static FileUtils* files() { return FileUtils::getInstance(); }
    std::string asset(const std::string& relative) const { return _temp.file("assets/" + relative); }
    void writeAsset(const std::string& relative, const std::string& contents = "x") const {
        _temp.write("assets/" + relative, contents);
    }

    // The directories a high-density screen in English uses.
    static void useEnglishTabletDirectories() {
        files()->setResolutionDirectories({{"res-en-ipadhd", 2.0f}, {"res-en", 1.0f}, {"res-ipadhd", 2.0f}});
    }

    TemporaryDirectory _temp;
};

// Sets an environment variable for the length of a scope, or removes it when the value is null,
// and restores the former state on destruction. Nested scopes unwind in reverse order, so the
// outermost one restores the original value.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        const char* old = getenv(name);
        // Whether the variable existed is kept apart from its text, since a variable set to an
        // empty string is not the same as an unset one. The text is copied because the pointer
        // from getenv may stop being valid once the variable is changed.
        _hadValue = old != nullptr;
        if (old)
            _oldValue = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (_hadValue) {
            setenv(_name, _oldValue.c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    // Kept as a pointer and not copied, so the name must outlive the object; the tests pass string
    // literals or a class constant.
    const char* _name;
    bool _hadValue = false;
    std::string _oldValue;
};

}  // namespace

TEST_F(FileUtilsTest, LanguageAndDensityDirectoriesAreSearchedInOrderBeforeTheRoot) {
    writeAsset("res-en-ipadhd/a.png");
    writeAsset("res-en/a.png");
    writeAsset("a.png");
    writeAsset("res-ipadhd/b.png");
    writeAsset("b.png");
    writeAsset("c.png");
    writeAsset("res-en/d.png");
    writeAsset("res-ipadhd/d.png");
    writeAsset("res-en/ui/e.png");
    writeAsset("res-fr/f.png");
    useEnglishTabletDirectories();

    struct Case {
        const char* name;
        const char* expectedPath;
        float expectedFactor;
    };
    // The first directory in the list that has the file wins, whatever its density. d.png exists
    // in res-en and in res-ipadhd, and res-en comes earlier, so the answer has factor 1 although a
    // version with factor 2 exists. The last row shows that "./" and doubled slashes are tidied
    // away before the search.
    const Case cases[] = {
        {"a.png", "res-en-ipadhd/a.png", 2.0f},
        {"b.png", "res-ipadhd/b.png", 2.0f},
        {"c.png", "c.png", 1.0f},
        {"d.png", "res-en/d.png", 1.0f},
        {"ui/e.png", "res-en/ui/e.png", 1.0f},
        {"./ui//e.png", "res-en/ui/e.png", 1.0f},
    };
    for (const Case& c : cases) {
        ResolvedPath resolved = files()->resolvePath(c.name);
        EXPECT_EQ(resolved.path, asset(c.expectedPath)) << c.name;
        EXPECT_FLOAT_EQ(resolved.scaleFactor, c.expectedFactor) << c.name;
        EXPECT_EQ(files()->fullPathForFilename(c.name), asset(c.expectedPath)) << c.name;
    }
    // f.png exists, but in a directory that is not listed. "ui" names a directory and not a file,
    // and an empty name never resolves to the root itself.
    for (const char* missing : {"f.png", "missing.png", "", "ui"}) {
        EXPECT_FALSE(files()->resolvePath(missing).found()) << missing;
        EXPECT_EQ(files()->fullPathForFilename(missing), "") << missing;
        EXPECT_FALSE(files()->isFileExist(missing)) << missing;
    }
}

TEST_F(FileUtilsTest, ResolutionDirectoriesGetATrailingSlashAndThePlainDirectoryWhenMissing) {
    files()->setResolutionDirectories({{"res-en", 1.0f}, {"res-ipadhd/", 2.0f}});
    const std::vector<ResolutionDirectory>& directories = files()->getResolutionDirectories();
    // Two directories were given and three come back: the plain directory, an empty name with
    // factor 1, is appended so that files outside the special directories are still found. An
    // empty list leaves just that entry.
    ASSERT_EQ(directories.size(), 3u);
    EXPECT_EQ(directories[0].directory, "res-en/");
    EXPECT_FLOAT_EQ(directories[0].scaleFactor, 1.0f);
    EXPECT_EQ(directories[1].directory, "res-ipadhd/");
    EXPECT_FLOAT_EQ(directories[1].scaleFactor, 2.0f);
    EXPECT_EQ(directories[2].directory, "");
    EXPECT_FLOAT_EQ(directories[2].scaleFactor, 1.0f);

    files()->setResolutionDirectories({});
    ASSERT_EQ(files()->getResolutionDirectories().size(), 1u);
    EXPECT_EQ(files()->getResolutionDirectories()[0].directory, "");
}

TEST_F(FileUtilsTest, AnExplicitPlainDirectoryKeepsItsPlaceAndIsNotAddedTwice) {
    writeAsset("a.png");
    writeAsset("res-en/a.png");
    // Here the plain directory is listed first, so the root's a.png beats the one in res-en. The
    // size of 2 shows that no second plain entry was appended.
    files()->setResolutionDirectories({{"", 1.0f}, {"res-en", 1.0f}});
    EXPECT_EQ(files()->getResolutionDirectories().size(), 2u);
    EXPECT_EQ(files()->fullPathForFilename("a.png"), asset("a.png"));
}

TEST_F(FileUtilsTest, UnusableScaleFactorKeepsTheDirectoryAtFactorOne) {
    writeAsset("res-x/a.png");
    LogCapture capture;
    // Zero and NaN cannot serve as scale factors. The directory stays in the search with factor 1
    // and its name is logged, so a wrong factor does not make its files disappear.
    files()->setResolutionDirectories({{"res-x", 0.0f}, {"res-y", NAN}});
    EXPECT_TRUE(capture.contains("res-x"));
    EXPECT_TRUE(capture.contains("res-y"));
    ResolvedPath resolved = files()->resolvePath("a.png");
    EXPECT_EQ(resolved.path, asset("res-x/a.png"));
    EXPECT_FLOAT_EQ(resolved.scaleFactor, 1.0f);
}

// The outside directory has a.png under the best-ranked resolution directory, while the first
// search path has it under the third. The first search path still wins, which shows that search
// paths are the outer loop and resolution directories the inner one.
TEST_F(FileUtilsTest, EachSearchPathIsSearchedThroughAllResolutionDirectoriesBeforeTheNext) {
    TemporaryDirectory outside;
    outside.write("res-en-ipadhd/a.png", "outside");
    writeAsset("first/res-ipadhd/a.png");
    writeAsset("first/only-first.png");
    outside.write("res-en/only-outside.png", "outside");
    writeAsset("root-only.png");
    useEnglishTabletDirectories();
    files()->setSearchPaths({"first", outside.path()});

    // A relative search path is taken from the resource root, an absolute one is kept as it is,
    // and both end with a slash.
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{asset("first/"), outside.path() + "/"}));
    ResolvedPath a = files()->resolvePath("a.png");
    EXPECT_EQ(a.path, asset("first/res-ipadhd/a.png"));
    EXPECT_FLOAT_EQ(a.scaleFactor, 2.0f);
    EXPECT_EQ(files()->fullPathForFilename("only-first.png"), asset("first/only-first.png"));
    EXPECT_EQ(files()->fullPathForFilename("only-outside.png"), outside.file("res-en/only-outside.png"));
    // The root is the last resort even when no search path names it.
    EXPECT_EQ(files()->fullPathForFilename("root-only.png"), asset("root-only.png"));
}

TEST_F(FileUtilsTest, AddSearchPathAppendsOrPrepends) {
    writeAsset("front/x.png");
    writeAsset("back/x.png");
    // Starting from an empty list means the two paths added next are the whole list, so the
    // comparison can be exact.
    files()->setSearchPaths({});
    files()->addSearchPath("back");
    files()->addSearchPath("front", true);
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{asset("front/"), asset("back/")}));
    EXPECT_EQ(files()->fullPathForFilename("x.png"), asset("front/x.png"));
}

TEST_F(FileUtilsTest, CachedLookupsAreForgottenWhenTheSearchChanges) {
    writeAsset("res-en-ipadhd/a.png");
    writeAsset("res-en/a.png");
    writeAsset("extra/res-en-ipadhd/a.png");
    writeAsset("extra/res-en/a.png");
    useEnglishTabletDirectories();
    ASSERT_EQ(files()->fullPathForFilename("a.png"), asset("res-en-ipadhd/a.png"));

    // A remembered answer survives the file's removal until something purges it.
    std::filesystem::remove(asset("res-en-ipadhd/a.png"));
    EXPECT_EQ(files()->fullPathForFilename("a.png"), asset("res-en-ipadhd/a.png"));
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("a.png"), asset("res-en/a.png"));

    // The answer remembered by now is the copy in res-en. That directory is no longer searched and
    // the copy in res-en-ipadhd was removed, so a hit here could come only from a stale cache.
    files()->setResolutionDirectories({{"res-en-ipadhd", 2.0f}});
    EXPECT_FALSE(files()->resolvePath("a.png").found());

    files()->addSearchPath("extra", true);
    ResolvedPath afterAdd = files()->resolvePath("a.png");
    EXPECT_EQ(afterAdd.path, asset("extra/res-en-ipadhd/a.png"));
    EXPECT_FLOAT_EQ(afterAdd.scaleFactor, 2.0f);

    // The lookup before the first addSearchPath was a miss, so nothing was remembered for that
    // call to drop. This second round first gets a hit in the root and then adds the path, so a
    // stale answer would show.
    files()->setSearchPaths({""});
    files()->setResolutionDirectories({{"res-en", 1.0f}});
    ASSERT_EQ(files()->fullPathForFilename("a.png"), asset("res-en/a.png"));
    files()->addSearchPath("extra", true);
    EXPECT_EQ(files()->fullPathForFilename("a.png"), asset("extra/res-en/a.png"));
    files()->setSearchPaths({""});
    EXPECT_EQ(files()->fullPathForFilename("a.png"), asset("res-en/a.png"));

    // The old root still has its own res-en/a.png, so an answer kept from before the change would
    // look valid and yet be the wrong file.
    TemporaryDirectory otherRoot;
    otherRoot.write("res-en/a.png", "other");
    files()->setResourceRoot(otherRoot.path());
    EXPECT_EQ(files()->fullPathForFilename("a.png"), otherRoot.file("res-en/a.png"));
}

TEST_F(FileUtilsTest, AMissIsNotRememberedSoDownloadedFilesAreFound) {
    // If the miss were remembered, the file written next would stay invisible until something
    // cleared the cache.
    EXPECT_FALSE(files()->isFileExist("later.png"));
    writeAsset("later.png");
    EXPECT_TRUE(files()->isFileExist("later.png"));
}

TEST_F(FileUtilsTest, NamesClimbingOutOfTheResourcesAreRefusedAndLogged) {
    // Written next to the assets directory, one level above the resource root, so a name that
    // climbs out by one step would really reach it.
    _temp.write("secret.txt", "secret");
    writeAsset("res-en/x.txt");
    writeAsset("c.png");
    files()->setResolutionDirectories({{"res-en", 1.0f}});
    // What counts is where the whole name ends up, not how it begins. "x/../../secret.txt" goes
    // down one level and up two, which ends one level above the root. Each name gets its own log
    // capture, so a message about an earlier name cannot satisfy the check.
    for (const char* name :
         {"../secret.txt", "x/../../secret.txt", "res-en/../../secret.txt", "..", "./../secret.txt"}) {
        LogCapture capture;
        EXPECT_FALSE(files()->resolvePath(name).found()) << name;
        EXPECT_TRUE(capture.contains(name)) << name;
        EXPECT_TRUE(files()->getStringFromFile(name).empty()) << name;
        EXPECT_FALSE(files()->isDirectoryExist(name)) << name;
    }
    // Going down and back up inside the resources is harmless.
    EXPECT_EQ(files()->fullPathForFilename("sub/../c.png"), asset("c.png"));
}

// Names come from layouts and downloaded data too: an absolute name is found only inside the app's folders,
// and a link inside the resources that leads out of them is not followed.
TEST_F(FileUtilsTest, NamesAreFoundOnlyInsideTheAppsFolders) {
    // Three folders with different standing: writable belongs to the app, downloads is refused
    // until it is allowed further down, and elsewhere is never allowed.
    TemporaryDirectory writable;
    TemporaryDirectory downloads;
    TemporaryDirectory elsewhere;
    files()->setWritablePath(writable.path());
    writable.write("face_01.png", "p");
    downloads.write("lesson_01.npk", "n");
    elsewhere.write("secret.txt", "s");
    writeAsset("real.txt");
    // The link itself lies inside the resources, so checking the name alone would accept it; its
    // target has to be looked at. The ordinary file beside it is found, so the later refusal of
    // linked.txt is due to the link.
    ASSERT_EQ(symlink(elsewhere.file("secret.txt").c_str(), asset("linked.txt").c_str()), 0);
    EXPECT_TRUE(files()->isFileExist("real.txt"));

    // An absolute path skips the resolution directories, so its factor is 1.
    ResolvedPath photo = files()->resolvePath(writable.file("face_01.png"));
    EXPECT_EQ(photo.path, writable.file("face_01.png"));
    EXPECT_FLOAT_EQ(photo.scaleFactor, 1.0f);
    EXPECT_FALSE(files()->resolvePath(writable.file("none.png")).found());

    LogCapture capture;
    EXPECT_FALSE(files()->isFileExist(elsewhere.file("secret.txt")));
    EXPECT_FALSE(files()->isFileExist("/proc/self/environ"));
    EXPECT_FALSE(files()->isFileExist("linked.txt"));
    EXPECT_FALSE(files()->isFileExist(downloads.file("lesson_01.npk")));
    EXPECT_TRUE(capture.contains("outside the app's folders"));

    // The same path was refused a few lines earlier. It is found now without a purge, so the
    // refusal was not remembered.
    files()->allowFolder(downloads.path());
    EXPECT_TRUE(files()->isFileExist(downloads.file("lesson_01.npk")));
    EXPECT_TRUE(files()->isDirectoryExist(elsewhere.path()));
}

TEST_F(FileUtilsTest, ReadsWholeFilesOfAnyContent) {
    // The length is given because the text contains a zero byte; without it the string would end
    // after eight bytes and not ten.
    const std::string binary("\x89PNG\r\n\x1a\n\0\xff", 10);
    writeAsset("res-en/data.bin", binary);
    files()->setResolutionDirectories({{"res-en", 1.0f}});
    std::vector<unsigned char> data = files()->getFileData("data.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), binary);
    EXPECT_EQ(files()->getStringFromFile("data.bin"), binary);
    EXPECT_EQ(files()->getFileSize("data.bin"), 10);

    // An empty file exists and has size 0, while a missing one reports -1. Both read as empty
    // data, so getFileData alone cannot tell them apart.
    writeAsset("empty.txt", "");
    EXPECT_TRUE(files()->isFileExist("empty.txt"));
    EXPECT_EQ(files()->getFileSize("empty.txt"), 0);
    EXPECT_TRUE(files()->getFileData("empty.txt").empty());
}

TEST_F(FileUtilsTest, MissingFilesReadAsEmptyWithALogLine) {
    writeAsset("folder/inside.txt");
    // A directory read as a file is treated like a missing file: empty data, size -1 and a log
    // line with its name.
    for (const char* name : {"missing.txt", "folder"}) {
        LogCapture capture;
        EXPECT_TRUE(files()->getFileData(name).empty()) << name;
        EXPECT_TRUE(capture.contains(name)) << name;
        EXPECT_EQ(files()->getFileSize(name), -1) << name;
    }
    EXPECT_TRUE(files()->isDirectoryExist("folder"));
    EXPECT_FALSE(files()->isFileExist("folder"));
}

TEST_F(FileUtilsTest, WritesReplaceFilesWithoutLeavingTemporaryFiles) {
    TemporaryDirectory out;
    std::string path = out.file("note.txt");
    ASSERT_TRUE(files()->writeStringToFile("first", path));
    // The new contents end in a zero byte, so the seven bytes read back show that the data is
    // written by its length and not as a C string. The directory listing then shows that nothing
    // but the target file is left.
    ASSERT_TRUE(files()->writeDataToFile({'s', 'e', 'c', 'o', 'n', 'd', '\0'}, path));
    EXPECT_EQ(readFile(path), std::string("second\0", 7));
    EXPECT_EQ(out.entries(), std::vector<std::string>{"note.txt"});
}

TEST_F(FileUtilsTest, AFailedWriteKeepsTheOldFileAndCleansUp) {
    TemporaryDirectory out;
    std::string path = out.file("note.txt");
    ASSERT_TRUE(files()->writeStringToFile("old contents", path));
    LogCapture capture;
    {
        // The 4096 characters run into the limit, so the write fails part of the way through. The
        // old contents can survive this only if the target is left alone until the new data is
        // complete. The inner scope lifts the limit before the steps that follow.
        FileSizeLimit limit(16);
        EXPECT_FALSE(files()->writeStringToFile(std::string(4096, 'n'), path));
    }
    EXPECT_EQ(readFile(path), "old contents");
    EXPECT_EQ(out.entries(), std::vector<std::string>{"note.txt"});
    EXPECT_TRUE(capture.contains("note.txt"));

    // Writing does not create missing parent directories; it fails and leaves nothing behind.
    EXPECT_FALSE(files()->writeStringToFile("x", out.file("no-such-dir/note.txt")));
    EXPECT_EQ(out.entries(), std::vector<std::string>{"note.txt"});
}

TEST_F(FileUtilsTest, DirectoriesAreCreatedRecursivelyAndFilesMovedAndRemoved) {
    TemporaryDirectory out;
    // The checks below use absolute paths in this directory, and files outside the app's folders
    // are not found, so it has to be allowed first.
    files()->allowFolder(out.path());
    std::string nested = out.file("a/b/c");
    EXPECT_TRUE(files()->createDirectory(nested));
    EXPECT_TRUE(files()->isDirectoryExist(nested));
    // Creating a directory that is already there counts as success, with or without a trailing
    // slash.
    EXPECT_TRUE(files()->createDirectory(nested + "/"));

    ASSERT_TRUE(files()->writeStringToFile("1234", nested + "/f.txt"));
    EXPECT_EQ(files()->getFileSize(nested + "/f.txt"), 4);
    EXPECT_TRUE(files()->renameFile(nested + "/f.txt", out.file("g.txt")));
    EXPECT_FALSE(files()->isFileExist(nested + "/f.txt"));
    EXPECT_EQ(readFile(out.file("g.txt")), "1234");
    EXPECT_TRUE(files()->removeFile(out.file("g.txt")));
    EXPECT_FALSE(files()->isFileExist(out.file("g.txt")));

    LogCapture capture;
    EXPECT_FALSE(files()->removeFile(out.file("g.txt")));
    EXPECT_FALSE(files()->renameFile(out.file("g.txt"), out.file("h.txt")));
    // A plain file stands where a parent directory would be needed, so the directory cannot be
    // made. Together with the failed removal and the failed rename, that makes at least three log
    // lines.
    out.write("blocker", "file");
    EXPECT_FALSE(files()->createDirectory(out.file("blocker/sub")));
    EXPECT_GE(capture.lines().size(), 3u);
}

TEST_F(FileUtilsTest, WritablePathOverrideIsCreatedAndEndsWithASlash) {
    std::string wanted = _temp.file("writable/deeper");
    files()->setWritablePath(wanted);
    // Setting the path does not touch the disk. The directory appears when getWritablePath is
    // called, so this check has to stay before that call.
    EXPECT_FALSE(files()->isDirectoryExist(wanted));
    EXPECT_EQ(files()->getWritablePath(), wanted + "/");
    EXPECT_TRUE(files()->isDirectoryExist(wanted));
}

TEST_F(FileUtilsTest, DefaultWritablePathIsTheApplicationsDirectoryInTheUserDataHome) {
    ScopedEnvironment dataHome("XDG_DATA_HOME", _temp.path().c_str());
    EXPECT_EQ(files()->getWritablePath(), _temp.path() + "/glanport/");
    // The path was already asked for once, so the new answer shows that changing the subdirectory
    // takes effect even after the first use.
    files()->setWritableSubdirectory("phonics");
    EXPECT_EQ(files()->getWritablePath(), _temp.path() + "/phonics/");
    EXPECT_TRUE(files()->isDirectoryExist(_temp.path() + "/phonics"));

    // The subdirectory must be a single plain folder name. A bad one is logged and ignored, which
    // leaves the earlier choice, "phonics", in force.
    for (const char* bad : {"", ".", "..", "a/b", "/abs"}) {
        LogCapture capture;
        files()->setWritableSubdirectory(bad);
        EXPECT_EQ(files()->getWritablePath(), _temp.path() + "/phonics/") << bad;
        EXPECT_FALSE(capture.lines().empty()) << bad;
    }
}

TEST_F(FileUtilsTest, WithoutAUsableDataHomeTheWritablePathIsUnderHome) {
    ScopedEnvironment home("HOME", _temp.path().c_str());
    // An unset, an empty and a relative data home are treated alike, and the path falls back to
    // .local/share under HOME. The cast gives the list one element type, which could not be
    // deduced from a bare nullptr next to string literals.
    for (const char* dataHome : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnvironment unusable("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(files()->getWritablePath(), _temp.path() + "/.local/share/glanport/");
    }
}

TEST_F(FileUtilsTest, ResourceRootComesFromTheEnvironmentOrDefaultsToAssets) {
    {
        ScopedEnvironment root(FileUtils::kResourceRootVariable, "/opt/pack");
        // The variable is read during the reset, so each change to it needs a reset before the
        // root is looked at.
        files()->resetToDefaults();
        EXPECT_EQ(files()->getResourceRoot(), "/opt/pack/");
    }
    // Destroyed at the end of the test body and so before TearDown, whose reset then sees the
    // variable as it was before the test.
    ScopedEnvironment unset(FileUtils::kResourceRootVariable, nullptr);
    files()->resetToDefaults();
    EXPECT_EQ(files()->getResourceRoot(), "./assets/");
    EXPECT_EQ(files()->getSearchPaths(), std::vector<std::string>{"./assets/"});
}
