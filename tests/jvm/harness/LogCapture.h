#pragma once

// Collects the library's log lines while alive, as "Tag: message", so tests can assert what was logged.

#include <mutex>
#include <string>
#include <vector>

namespace jvmtest {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    int count(const std::string& line) const;
    bool contains(const std::string& line) const { return count(line) > 0; }
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

}  // namespace jvmtest
