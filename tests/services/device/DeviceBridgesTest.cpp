/*
 * Checks what the device utilities hand to the native side by reading the calls that NativeBridge
 * records. That record and the list of push ids are static and outlive a test, so the fixture
 * empties both before and after each one. The tests cover scheduling and cancelling of local
 * notifications, the difference the isAndroid flag makes, and the copy button of the settings
 * popup, which runs in a Runtime so that its toast can be followed over time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/PlayerDataManager.h"
#include "engine/core/Runtime.h"
#include "services/device/AndroidNativeUtils.h"
#include "services/device/LocalPush.h"
#include "services/device/NativeBridge.h"
#include "ui/lobby/PopupSetting.h"

namespace game {
namespace {

// Compared as part of a whole NativeCall, so a wrong class name fails the test even when method
// and arguments match.
constexpr const char* PUSH = "com.brenvolt.localpush.LocalNotification";

class DeviceBridgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeBridge::Get().Reset();
    LocalPush::Reset();
  }
  void TearDown() override {
    NativeBridge::Get().Reset();
    LocalPush::Reset();
  }
  static std::vector<std::string> Methods() {
    std::vector<std::string> methods;
    for (const NativeCall& c : NativeBridge::Get().Calls()) methods.push_back(c.method);
    return methods;
  }
};

TEST_F(DeviceBridgesTest, LocalPushSchedulesAnIdOnceAndCancelsEveryListedId) {
  // This call leaves neither a record nor a listed id: the cancelled ids at the end are 7, 8 and
  // 9, without 1.
  LocalPush::SetNotification(1, "t", "title", "body", 5);
  EXPECT_TRUE(NativeBridge::Get().Calls().empty()) << "nothing before Init_Notification";
  LocalPush::Init_Notification();
  LocalPush::SetNotification(7, "ticker", "title", "body", 90);
  LocalPush::SetNotification(7, "ticker", "title", "body", 90);
  LocalPush::SetNotification(8, "ticker", "title", "body", 1);
  LocalPush::SetNotification(9, "ticker", "title", "body", 1);
  // Four calls since the init but three records, because the second call for 7 finds its id
  // already listed.
  ASSERT_EQ(NativeBridge::Get().Calls().size(), 3u);
  const NativeCall first = NativeBridge::Get().Calls()[0];
  // The arguments are held as variants, so integer widths count in the comparison: the id is 32
  // bits wide and the delay of 90 seconds arrives as 90000 milliseconds in 64 bits.
  EXPECT_EQ(first, (NativeCall{PUSH, "SetLocalNoti",
                               {LocalPush::classname, std::int32_t{7}, std::string("ticker"), std::string("title"),
                                std::string("body"), std::int64_t{90000}}}));
  // The cancel adds the fourth record and the new schedule adds none.
  LocalPush::DeleteNotification(8);
  LocalPush::SetNotification(8, "ticker", "title", "body", 1);
  EXPECT_EQ(NativeBridge::Get().Calls().size(), 4u) << "a cancelled id stays listed and is not scheduled again";
  // Clears the record of calls but not the ids in LocalPush, so the next call still finds three
  // notifications to cancel.
  NativeBridge::Get().Reset();
  LocalPush::DeleteAllNotification();
  EXPECT_EQ(Methods(), (std::vector<std::string>{"DeleteNotiBar", "CancelLocalNoti", "CancelLocalNoti",
                                                 "CancelLocalNoti"}));
  std::vector<std::int32_t> cancelled;
  for (const NativeCall& c : NativeBridge::Get().Calls()) {
    if (c.method == "CancelLocalNoti") cancelled.push_back(std::get<std::int32_t>(c.args[0]));
  }
  EXPECT_EQ(cancelled, (std::vector<std::int32_t>{7, 8, 9}));
  EXPECT_TRUE(LocalPush::ID.empty());
}

TEST_F(DeviceBridgesTest, OffAndroidTheUtilitiesAreNoOpsWithTheirDefaults) {
  AndroidNativeUtils::CheckFBPushOpen();
  AndroidNativeUtils::SendToFacebookPushToken("push");
  EXPECT_EQ(AndroidNativeUtils::GetPackageName(), "");
  EXPECT_EQ(AndroidNativeUtils::GetMediaVolume(), 0);
  LocalPush::CheckLocalPushOpend();
  EXPECT_TRUE(NativeBridge::Get().Calls().empty());

  // The flag is the only thing that changes here; the push check that left no record above now
  // records ResumeEvent.
  NativeBridge::Get().isAndroid = true;
  AndroidNativeUtils::CheckFBPushOpen();
  AndroidNativeUtils::SetTextToClipboard("x");
  AndroidNativeUtils::ShowToast("y");
  EXPECT_EQ(Methods(), (std::vector<std::string>{"ResumeEvent", "SetTextToClipboard", "showToast"}));
  EXPECT_EQ(NativeBridge::Get().Calls()[2].className, "com.brenvolt.androidutils.Util");
}

TEST_F(DeviceBridgesTest, TheCopyControlPutsTheDeviceIdOnTheClipboardAndShowsAToast) {
  engine::Runtime rt;
  PlayerDataManager::deviceID = "device-42";
  engine::Entity& e = engine::Entity::Create("PopupSetting", nullptr, true);
  PopupSetting& popup = e.AddComponent<PopupSetting>();
  popup.OnPressCopyToClipboard();
  EXPECT_EQ(AndroidNativeUtils::DesktopClipboard(), "DeviceID : device-42");
  engine::Entity* toast = nullptr;
  rt.Step();
  // The pointer stays usable for the last check because an expired toast is switched off, not
  // destroyed.
  for (const auto& root : rt.GetWorld().Roots()) {
    if (root->Name() == "DesktopToast") toast = root.get();
  }
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->IsActive());
  const engine::Text* text = toast->GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Copied to clipboard.");
  // 180 steps, enough for the toast's time to run out.
  for (int i = 0; i < 3 * 60; ++i) rt.Step();
  EXPECT_FALSE(toast->IsActive()) << "a toast is short";
  PlayerDataManager::deviceID.clear();
}

}  // namespace
}  // namespace game
