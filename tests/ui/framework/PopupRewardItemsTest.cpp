/*
 * Checks how the reward popup fills its slots, when its claim button appears, and what claiming or
 * watching a video does to the player's coins. A popup is first opened through the manager and
 * then given its content by one of several SetData forms, which show rewards without granting
 * them. The forms that take records remember the last one shown, and a watched video grants that
 * one again and presents it in a second popup. The interface fixture supplies the running app, the
 * clock and the popup manager, and the video tests add a simulated ad SDK on top.
 */
#include "ui/framework/PopupRewardItems.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/player/PlayerDataManager.h"
#include "engine/art/ArtCatalog.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "services/ads/AdNetworkManager.h"
#include "services/ads/SimulatedMediationSdk.h"
#include "ui/framework/InterfaceFixture.h"
#include "ui/framework/RewardEffects.h"

namespace game {
namespace {

class PopupRewardItemsTest : public test::InterfaceTest {
 protected:
  PopupRewardItems& Open() {
    auto* popup = dynamic_cast<PopupRewardItems*>(Popups().Open(PopupType::PopupRewardItems));
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  // A reference that was never set counts as not shown, so tests can ask without a null check of
  // their own.
  static bool Shown(const engine::Ref<engine::Entity>& e) { return e.Get() != nullptr && e->IsActive(); }
};

TEST_F(PopupRewardItemsTest, TheGridShowsUpToThreeSlotsCentred) {
  struct Case {
    int records;
    int shown;
    float x;
  };
  // The grid moves left by 100 for each shown slot after the first: one slot gives 0, two give
  // -100 and three give -200. Five records give the same as three.
  for (const Case c : {Case{1, 1, 0}, Case{2, 2, -100}, Case{3, 3, -200}, Case{5, 3, -200}}) {
    SCOPED_TRACE(c.records);
    PopupRewardItems& popup = Open();
    std::vector<RewardItemData> data;
    // The first record is 10 coins and the others are kind 7 with 20, 30 and so on, so the value
    // alone tells which record was set last.
    for (int i = 0; i < c.records; ++i) data.emplace_back(i == 0 ? 1 : 7, 10 * (i + 1));
    popup.SetData(data);
    for (int i = 0; i < PopupRewardItems::SLOTS; ++i) EXPECT_EQ(Shown(popup.items[static_cast<std::size_t>(i)]), i < c.shown);
    EXPECT_FLOAT_EQ(popup.gridRoot->LocalPosition().x, c.x);
    // With five records the remembered value is 30, not 50: records beyond the third slot are
    // dropped, not merely hidden.
    EXPECT_EQ(popup.recvedRewardItemData.value, 10 * c.shown) << "the last item set";
    EXPECT_EQ(popup.TextRewardValue[0]->text, PlayerDataManager::GetRewardCountValue(ServerItemIndex::Coin, 10));
    EXPECT_EQ(popup.ImageRewardItem[0]->sprite, UIManager::Instance().GetServerRewardItemTypeSprite(ServerItemIndex::Coin));
    // Needed between passes, since opening the kind already on top would return the same popup
    // with the previous content.
    Popups().Close();
  }
}

TEST_F(PopupRewardItemsTest, WithTheVideoOfferedTheClaimButtonWaitsTwoSeconds) {
  PopupRewardItems& popup = Open();
  popup.SetData(7, 3, true);
  EXPECT_TRUE(Shown(popup.ObjButtonRewardVideoAD));
  EXPECT_FALSE(Shown(popup.ObjButtonClaim));
  // The two waits straddle the limit: 1.95 s is just short of two seconds and 2.05 s just past it.
  Seconds(1.95f);
  EXPECT_FALSE(Shown(popup.ObjButtonClaim));
  Seconds(0.1f);
  EXPECT_TRUE(Shown(popup.ObjButtonClaim));
  EXPECT_TRUE(Shown(popup.ObjButtonRewardVideoAD)) << "the video stays offered";
}

TEST_F(PopupRewardItemsTest, TheFirstFormShowsAmountsOfItsKindsOnlyAndTouchesNoRecord) {
  for (const int kind : {1, 7, 8, 17, 18, 19, 20, 21, 16, 30}) {
    SCOPED_TRACE(kind);
    PopupRewardItems& popup = Open();
    // The int 0 as third argument selects this form; a bool in its place selects the one that
    // offers or withholds the video.
    popup.SetData(kind, 42, 0);
    // Kinds 16 and 30 show no amount, though the popup accepts them.
    const bool shown = kind != 16 && kind != 30;
    EXPECT_EQ(popup.TextRewardValue[0]->GetEntity().IsActive(), shown);
    if (shown) {
      EXPECT_EQ(popup.TextRewardValue[0]->text, "x 42");
    }
    EXPECT_EQ(popup.recvedRewardItemData.value, 0);
    EXPECT_EQ(popup.RewardCount[0], 10) << "the template's amount";
    Popups().Close();
  }
}

TEST_F(PopupRewardItemsTest, AFirstFormCoinRewardFliesTheTemplatesAmount) {
  PopupRewardItems& popup = Open();
  popup.SetData(1, 500, 0);
  // Gives the popup two frames to start the flight before its state is read.
  app.RunFrames(2);
  UIManager& ui = UIManager::Instance();
  // A flight of 500 coins would last 0.817 + 0.2 * 10 + 1 = 3.817 s and still be waiting at the
  // check below.
  EXPECT_TRUE(ui.isWaitingToUpdateForEffect);
  // The template's 10 coins fly one sprite and end 2.017 s after the start; 500 would fly ten.
  Seconds(2.1f);
  EXPECT_FALSE(ui.isWaitingToUpdateForEffect);
  EXPECT_EQ(Plays(SFXIndex::DailyBonusGet), 1);
}

TEST_F(PopupRewardItemsTest, TheSupportFormShowsTheMessageOverOneItem) {
  PopupRewardItems& popup = Open();
  popup.SetDataUserCSReward(7, 2, "Sorry for the trouble!");
  EXPECT_TRUE(Shown(popup.ObjUserCSRewardPanel));
  EXPECT_EQ(popup.TextUserCSRewardMessage->text, "Sorry for the trouble!");
  EXPECT_FALSE(Shown(popup.ObjButtonRewardVideoAD));
  // Filling the same popup again in another form must hide the support panel, so nothing of the
  // earlier content stays behind.
  popup.SetData(7, 2, false);
  EXPECT_FALSE(Shown(popup.ObjUserCSRewardPanel));
}

TEST_F(PopupRewardItemsTest, TheMoveFormShowsTheMovesUnderTheItem) {
  PopupRewardItems& popup = Open();
  // The 5 is the number of moves and the 1 before it the item's count; they go to separate labels.
  popup.SetData(true, 19, 1, 5, false);
  EXPECT_TRUE(popup.TextMoveValue[0]->GetEntity().IsActive());
  EXPECT_EQ(popup.TextMoveValue[0]->text, "x 5");
  EXPECT_TRUE(Shown(popup.ObjButtonClaim));
}

TEST_F(PopupRewardItemsTest, ClaimClosesAndReleasesTheCoinLabels) {
  PopupRewardItems& popup = Open();
  popup.SetData(std::vector<RewardItemData>{{1, 10}});
  // Set by hand to stand for a reward whose coins the labels do not show yet. Claiming has to
  // clear it, or the labels would stay at the old balance.
  UIManager::holdOnUpdateCoin = true;
  popup.OnPressClaim();
  EXPECT_FALSE(Popups().IsOpenPopupNow());
  EXPECT_FALSE(UIManager::holdOnUpdateCoin);
}

// Runs the ad manager on a simulated SDK. The member initialisers run before the constructor's
// body, so sdk and ads are ready there although they are declared below it.
class DoubleRewardTest : public PopupRewardItemsTest {
 protected:
  DoubleRewardTest() {
    ads.SetMediationSdk(sdk);
    // The SDK has to be in place before the manager initialises; the frames after it leave time
    // for the start-up to finish.
    ads.AdNetworkInit();
    app.RunFrames(5);
  }
  // The ad manager is a singleton, so the simulated SDK is taken out again when the test ends.
  ~DoubleRewardTest() override { ads.SetMediationSdk(nullptr); }
  std::shared_ptr<SimulatedMediationSdk> sdk = std::make_shared<SimulatedMediationSdk>();
  AdNetworkManager& ads = AdNetworkManager::Instance();
};

TEST_F(DoubleRewardTest, AWatchedVideoGrantsTheLastItemOnceMoreInASecondPopup) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int before = player.Coin();
  PopupRewardItems& popup = Open();
  // The 40 coins come last and are therefore what the video repeats. Showing the records grants
  // nothing, so the balance rises by 40 and not by 80.
  popup.SetData(std::vector<RewardItemData>{{7, 1}, {1, 40}});
  popup.OnPressDoubleRewardForWatchAD();
  app.RunFrames(5);
  EXPECT_EQ(player.Coin(), before + 40) << "the last record, once";
  // The second popup replaces the first instead of covering it.
  ASSERT_EQ(Popups().listOpenedPopupObject.size(), 1u);
  auto* second = dynamic_cast<PopupRewardItems*>(Popups().CurrentPopup.Get());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, &popup);
  EXPECT_EQ(second->recvedRewardItemData.item_index, 1);
  EXPECT_EQ(second->recvedRewardItemData.value, 40);
  EXPECT_FALSE(second->enableBackBlockingClose);
  UIManager::holdOnUpdateCoin = true;
  second->OnPressClaim();
  EXPECT_FALSE(UIManager::holdOnUpdateCoin);
  // Claiming the second popup must not grant again: the coins were already added when the video
  // ended.
  EXPECT_EQ(player.Coin(), before + 40);
}

TEST_F(DoubleRewardTest, AVideoClosedEarlyChangesNothing) {
  // Chosen before the button is pressed, since the SDK plays the video from that press on.
  sdk->rewardedPlay = SimulatedMediationSdk::RewardedPlay::CloseEarly;
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int before = player.Coin();
  PopupRewardItems& popup = Open();
  popup.SetData(1, 40, true);
  popup.OnPressDoubleRewardForWatchAD();
  app.RunFrames(5);
  EXPECT_EQ(player.Coin(), before);
  // The same popup stays on top, so the reward can still be claimed without the video.
  EXPECT_EQ(Popups().CurrentPopup.Get(), &popup);
}

TEST_F(PopupRewardItemsTest, ThreeRewardsOnScreen) {
  PopupRewardItems& popup = Open();
  popup.SetData(std::vector<RewardItemData>{{1, 100}, {7, 2}, {19, 1}});
  Seconds(1.2f);
  EXPECT_GT(Screenshot("popup_reward_items.png"), 30u);
  for (const auto& image : popup.ImageRewardItem) {
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(engine::ArtCatalog::Get().SourceOf(image->sprite->name), engine::ArtCatalog::Source::Svg);
  }
}

}  // namespace
}  // namespace game
