#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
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

// The platform's analytics service, or a local stand-in. It starts with an asynchronous
// dependency check whose answer may arrive on a worker thread; the analytics starter configures
// the service from that answer, so the configuration calls must be safe on any thread. Events
// are logged on the main thread only, and only once the starter says the service is ready.
class IAnalyticsSink {
 public:
  enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableOther };
  using DependencyContinuation = std::function<void(DependencyStatus)>;

  virtual ~IAnalyticsSink() = default;
  virtual void CheckAndFixDependenciesAsync(DependencyContinuation continuation) = 0;
  virtual void SetAnalyticsCollectionEnabled(bool /*enabled*/) {}
  virtual void SetUserProperty(const std::string& /*name*/, const std::string& /*value*/) {}
  virtual void SetUserId(const std::string& /*userId*/) {}
  virtual void SetSessionTimeoutDuration(int /*seconds*/) {}
  virtual void LogEvent(const std::string& name, const std::vector<AppEventParameter>& parameters) = 0;
};

// The analytics service of this build: no platform service is on the device, so every event is
// appended to an event log in the data folder, one JSON object a line, and kept in memory when
// no file is given. Each line is written whole and flushed before the next event, so a process
// killed mid-write leaves every earlier line intact. When the log reaches its size cap it is
// moved aside as "<name>.1" (replacing the previous one) and a fresh log begins.
class LocalAnalyticsSink final : public IAnalyticsSink {
 public:
  static constexpr std::uintmax_t DEFAULT_SIZE_CAP = 4u * 1024u * 1024u;

  struct Entry {
    std::string name;
    std::vector<AppEventParameter> parameters;
  };

  explicit LocalAnalyticsSink(std::filesystem::path logFile = {}, std::uintmax_t sizeCap = DEFAULT_SIZE_CAP);

  // Nothing to wait for on the device: the answer comes at once.
  void CheckAndFixDependenciesAsync(DependencyContinuation continuation) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void SetUserId(const std::string& userId) override;
  void LogEvent(const std::string& name, const std::vector<AppEventParameter>& parameters) override;

  // The events kept in memory (when there is no log file).
  const std::vector<Entry>& Events() const { return events_; }
  const std::filesystem::path& LogFile() const { return logFile_; }
  std::filesystem::path RotatedLogFile() const;
  // The line written for one event, without its line feed: the name, the parameters in order
  // (as [name, value] pairs, since a name may repeat) and the time in ISO 8601.
  static std::string ToJsonLine(const std::string& name, const std::vector<AppEventParameter>& parameters,
                                const std::string& time);

 private:
  void Append(const std::string& line);

  std::filesystem::path logFile_;
  std::uintmax_t sizeCap_;
  std::ofstream out_;
  std::uintmax_t size_ = 0;
  std::vector<Entry> events_;
  // The configuration may come from the dependency check's thread.
  mutable std::mutex configMutex_;
  bool collectionEnabled_ = true;
  std::string userId_;
};

}  // namespace game
