#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/util/CommonUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

// The one way game code logs. Plain messages are kept by debug builds only, so nothing about the
// player's play ends up in a device log; warnings and errors (broken content, saves and
// configuration, refused requests) reach the engine's log in every build, or a shipped game
// with a broken table would run empty and say nothing.
class Debug {
 public:
#ifndef NDEBUG
  static constexpr bool ENABLED = true;
#else
  static constexpr bool ENABLED = false;
#endif

  static void Log(std::string_view message) { Write(engine::LogLevel::Info, message, nullptr); }
  static void Log(std::string_view message, const engine::Object* context) {
    Write(engine::LogLevel::Info, message, context);
  }
  static void LogWarning(std::string_view message) { Write(engine::LogLevel::Warning, message, nullptr); }
  static void LogWarning(std::string_view message, const engine::Object* context) {
    Write(engine::LogLevel::Warning, message, context);
  }
  static void LogError(std::string_view message) { Write(engine::LogLevel::Error, message, nullptr); }
  static void LogError(std::string_view message, const engine::Object* context) {
    Write(engine::LogLevel::Error, message, context);
  }

  // "{0}", "{1}" ... name the arguments; a format part after a colon ("{0:D2}") is ignored.
  template <class... A>
  static void LogFormat(std::string_view format, const A&... args) {
    if constexpr (ENABLED) Write(engine::LogLevel::Info, Format(format, {detail::ToText(args)...}), nullptr);
  }
  template <class... A>
  static void LogWarningFormat(std::string_view format, const A&... args) {
    Write(engine::LogLevel::Warning, Format(format, {detail::ToText(args)...}), nullptr);
  }
  template <class... A>
  static void LogErrorFormat(std::string_view format, const A&... args) {
    Write(engine::LogLevel::Error, Format(format, {detail::ToText(args)...}), nullptr);
  }

  static void Assert(bool condition) { Assert(condition, {}); }
  static void Assert(bool condition, std::string_view message);

  // There is no scene view to draw into outside the editor; kept so debug drawing compiles.
  static void DrawLine(engine::Vec3 /*start*/, engine::Vec3 /*end*/, engine::Color /*color*/ = engine::Color::White(),
                       float /*duration*/ = 0.0f) {}
  static void DrawRay(engine::Vec3 /*start*/, engine::Vec3 /*direction*/,
                      engine::Color /*color*/ = engine::Color::White(), float /*duration*/ = 0.0f) {}

  // Stops in the debugger when one is attached; without one it must not kill the game.
  static void Break();

  static constexpr bool IsDebugBuild() { return ENABLED; }

  static std::string Format(std::string_view format, const std::vector<std::string>& args);

 private:
  static void Write(engine::LogLevel level, std::string_view message, const engine::Object* context);
};

}  // namespace game
