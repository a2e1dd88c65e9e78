#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/server/PacketBase.h"
#include "engine/core/Result.h"

namespace game {

// The build's configuration as read from "config.json.android". Only `AppVersion` is read from
// the file; the other three follow from it.
struct ConfigJson {
  std::string AppContentVersion = "1.0.0";
  std::string AppVersion = "1.0.0";
  std::int32_t AppVersionCode = 0;
  std::int32_t AppVersionNumber = 100000;

  // The configuration of a file's text: one JSON object with an "AppVersion" of three decimal
  // integers joined by points ("2.10.3"). Anything else is an error saying what is wrong.
  static engine::Result<ConfigJson> Parse(std::string_view text);
};

// The build's fixed settings.
class GlobalSetting {
 public:
  static constexpr std::string_view CONFIG_RESOURCE = "config.json.android";

  static inline ConfigJson ConfigData;
  static inline std::int32_t FPS = 60;
  static inline std::int32_t LOW_FPS = 50;
  static inline StoreMarket storeMarket = StoreMarket::GooglePlay;
  // The server's version of the "map" table, sent with every level start; each version check
  // replaces it.
  static inline std::int32_t MapVersion = 1;
  // Tests and the command line may set the device's language ("pt", "Korean", "zh_TW").
  static inline std::optional<std::string> systemLanguageOverride;

  // Reads the configuration resource. Without it nothing changes; a malformed one is reported
  // once and the configuration keeps its values, so a bad build input never stops the game.
  static void LoadConfigData();
  // The device's language: the override, else the configured platform language, else $LANG
  // ("pt_BR.UTF-8"); "" when none is known.
  static std::string GetSystemLanguage();
};

}  // namespace game
