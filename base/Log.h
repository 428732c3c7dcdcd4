#pragma once

#include <functional>
#include <string>

namespace glanport {

// Priorities match the host system log's numbering so bridge code can pass them through unchanged.
enum class LogPriority : int { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

using LogSink = std::function<void(LogPriority, const std::string& tag, const std::string& message)>;

void log(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logMessage(LogPriority priority, const std::string& tag, const std::string& message);
// What the default sink does with a line; a sink that only watches the lines passes them on through it.
void logToStandardError(LogPriority priority, const std::string& tag, const std::string& message);

// Replaces the standard-error sink (tests capture lines this way); an empty sink restores it.
void setLogSink(LogSink sink);

}  // namespace glanport
