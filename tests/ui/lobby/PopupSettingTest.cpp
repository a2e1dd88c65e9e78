/*
 * Drives the settings popup's social button through a login, a logout and a press without a
 * network. The fixture installs a local SDK that the tests can inspect, each test sets the network
 * status by hand, and the runtime is stepped where an answer comes later than the press.
 */
#include "ui/lobby/PopupSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/server/IRVManager.h"
#include "engine/core/Runtime.h"
#include "engine/net/HttpClient.h"
#include "services/social/FacebookManager.h"
#include "services/social/LocalSocialSdk.h"
#include "ui/Recorders.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class PopupSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FacebookManager::UseSdk(sdk);
    FacebookManager::Instance();
    rt.Step();
  }
  void TearDown() override {
    FacebookManager::UseSdk(nullptr);
    // The default HTTP client is shared between tests, so the status a test set must not carry
    // over into the next one.
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::PendingVerification);
  }

  engine::Runtime rt;
  test::PopupRecorder popups{PopupType::PopupSetting, PopupType::PopupConnectionLost};
  std::shared_ptr<LocalSocialSdk> sdk = std::make_shared<LocalSocialSdk>();
};

TEST_F(PopupSettingTest, TheSocialButtonLogsInThenOutAndClosesThePopup) {
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
  engine::Entity& e = engine::Entity::Create("PopupSetting", nullptr, true);
  PopupSetting& popup = e.AddComponent<PopupSetting>();
  popup.OnPressButtonFacebook();
  EXPECT_TRUE(UIManager::Instance().IsModalLoading) << "the overlay waits for the login";
  // The login completes in this step: the overlay is up before it and gone after it.
  rt.Step();
  EXPECT_TRUE(FacebookManager::Instance().IsLogin);
  EXPECT_FALSE(UIManager::Instance().IsModalLoading);

  PopupManager::Instance().Open(PopupType::PopupSetting);
  ASSERT_TRUE(PopupManager::Instance().IsOpenPopupNow());
  // IsLogin is true by now, so the same button logs out. No step follows, so the flag, the token
  // and the open popup must all be gone when the call returns.
  popup.OnPressButtonFacebook();
  EXPECT_FALSE(FacebookManager::Instance().IsLogin);
  EXPECT_FALSE(FacebookManager::fbAccessToken.has_value());
  EXPECT_FALSE(PopupManager::Instance().IsOpenPopupNow()) << "a logout closes the popup";
}

TEST_F(PopupSettingTest, WithoutANetworkTheSocialButtonOpensConnectionLost) {
  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::Offline);
  IRVManager::Instance().CheckCurrentNetStatus();
  engine::Entity& e = engine::Entity::Create("PopupSetting", nullptr, true);
  e.AddComponent<PopupSetting>().OnPressButtonFacebook();
  rt.Step();
  EXPECT_EQ(popups.Kinds(), (std::vector<PopupType>{PopupType::PopupConnectionLost}));
  EXPECT_TRUE(sdk->loginPermissions.empty()) << "no login is tried";
}

}  // namespace
}  // namespace game
