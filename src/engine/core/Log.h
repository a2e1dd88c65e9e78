#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The engine's one log line. The default sink writes warnings and errors to stderr.
void Log(LogLevel level, std::string_view message);
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink (tests capture lines with it); returns the previous one.
LogSink SetLogSink(LogSink sink);
// Lowest level the default sink prints.
void SetLogThreshold(LogLevel level);

}  // namespace engine
