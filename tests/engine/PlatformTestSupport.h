/*
 * Gives tests a scratch directory, a log recorder and a cap on file size, each of which undoes its
 * effect when it goes out of scope. The log sink and the size limit belong to the whole process,
 * so they also affect code the test does not call directly.
 */
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Log.h"

namespace glanport::testsupport {

// A fresh directory per test, so tests running in parallel processes never meet.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string base = std::filesystem::temp_directory_path().string() + "/glanport-test-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated
        // buffer.
        std::vector<char> name(base.begin(), base.end());
        name.push_back('\0');
        if (mkdtemp(name.data()))
            _path = name.data();
        // The ASSERT macros return from the function and cannot be used in a constructor, so this
        // only records the failure.
        EXPECT_FALSE(_path.empty()) << "cannot create a temporary directory";
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        // A test may have taken away rights on the directory; without them its entries could not
        // be listed or deleted. The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would delete the directory while the other object still uses it.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    // Without a trailing "/".
    const std::string& path() const { return _path; }
    std::string file(const std::string& relative) const { return _path + "/" + relative; }

    // Creates the file and its parent directories.
    void write(const std::string& relative, const std::string& contents) const {
        std::filesystem::path target(file(relative));
        std::filesystem::create_directories(target.parent_path());
        // The temporary stream closes at the end of the statement, so the contents can be read
        // back as soon as this returns.
        std::ofstream(target, std::ios::binary) << contents;
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no defined order, so sorting makes the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string _path;
};

// A file that cannot be opened gives an empty string, just like an empty file.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Collects log lines for the lifetime of the object, then restores the default sink.
class LogCapture {
public:
    LogCapture() {
        setLogSink([this](LogPriority, const std::string& tag, const std::string& message) {
            _lines.push_back(tag + ": " + message);
        });
    }
    ~LogCapture() { setLogSink(nullptr); }

    const std::vector<std::string>& lines() const { return _lines; }
    // The fragment must lie within a single "tag: message" line.
    bool contains(const std::string& fragment) const {
        for (const std::string& line : _lines) {
            if (line.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    std::vector<std::string> _lines;
};

// Keeps writes beyond a size from succeeding, as a full disk would, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // Crossing the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error instead.
        _savedHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        // Only the soft limit changes; lowering the hard one could not be undone without
        // privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the handler returns, so no write in between can trigger the
        // signal's default action.
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _savedHandler);
    }

private:
    rlimit _saved{};
    void (*_savedHandler)(int) = nullptr;
};

}  // namespace glanport::testsupport
