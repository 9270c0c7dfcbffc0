/*
 * Formats printf-style text into one line and hands it to the installed sink, or to standard error
 * without one. One mutex covers both replacing the sink and calling it, so lines logged from
 * several threads come out one at a time.
 */
#include "eng/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {
std::mutex g_logMutex;
std::function<void(const std::string&)> g_sink;
}  // namespace

void setLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_sink = std::move(sink);
}

void logLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  if (g_sink) {
    // Runs with the lock held, so a sink must not log or replace the sink itself.
    g_sink(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void log(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // The first vsnprintf uses up args; the second pass for long lines needs its own copy.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::string line;
  // n leaves out the terminator: 1023 characters fit the buffer, 1024 take the second pass.
  if (n >= static_cast<int>(sizeof buffer)) {
    line.resize(static_cast<std::size_t>(n));
    std::vsnprintf(line.data(), line.size() + 1, format, copy);
  } else if (n > 0) {
    line.assign(buffer, static_cast<std::size_t>(n));
  }
  va_end(copy);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  logLine(line);
}

}  // namespace eng
