/*
 * Hands each log line to the installed sink, or prints it to stderr when none is set.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex g_logMutex;
LogLevel g_threshold = LogLevel::Warning;
LogSink g_sink;

const char* LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log(LogLevel level, std::string_view message) {
  LogSink sink;
  {
    // Only the copy is made under the lock, so a sink may itself log or swap sinks without
    // deadlocking.
    std::lock_guard lock(g_logMutex);
    sink = g_sink;
  }
  if (sink) {
    sink(level, message);
    return;
  }
  // An installed sink gets every level; the threshold filters only this fallback.
  if (level < g_threshold) return;
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(g_logMutex);
  // An empty sink brings the stderr output back.
  std::swap(g_sink, sink);
  return sink;
}

void SetLogThreshold(LogLevel level) { g_threshold = level; }

}  // namespace engine
