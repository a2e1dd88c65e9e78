#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace test {

// Collects log lines for the life of the object, so a test can check that a refusal was reported.
class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::SetLogSink(
        [this](engine::LogLevel level, std::string_view m) { lines_.emplace_back(level, std::string(m)); });
  }
  ~LogCapture() { engine::SetLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Warnings and errors.
  int Problems() const {
    int n = 0;
    for (const auto& [level, text] : lines_) {
      if (level >= engine::LogLevel::Warning) ++n;
    }
    return n;
  }
  // Every line, one a line, for failure messages.
  std::string Text() const {
    std::string all;
    for (const auto& [level, text] : lines_) all += text + "\n";
    return all;
  }
  bool Mentions(std::string_view fragment) const {
    for (const auto& [level, text] : lines_) {
      if (text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

 private:
  engine::LogSink previous_;
  std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

}  // namespace test
