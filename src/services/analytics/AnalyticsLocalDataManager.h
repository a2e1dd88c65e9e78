#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/util/MonoSingleton.h"

namespace game {

// A small persistent analytics record.
struct AnalyticsLocalData {
  std::int32_t successiveWinCount = 0;
};

// Keeps `AnalyticsLocalData` in the persistent setting "Analytics" as JSON: read when it wakes,
// written at the end of a frame in which it was marked changed.
class AnalyticsLocalDataManager : public MonoSingleton<AnalyticsLocalDataManager> {
 public:
  static constexpr std::string_view PrefsKey = "Analytics";

  AnalyticsLocalData Data;
  bool dirtyValue = false;

  void OnCreate() override;
  void Save() { dirtyValue = true; }

  static std::string ToJson(const AnalyticsLocalData& data);
  // A text that is not such a record leaves the defaults.
  static AnalyticsLocalData FromJson(std::string_view text);

 protected:
  void OnLateUpdate() override;
};

}  // namespace game
