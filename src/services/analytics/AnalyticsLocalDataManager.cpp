/*
 * Loads the record from the plain player store on creation and writes it back in OnLateUpdate, so
 * several Save calls within one frame cost a single write.
 */
#include "services/analytics/AnalyticsLocalDataManager.h"

#include "data/player/PlayerStores.h"
#include "engine/codec/Json.h"

namespace game {

void AnalyticsLocalDataManager::OnCreate() {
  MonoSingleton<AnalyticsLocalDataManager>::OnCreate();
  const std::string stored = PlayerStores::Current().Plain().GetText(PrefsKey, "");
  if (!stored.empty()) Data = FromJson(stored);
}

void AnalyticsLocalDataManager::OnLateUpdate() {
  if (!dirtyValue) return;
  dirtyValue = false;
  PlayerStores::Current().Plain().SetText(PrefsKey, ToJson(Data));
}

std::string AnalyticsLocalDataManager::ToJson(const AnalyticsLocalData& data) {
  engine::Json j = engine::Json::object();
  j["successiveWinCount"] = data.successiveWinCount;
  return j.dump();
}

AnalyticsLocalData AnalyticsLocalDataManager::FromJson(std::string_view text) {
  AnalyticsLocalData data;
  // Parsing with exceptions off turns malformed text into a non-object value, which the next check
  // answers with the defaults.
  const engine::Json j = engine::Json::parse(text, nullptr, false);
  if (!j.is_object()) return data;
  const auto it = j.find("successiveWinCount");
  // A real, a text or an out-of-range integer is ignored: 3000000000 leaves the count at 0 instead
  // of wrapping.
  if (it != j.end() && it->is_number_integer()) {
    const auto value = it->get<std::int64_t>();
    if (value >= INT32_MIN && value <= INT32_MAX) data.successiveWinCount = static_cast<std::int32_t>(value);
  }
  return data;
}

}  // namespace game
