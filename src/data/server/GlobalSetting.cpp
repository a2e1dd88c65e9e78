/*
 * Reads the app's version from a JSON content file and finds the system's language. LoadConfigData
 * replaces ConfigData only after ConfigJson::Parse has accepted the whole text, so a missing or
 * broken file is logged and leaves the current values in place.
 */
#include "data/server/GlobalSetting.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include "data/player/PlayerStores.h"
#include "data/util/Debug.h"
#include "engine/codec/Json.h"
#include "engine/scene/Content.h"

namespace game {

namespace {

constexpr std::string_view PLATFORM_LANGUAGE_KEY = "platform.language";

// from_chars stops at the first character it cannot use, so the end test rejects "12a". It also
// accepts a minus sign, hence the test for out >= 0.
bool ParseVersionPart(std::string_view text, std::int32_t& out) {
  if (text.empty() || text.size() > 4) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && ptr == end && out >= 0;
}

}  // namespace

engine::Result<ConfigJson> ConfigJson::Parse(std::string_view text) {
  auto parsed = engine::codec::ParseJson(text);
  if (!parsed) return engine::Error{"config.json.android: " + parsed.ErrorText()};
  if (!parsed->is_object()) return engine::Error{"config.json.android: not a JSON object"};
  ConfigJson config;
  auto version = parsed->find("AppVersion");
  if (version == parsed->end() || !version->is_string()) {
    return engine::Error{"config.json.android: no \"AppVersion\" text"};
  }
  config.AppVersion = version->get<std::string>();
  std::vector<std::int32_t> parts;
  std::string_view rest = config.AppVersion;
  // "1.2.3" takes three passes, the last with no point left. "1..3" and "1.2." fail on their empty
  // part.
  while (true) {
    const auto dot = rest.find('.');
    std::int32_t part = 0;
    // Four digits at most, so the version number below stays far inside 32 bits.
    if (!ParseVersionPart(rest.substr(0, dot), part)) {
      return engine::Error{"config.json.android: \"AppVersion\" \"" + config.AppVersion +
                           "\" is not three numbers joined by points"};
    }
    parts.push_back(part);
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  if (parts.size() != 3) {
    return engine::Error{"config.json.android: \"AppVersion\" \"" + config.AppVersion +
                         "\" is not three numbers joined by points"};
  }
  // "2.15.7" gives 201507, content version "2.15" and code 200000. The numbers sort like the
  // versions while the second part stays below 1000 and the third below 100.
  config.AppVersionNumber = parts[0] * 100000 + parts[1] * 100 + parts[2];
  config.AppContentVersion = std::to_string(parts[0]) + "." + std::to_string(parts[1]);
  config.AppVersionCode = parts[0] * 100000;
  return config;
}

void GlobalSetting::LoadConfigData() {
  const std::string text = engine::Content::LoadText(CONFIG_RESOURCE);
  const std::string path = (engine::Content::Root() / CONFIG_RESOURCE).string();
  if (text.empty()) {
    Debug::LogError("content file " + path + " is missing or empty; the built-in configuration is used");
    return;
  }
  auto config = ConfigJson::Parse(text);
  if (!config) {
    Debug::LogError("content file " + path + " is broken (" + config.ErrorText() +
                    "); the built-in configuration is used");
    return;
  }
  ConfigData = std::move(*config);
  // The network data holds its own copy of the number, so it has to be updated together with
  // ConfigData.
  NetCommonData::AppVersionNumber = ConfigData.AppVersionNumber;
}

std::string GlobalSetting::GetSystemLanguage() {
  // The first source that has a value wins: the override, even an empty one, then the stored
  // setting, then the environment.
  if (systemLanguageOverride) return *systemLanguageOverride;
  const std::string configured = PlayerStores::Current().Plain().GetText(PLATFORM_LANGUAGE_KEY, "");
  if (!configured.empty()) return configured;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset. The value is returned as it stands, for example
    // "en_US.UTF-8", so callers must expect more than a language code.
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

}  // namespace game
