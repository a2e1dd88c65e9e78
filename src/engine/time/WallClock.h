#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

using TimePoint = std::chrono::system_clock::time_point;

// The device's clock. All cooldowns and event windows read it, so tests swap in a FakeWallClock.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual TimePoint NowUtc() = 0;
  virtual std::chrono::minutes UtcOffset() = 0;

  std::int64_t UnixSeconds() { return std::chrono::duration_cast<std::chrono::seconds>(NowUtc().time_since_epoch()).count(); }

  // The clock the game reads; the system clock unless one is installed.
  static WallClock& Current();
  static void Install(WallClock* clock);  // nullptr restores the system clock
};

class SystemWallClock final : public WallClock {
 public:
  TimePoint NowUtc() override { return std::chrono::system_clock::now(); }
  std::chrono::minutes UtcOffset() override;
};

class FakeWallClock final : public WallClock {
 public:
  explicit FakeWallClock(std::int64_t unixSeconds = 1'735'689'600, std::chrono::minutes offset = std::chrono::minutes(0))
      : now_(TimePoint(std::chrono::seconds(unixSeconds))), offset_(offset) {}
  TimePoint NowUtc() override { return now_; }
  std::chrono::minutes UtcOffset() override { return offset_; }
  void SetUnixSeconds(std::int64_t s) { now_ = TimePoint(std::chrono::seconds(s)); }
  void Set(TimePoint t) { now_ = t; }
  void Advance(std::chrono::system_clock::duration d) { now_ += d; }
  void AdvanceSeconds(double s) {
    now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(s));
  }
  void SetUtcOffset(std::chrono::minutes m) { offset_ = m; }

 private:
  TimePoint now_;
  std::chrono::minutes offset_;
};

}  // namespace engine
