#pragma once

#include <memory>
#include <optional>
#include <string>

namespace game {

// One platform's ad identifiers. They are build configuration: empty by default, never shipped
// in the source.
class AdNetworkData {
 public:
  std::string sdkKey;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string bannerAdUnitId;
  std::string mRectAdUnitId;

  const std::string& SDKKey() const { return sdkKey; }
  const std::string& InterstitialAdUnitId() const { return interstitialAdUnitId; }
  const std::string& RewardedAdUnitId() const { return rewardedAdUnitId; }
  const std::string& BannerAdUnitId() const { return bannerAdUnitId; }
  const std::string& MRECTAdUnitId() const { return mRectAdUnitId; }
};

// The ad settings asset: the Android and iOS identifiers, read from the content file
// "MaxSdkSettings.json" when a deployment ships one. The ad facade does not read it.
class VQMaxSdkSettings {
 public:
  static constexpr const char* FILE_NAME = "MaxSdkSettings";

  AdNetworkData adNetworkData;
  AdNetworkData adNetworkDataiOS;

  // Loaded on first use; nullptr when there is no such file or it is not a settings object.
  static const VQMaxSdkSettings* Instance();
  // Forgets the loaded asset, so the next Instance reads the file again.
  static void Unload();
};

class VQAdSettingUtils {
 public:
  static constexpr const char* SettingsFileMax = "Assets/Resources/MaxSdkSettings.asset";

  // The Android record's property of that name ("SDKKey", "BannerAdUnitId", ...) as text; none
  // without a settings asset or for an unknown name.
  static std::optional<std::string> GetPropertyFromMaxSettings(const std::string& name);
};

}  // namespace game
