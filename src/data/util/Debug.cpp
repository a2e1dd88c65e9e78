/*
 * Filters and writes the game's log lines, fills in their placeholders and stops in an attached
 * debugger. The logging methods and Assert all end in Write, which drops levels below Warning when
 * ENABLED is false and adds the context's path when there is one.
 */
#include "data/util/Debug.h"

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Entity.h"

namespace game {

namespace {

std::string ContextPath(const engine::Object* context) {
  if (auto* entity = dynamic_cast<const engine::Entity*>(context)) return entity->GetTransform().Path();
  if (auto* component = dynamic_cast<const engine::Component*>(context)) {
    return component->GetTransform().Path();
  }
  // The context must not be null here; Write checks that before it calls.
  return context->Name();
}

bool DebuggerAttached() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The label is 10 characters long, so the number is read from just behind it; 0 means no
    // tracer. A file that cannot be opened ends the loop at once and counts as no debugger.
    if (line.rfind("TracerPid:", 0) == 0) return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
  }
  return false;
}

}  // namespace

void Debug::Write(engine::LogLevel level, std::string_view message, const engine::Object* context) {
  if (!ENABLED && level < engine::LogLevel::Warning) return;
  if (context == nullptr) {
    engine::Log(level, message);
    return;
  }
  engine::Log(level, std::string(message) + " (" + ContextPath(context) + ")");
}

void Debug::Assert(bool condition, std::string_view message) {
  if constexpr (!ENABLED) return;
  if (condition) return;
  Write(engine::LogLevel::Error, message.empty() ? "Assertion failed" : "Assertion failed: " + std::string(message),
        nullptr);
}

void Debug::Break() {
  if constexpr (!ENABLED) return;
  if (DebuggerAttached()) std::raise(SIGTRAP);
}

std::string Debug::Format(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // A doubled brace stands for one: "{{0}}" comes out as "{0}" and takes no argument.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    const std::size_t close = format.find('}', i);
    std::size_t index = 0;
    std::size_t j = i + 1;
    bool digits = false;
    // Stopping once index reaches 1000 keeps a long run of digits from overflowing it.
    while (j < format.size() && format[j] >= '0' && format[j] <= '9' && index < 1000) {
      index = index * 10 + static_cast<std::size_t>(format[j] - '0');
      digits = true;
      ++j;
    }
    // Text that is no placeholder, or names a missing argument, is kept as written: a log line
    // with a wrong format still says something.
    if (close == std::string_view::npos || !digits || (format[j] != '}' && format[j] != ':' && format[j] != ',') ||
        index >= args.size()) {
      out += c;
      continue;
    }
    out += args[index];
    // The loop's ++i then steps past the brace, so "{0:D2}" with "7" gives "7", and braces inside
    // the argument are not read as placeholders.
    i = close;
  }
  return out;
}

}  // namespace game
