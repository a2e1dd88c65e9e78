#include "services/analytics/AnalyticsSink.h"

#include <system_error>

#include "engine/codec/Json.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/DateTime.h"

namespace game {

LocalAnalyticsSink::LocalAnalyticsSink(std::filesystem::path logFile, std::uintmax_t sizeCap)
    : logFile_(std::move(logFile)), sizeCap_(sizeCap) {}

void LocalAnalyticsSink::CheckAndFixDependenciesAsync(DependencyContinuation continuation) {
  if (continuation) continuation(DependencyStatus::Available);
}

void LocalAnalyticsSink::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(configMutex_);
  collectionEnabled_ = enabled;
}

void LocalAnalyticsSink::SetUserId(const std::string& userId) {
  std::lock_guard lock(configMutex_);
  userId_ = userId;
}

std::filesystem::path LocalAnalyticsSink::RotatedLogFile() const {
  std::filesystem::path rotated = logFile_;
  rotated += ".1";
  return rotated;
}

std::string LocalAnalyticsSink::ToJsonLine(const std::string& name, const std::vector<AppEventParameter>& parameters,
                                           const std::string& time) {
  engine::Json params = engine::Json::array();
  for (const AppEventParameter& p : parameters) {
    std::visit([&](const auto& v) { params.push_back(engine::Json::array({p.name, v})); }, p.value);
  }
  engine::Json line = engine::Json::object();
  line["event"] = name;
  line["parameters"] = std::move(params);
  line["time"] = time;
  // Texts that are not valid UTF-8 are replaced, never a reason to lose the line.
  return line.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

void LocalAnalyticsSink::LogEvent(const std::string& name, const std::vector<AppEventParameter>& parameters) {
  {
    std::lock_guard lock(configMutex_);
    if (!collectionEnabled_) return;
  }
  if (logFile_.empty()) {
    events_.push_back({name, parameters});
    return;
  }
  Append(ToJsonLine(name, parameters, engine::DateTime::Now().ToIsoString()) + '\n');
}

void LocalAnalyticsSink::Append(const std::string& line) {
  std::error_code ec;
  if (!out_.is_open()) {
    size_ = std::filesystem::exists(logFile_, ec) ? std::filesystem::file_size(logFile_, ec) : 0;
    if (ec) size_ = 0;
  }
  if (size_ > 0 && size_ + line.size() > sizeCap_) {
    out_.close();
    std::filesystem::rename(logFile_, RotatedLogFile(), ec);
    // The lines are appended one write each and need no sync, but the rotation is a rename, and
    // a rename the folder never recorded could bring the full log back after a power loss.
    if (!ec) (void)engine::SyncFolder(logFile_.parent_path());
    size_ = 0;
  }
  if (!out_.is_open()) {
    out_.open(logFile_, std::ios::app | std::ios::binary);
    out_.clear();
  }
  // Analytics never stops the game: a log that cannot be written loses the event.
  if (!out_) return;
  out_.write(line.data(), static_cast<std::streamsize>(line.size()));
  out_.flush();
  if (out_) {
    size_ += line.size();
  } else {
    out_.close();
  }
}

}  // namespace game
