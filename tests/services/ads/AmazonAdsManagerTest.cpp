/*
 * Checks both directions of the Amazon plugin bridge: static calls become recorded native calls,
 * and event names passed to OnAdEvent change the manager's state. The settings test covers a
 * lookup with no settings asset loaded.
 */
#include "services/ads/AmazonAdsManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "services/ads/VQMaxSdkSettings.h"
#include "services/device/NativeBridge.h"

namespace game {
namespace {

// Keeps the call order, so one comparison shows both the expected calls and the absence of extra
// ones.
std::vector<std::string> Methods() {
  std::vector<std::string> methods;
  for (const NativeCall& c : NativeBridge::Get().Calls()) methods.push_back(c.method);
  return methods;
}

TEST(AmazonAdsManager, CallsThePluginAndFollowsItsMessages) {
  engine::Runtime rt;
  // The bridge's record and the manager's state are static, so both are reset here and again at
  // the end.
  NativeBridge::Get().Reset();
  AmazonAdsManager::Reset();
  AmazonAdsManager::LoadPlugins("key", true);
  ASSERT_NE(AmazonAdsManager::Instance.Get(), nullptr);
  AmazonAdsManager::CreateBanner(AmazonAdsManager::AdPosition::BottomCenter, 0.5f);
  AmazonAdsManager::ShowInterstitial();  // not loaded: nothing
  AmazonAdsManager::RequestInterstitial();
  int loaded = 0;
  AmazonAdsManager::OnInterstitialLoadedEvent = [&] { ++loaded; };
  AmazonAdsManager& manager = *AmazonAdsManager::Instance.Get();
  manager.OnAdEvent("interstitial_success");
  EXPECT_TRUE(AmazonAdsManager::IsInterstitialReady());
  EXPECT_EQ(loaded, 1);
  AmazonAdsManager::ShowInterstitial();
  manager.OnAdEvent("banner_success");
  for (int i = 0; i < 40; ++i) rt.Step();  // 0.66 s: one refresh after 0.5 s
  // A failed banner stops the refresh timer: the next 40 frames add no second refresh to the list.
  manager.OnAdEvent("banner_failed");
  for (int i = 0; i < 40; ++i) rt.Step();
  EXPECT_EQ(Methods(), (std::vector<std::string>{"getInstance", "init", "createBanner", "requestInterstital",
                                                 "showInterstitial", "refresh"}));
  // Index 2 is createBanner, after getInstance and init; BottomCenter reaches the plugin as 5.
  EXPECT_EQ(NativeBridge::Get().Calls()[2].args, (std::vector<NativeArg>{std::int32_t{5}}));
  AmazonAdsManager::Reset();
  NativeBridge::Get().Reset();
}

TEST(VQAdSettingUtils, WithoutASettingsAssetThereIsNoProperty) {
  VQMaxSdkSettings::Unload();
  EXPECT_EQ(VQMaxSdkSettings::Instance(), nullptr) << "no deployment's settings ship with the source";
  EXPECT_FALSE(VQAdSettingUtils::GetPropertyFromMaxSettings("SDKKey").has_value());
}

}  // namespace
}  // namespace game
