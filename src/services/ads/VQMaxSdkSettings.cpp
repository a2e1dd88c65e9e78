/*
 * Loads ad settings from a JSON content file on first use and answers lookups by property name.
 * Instance keeps the result, or the fact that there was none, in two function-local statics until
 * Unload clears both. GetPropertyFromMaxSettings goes through Instance, so a lookup may trigger
 * the load.
 */
#include "services/ads/VQMaxSdkSettings.h"

#include <string_view>

#include "engine/codec/Json.h"
#include "engine/scene/Content.h"

namespace game {

namespace {

std::unique_ptr<VQMaxSdkSettings>& Loaded() {
  static std::unique_ptr<VQMaxSdkSettings> settings;
  return settings;
}

bool& Tried() {
  static bool tried = false;
  return tried;
}

void ReadData(const engine::Json& j, AdNetworkData& out) {
  // A value that is not an object leaves the defaults in place.
  if (!j.is_object()) return;
  engine::codec::ReadField(j, "sdkKey", out.sdkKey);
  engine::codec::ReadField(j, "interstitialAdUnitId", out.interstitialAdUnitId);
  engine::codec::ReadField(j, "rewardedAdUnitId", out.rewardedAdUnitId);
  engine::codec::ReadField(j, "bannerAdUnitId", out.bannerAdUnitId);
  engine::codec::ReadField(j, "mRectAdUnitId", out.mRectAdUnitId);
}

}  // namespace

const VQMaxSdkSettings* VQMaxSdkSettings::Instance() {
  if (!Tried()) {
    // Set before the file is looked for, so a missing or malformed one is tried once and Instance
    // keeps returning null until Unload.
    Tried() = true;
    const std::string path = std::string(FILE_NAME) + ".json";
    if (engine::Content::Exists(path)) {
      auto parsed = engine::codec::ParseJson(engine::Content::LoadText(path));
      if (parsed.Ok() && parsed->is_object()) {
        auto settings = std::make_unique<VQMaxSdkSettings>();
        if (parsed->contains("adNetworkData")) ReadData((*parsed)["adNetworkData"], settings->adNetworkData);
        if (parsed->contains("adNetworkDataiOS")) ReadData((*parsed)["adNetworkDataiOS"], settings->adNetworkDataiOS);
        Loaded() = std::move(settings);
      }
    }
  }
  return Loaded().get();
}

// Frees the settings, so pointers obtained from Instance must not be used afterwards; the next
// Instance call reads the file again.
void VQMaxSdkSettings::Unload() {
  Loaded().reset();
  Tried() = false;
}

std::optional<std::string> VQAdSettingUtils::GetPropertyFromMaxSettings(const std::string& name) {
  const VQMaxSdkSettings* settings = VQMaxSdkSettings::Instance();
  if (settings == nullptr) return std::nullopt;
  const AdNetworkData& d = settings->adNetworkData;
  // Names must match exactly, including case. An unknown name gives nullopt, the same answer as
  // having no settings.
  if (name == "SDKKey") return d.SDKKey();
  if (name == "InterstitialAdUnitId") return d.InterstitialAdUnitId();
  if (name == "RewardedAdUnitId") return d.RewardedAdUnitId();
  if (name == "BannerAdUnitId") return d.BannerAdUnitId();
  if (name == "MRECTAdUnitId") return d.MRECTAdUnitId();
  return std::nullopt;
}

}  // namespace game
