#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace tweentest {

// A runtime with the tween manager in place before any frame, as the app has it from boot.
struct Frames {
  Frames() { engine::TweenManager::Get(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt.Step();
  }
  // Runs frames until the tween is done: the frame it finished in, or -1 after `limit`.
  int RunUntilDone(const engine::Tween& t, int limit = 600) {
    for (int i = 0; i < limit && !t.IsDone(); ++i) rt.Step();
    return t.IsDone() ? engine::Time::FrameCount() : -1;
  }
  engine::Runtime rt;
};

// A component whose update hooks run whatever a test puts in them.
class Probe : public engine::Component {
 public:
  std::function<void()> update, late;

 protected:
  void OnUpdate() override {
    if (update) update();
  }
  void OnLateUpdate() override {
    if (late) late();
  }
};

// Collects log lines of warning level and above for the scope of a test.
class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::Warning) lines.emplace_back(line);
    });
  }
  ~LogCapture() { engine::SetLogSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool Contains(std::string_view text) const {
    for (const auto& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;

 private:
  engine::LogSink previous_;
};

}  // namespace tweentest
