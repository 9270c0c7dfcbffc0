// The engine's log: one sink, printf-style lines.
#pragma once

#include <functional>
#include <string>

namespace eng {

// Writes one line (no trailing newline needed) to the log sink.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes one line as given.
void logLine(const std::string& line);
// Replaces the sink (tests capture lines); an empty function restores standard error.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace eng
