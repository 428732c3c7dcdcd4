/*
 * Formats a printf-style line and passes it to one sink shared by the whole process, or to
 * standard error while none is set. log builds the text, and logMessage picks the destination at
 * each call. The sink is swapped without a lock, so set it while no other thread logs.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace glanport {

namespace {

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

char priorityLetter(LogPriority priority) {
    switch (priority) {
        case LogPriority::Verbose:
            return 'V';
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warn:
            return 'W';
        case LogPriority::Error:
            return 'E';
    }
    return '?';
}

}  // namespace

void logMessage(LogPriority priority, const std::string& tag, const std::string& message) {
    if (currentSink()) {
        currentSink()(priority, tag, message);
        return;
    }
    logToStandardError(priority, tag, message);
}

void logToStandardError(LogPriority priority, const std::string& tag, const std::string& message) {
    std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tag.c_str(), message.c_str());
}

void log(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // vsnprintf uses up the list it is given, so the copy is measured and args is kept for the
    // writing pass.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string message;
    // A zero or negative (failed) length leaves the message empty, and the line still goes out
    // with its tag.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        message.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    logMessage(priority, tag ? tag : "", message);
}

void setLogSink(LogSink sink) {
    currentSink() = std::move(sink);
}

}  // namespace glanport
