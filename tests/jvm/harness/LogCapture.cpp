/*
 * Redirects the library's log sink into a vector for the lifetime of one object. A mutex guards
 * both the sink and the readers, so lines may arrive on another thread while a test looks at them.
 */
#include "tests/jvm/harness/LogCapture.h"

#include <algorithm>

#include "base/Log.h"

namespace jvmtest {

LogCapture::LogCapture() {
    glanport::setLogSink([this](glanport::LogPriority, const std::string& tag, const std::string& message) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back(tag + ": " + message);
    });
}

LogCapture::~LogCapture() {
    // The sink holds this, so it must be gone before the members are.
    glanport::setLogSink(nullptr);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

int LogCapture::count(const std::string& line) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<int>(std::count(_lines.begin(), _lines.end(), line));
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

}  // namespace jvmtest
