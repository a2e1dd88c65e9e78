#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace game {

// One named parameter of an analytics event: a text, an integer or a real.
struct AppEventParameter {
  using Value = std::variant<std::string, std::int64_t, double>;
  std::string name;
  Value value;

  static AppEventParameter Text(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
  static AppEventParameter Int(std::string name, std::int64_t value) { return {std::move(name), value}; }
  static AppEventParameter Real(std::string name, double value) { return {std::move(name), value}; }
};

// Where analytics events go: the platform's analytics service, or a local stand-in. An event
// handed over before the service is ready is dropped by the sender, not held back.
class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  // The service finished starting. Its start completes on another thread, which sets this.
  virtual bool IsReady() const = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AppEventParameter>& parameters) = 0;
};

// The analytics service of this build: the platform's service is not part of it, so events are
// appended to an event log, one JSON object a line, in a file when one is given and in memory
// otherwise.
class LocalAnalyticsSink final : public IAnalyticsSink {
 public:
  struct Entry {
    std::string name;
    std::vector<AppEventParameter> parameters;
  };

  explicit LocalAnalyticsSink(std::filesystem::path logFile = {});

  bool IsReady() const override { return ready_.load(std::memory_order_acquire); }
  void SetReady(bool ready) { ready_.store(ready, std::memory_order_release); }
  void LogEvent(const std::string& name, const std::vector<AppEventParameter>& parameters) override;

  // The events kept in memory (when there is no log file).
  const std::vector<Entry>& Events() const { return events_; }
  const std::filesystem::path& LogFile() const { return logFile_; }
  // The line written for one event.
  static std::string ToJsonLine(const std::string& name, const std::vector<AppEventParameter>& parameters);

 private:
  std::filesystem::path logFile_;
  std::vector<Entry> events_;
  std::atomic<bool> ready_{false};
};

}  // namespace game
