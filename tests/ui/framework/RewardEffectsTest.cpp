/*
 * Times the reward effects, in which coins, coupons and items fly from a start point to a target,
 * and checks what they do to input, the coin labels and the coin bar's camera. A launcher turns
 * input off, raises the coin bar over the popups, sends its sprites one after another, and undoes
 * all this before it ends with the callback. The tests advance the app's clock to just before and
 * just after a moment of interest and read the state there. Overlapping effects share that state,
 * so several tests launch two at once or remove objects in mid-flight. The last tests cover the
 * fireworks layer, the drawing order and the template names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/PlayerDataManager.h"
#include "data/util/Utils.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingBackend.h"
#include "engine/scene/Templates.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/framework/InterfaceFixture.h"
#include "ui/framework/UIOverlayEffectManager.h"
#include "ui/framework/UpdateCoin.h"

namespace game {
namespace {

// The count is the amount divided by ten in whole numbers, kept between 1 and 10: 19 gives 1, 25
// gives 2 and 1000 gives 10. Zero and negative amounts also give 1.
TEST(FlyingSprites, OneForSmallAmountsATenthOfLargerOnesAtMostTen) {
  struct Case {
    int coins;
    int sprites;
  };
  for (const Case c : {Case{0, 1}, Case{5, 1}, Case{9, 1}, Case{10, 1}, Case{19, 1}, Case{20, 2}, Case{25, 2},
                       Case{100, 10}, Case{1000, 10}, Case{-5, 1}}) {
    EXPECT_EQ(UIManager::FlyingSpriteCount(c.coins), c.sprites) << c.coins << " coins";
  }
}

class RewardEffectsTest : public test::InterfaceTest {
 protected:
  UIManager& ui = UIManager::Instance();
  engine::Camera& CoinCamera() { return *ui.CoinCurrencyCamera.Get(); }
  // A start point in the popup layer.
  engine::Transform& Start() { return *Popups().ParentPopupGroup.Get(); }
  // The coin sprites flying now.
  int Flying(const char* name) {
    // Flying sprites are children of the target, so counting its direct children by name is
    // enough. Without a target the count is 0.
    engine::Transform* target = ui.CoinFlightTarget();
    int n = 0;
    for (int i = 0; target != nullptr && i < target->ChildCount(); ++i) n += target->GetChild(i)->GetEntity().Name() == name;
    return n;
  }
};

TEST_F(RewardEffectsTest, NoCoinsFlyNothingAndCallBackAtOnceWithInputOn) {
  int called = 0;
  // Zero coins are handled before the sprites are counted, since the count for 0 would be 1. The
  // callback still runs, so a caller waiting on it is not left hanging.
  ui.ShowGetCoinEffect(&Start(), {0, 0}, [&] { ++called; }, 0);
  EXPECT_EQ(called, 1) << "before the call returns";
  EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
  EXPECT_FALSE(ui.isWaitingToUpdateForEffect);
}

// The callback comes 0.817 + 0.2 n + 1 s after the start (without the light for lobby coins).
TEST_F(RewardEffectsTest, TheCallbackComesAfterTheLightTheSpritesAndTheTail) {
  struct Case {
    const char* kind;
    int coins;
    float seconds;
  };
  // Worked out from the sprite count: 20 coins are 2 sprites, so 0.817 + 0.4 + 1 = 2.217 s. For
  // 1000 coins the limit of 10 sprites gives 3.817 s. The 20 lobby coins skip the first 0.817 s
  // and take 1.4 s.
  for (const Case c : {Case{"coin", 5, 2.017f}, Case{"coin", 20, 2.217f}, Case{"coin", 1000, 3.817f},
                       Case{"lobby", 20, 1.4f}, Case{"coupon", 30, 2.417f}, Case{"item", 10, 2.017f}}) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.coins));
    int called = 0;
    auto done = [&called] { ++called; };
    const std::string kind = c.kind;
    engine::Transform* end = ui.CoinFlightTarget();
    if (kind == "coin") ui.ShowGetCoinEffect(&Start(), {0, 0}, done, c.coins);
    if (kind == "lobby") ui.ShowGetLobbyCoinEffect(&Start(), {0, 0}, done, c.coins, end);
    if (kind == "coupon") ui.ShowGetCouponEffect(&Start(), {0, 0}, done, c.coins, end);
    if (kind == "item") ui.ShowGetItemffect(&Start(), {0, 0}, done, c.coins, end, {1, 1, 1}, nullptr, false, true);
    // The two waits check from 0.05 s before the expected time to 0.05 s after it, so a callback
    // that is early, late or doubled is caught.
    Seconds(c.seconds - 0.05f);
    EXPECT_EQ(called, 0);
    Seconds(0.1f);
    EXPECT_EQ(called, 1);
  }
}

TEST_F(RewardEffectsTest, InputIsOffAndTheCoinBarOverThePopupsWhileCoinsFly) {
  ASSERT_EQ(CoinCamera().depth, UIManager::COIN_BAR_DEPTH_UNDER_POPUPS);
  // The bar's two depths must lie on either side of the popup camera's, or raising and lowering it
  // would not change what covers what.
  ASSERT_LT(UIManager::COIN_BAR_DEPTH_UNDER_POPUPS, PopupManager::POPUP_CAMERA_DEPTH);
  ASSERT_GT(UIManager::COIN_BAR_DEPTH_OVER_POPUPS, PopupManager::POPUP_CAMERA_DEPTH);
  // 30 coins are 3 sprites and end at 2.417 s.
  ui.ShowGetCoinEffect(&Start(), {0, 0}, {}, 30);
  EXPECT_FALSE(engine::EventSystem::Get().IsEnabled());
  EXPECT_EQ(CoinCamera().depth, UIManager::COIN_BAR_DEPTH_OVER_POPUPS);
  EXPECT_TRUE(ui.isWaitingToUpdateForEffect);
  // A second launcher finds input off and gives back none when it ends (at 2.017 s); the first
  // one does when it ends (at 2.417 s).
  ui.ShowGetCoinEffect(&Start(), {0, 0}, {}, 10);
  // At 2.2 s the second launcher has ended and the first has not. Input must still be off, so the
  // shorter flight may not turn it on.
  Seconds(2.2f);
  EXPECT_FALSE(engine::EventSystem::Get().IsEnabled()) << "the first still flies";
  Seconds(0.3f);
  EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
  EXPECT_EQ(CoinCamera().depth, UIManager::COIN_BAR_DEPTH_UNDER_POPUPS);
  EXPECT_FALSE(ui.isWaitingToUpdateForEffect);
}

TEST_F(RewardEffectsTest, TheCoinLabelsHoldTheOldBalanceUntilTheFirstSpriteLands) {
  engine::Transform* amount =
      CoinCamera().GetEntity().Parent()->GetTransform().Find("CoinCanvas/CoinBar/Amount");
  ASSERT_NE(amount, nullptr);
  auto* label = amount->GetEntity().GetComponent<UpdateCoin>();
  ASSERT_NE(label, nullptr);
  PlayerDataManager& player = PlayerDataManager::Instance();
  app.RunFrames(1);
  const std::string before = label->text->text;
  // The hold is set before the balance changes; otherwise a label could pick up the new amount
  // before any coin has landed.
  UIManager::holdOnUpdateCoin = true;
  player.Coin(player.Coin() + 500);
  ui.ShowGetCoinEffect(&Start(), {0, 0}, {}, 500);
  // This is 1.767 s after the start. The first sprite lands within the next 0.1 s, and that
  // landing releases the hold, well before the whole flight ends at 3.817 s.
  Seconds(0.817f + 0.95f);
  EXPECT_EQ(label->text->text, before) << "the first sprite is still on its way";
  Seconds(0.1f);
  EXPECT_FALSE(UIManager::holdOnUpdateCoin);
  EXPECT_EQ(label->text->text, Utils::GetCurrencyNumberString(player.Coin()));
}

TEST_F(RewardEffectsTest, CoinsLandOnTheCoinBarsCoin) {
  // Five coins make a single sprite, so there is one landing to look for.
  ui.ShowGetCoinEffect(&Start(), {0, 0}, {}, 5);
  // Just past the landing, while the end effect is still there to be measured.
  Seconds(0.817f + 1.02f);
  engine::Transform* target = ui.CoinFlightTarget();
  ASSERT_NE(target, nullptr);
  engine::Entity* burst = nullptr;
  for (int i = 0; i < target->ChildCount(); ++i) {
    // Effects hang under the target next to the sprites, so the end effect is found by its name.
    if (target->GetChild(i)->GetEntity().Name() == "GetCoinEffect3") burst = &target->GetChild(i)->GetEntity();
  }
  ASSERT_NE(burst, nullptr) << "the end effect shows at the target";
  engine::Transform* coin = target->GetEntity().Parent()->GetTransform().Find("Coin");
  ASSERT_NE(coin, nullptr);
  const engine::Vec2 at = Centre(*burst);
  // The picture of the coin is a sibling of the flight target, so the two centres are compared on
  // screen, with 6 units of tolerance.
  const engine::Vec2 want = Centre(coin->GetEntity());
  EXPECT_NEAR(at.x, want.x, 6);
  EXPECT_NEAR(at.y, want.y, 6);
}

TEST_F(RewardEffectsTest, ATargetDestroyedMidFlightLandsNothingYetTheLauncherEnds) {
  engine::Entity& gauge = engine::Entity::Create("Gauge", &Start(), true);
  engine::Entity& from = engine::Entity::Create("From", &Start(), true);
  int called = 0;
  UIManager::holdOnUpdateCoin = true;
  ui.ShowGetCouponEffect(&from.GetTransform(), {0, 0}, [&] { ++called; }, 20, &gauge.GetTransform());
  // At 1.0 s the first sprite has left, since sprites start after 0.817 s, but has not landed.
  // Both ends of its path are then destroyed.
  Seconds(1.0f);
  engine::Object::Destroy(&gauge);
  engine::Object::Destroy(&from);
  // By 3.0 s the launcher is past its end at 2.217 s for 2 sprites. It must get there without
  // either object, or input would stay off and the labels held.
  Seconds(2.0f);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(UIManager::holdOnUpdateCoin) << "released as a landing would";
  EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
  EXPECT_EQ(CoinCamera().depth, UIManager::COIN_BAR_DEPTH_UNDER_POPUPS);
}

TEST_F(RewardEffectsTest, CouponsFlyThePopupVariantOnlyWhileAPopupIsOpen) {
  engine::Transform* target = ui.CoinFlightTarget();
  for (const bool popup : {false, true}) {
    // The popup stays open for the second pass, which is what switches the variant.
    if (popup) Popups().Open(PopupType::PopupCommonInfo);
    ui.ShowGetCouponEffect(&Start(), {0, 0}, {}, 10, target);
    // Shortly after the 0.817 s lead, so the single sprite of 10 coupons is in the air.
    Seconds(0.9f);
    EXPECT_EQ(Flying("GetCouponEffect4"), popup ? 1 : 0);
    EXPECT_EQ(Flying("GetCouponEffect2"), popup ? 0 : 1);
    // Lets the first flight finish, so its sprites are not counted in the next pass.
    Seconds(2);
  }
}

TEST_F(RewardEffectsTest, AFullItemEndsWithTheFullVariant) {
  engine::Transform* target = ui.CoinFlightTarget();
  for (const bool full : {false, true}) {
    ui.ShowGetItemffect(&Start(), {0, 0}, {}, 5, target, {1, 1, 1}, nullptr, full, false);
    // 1.867 s after the start the sprite has landed and the end effect shows; the full flag swaps
    // that effect for the other variant.
    Seconds(0.817f + 1.05f);
    EXPECT_EQ(Flying("GetItemEffect4"), full ? 1 : 0);
    EXPECT_EQ(Flying("GetItemEffect3"), full ? 0 : 1);
    Seconds(2);
  }
}

// The layer is shared, so a count of running shows decides when it goes off. The second show
// starts at 1 s; at 4.1 s it still runs and at 4.3 s it is over. If the end of the first show
// switched the layer off, the second would be cut short.
TEST_F(RewardEffectsTest, OverlappingFireworksKeepTheLayerUntilTheLastEnds) {
  UIOverlayEffectManager& overlay = UIOverlayEffectManager::Instance();
  engine::Entity& layer = *overlay.layerObject.Get();
  EXPECT_FALSE(layer.IsActive());
  overlay.ShowEffectRibbonFireworks();
  Seconds(1);
  overlay.ShowEffectRibbonFireworks();
  EXPECT_EQ(overlay.showObjCount, 2);
  Seconds(3.1f);
  EXPECT_TRUE(layer.IsActive()) << "the second still shows";
  Seconds(0.2f);
  EXPECT_FALSE(layer.IsActive());
  EXPECT_EQ(overlay.showObjCount, 0);
}

TEST_F(RewardEffectsTest, CoinsFlyOverAnOpenPopupToTheRaisedBar) {
  Popups().OpenCommonPopup(PopupType::PopupCommonInfo, "Coins", "Here are your coins!");
  // Lets the popup finish opening before the coins start.
  Seconds(0.6f);
  ui.ShowGetCoinEffect(&Start(), {0, -100}, {}, 60);
  // 1.717 s after the start, several of the 6 sprites are in the air and the first has not landed
  // yet.
  Seconds(0.817f + 0.2f * 2 + 0.5f);
  EXPECT_GE(Flying("GetCoinEffect2"), 2);
  EXPECT_GT(Screenshot("coin_flight.png"), 20u);
  // The coins are drawn by the coin bar's camera, after the popups'.
  const auto& log = app.DrawLog();
  std::size_t lastPopup = 0, lastCoin = 0;
  // Later entries are drawn on top, so the last index of each group is kept. If no coin were
  // drawn, lastCoin would stay 0 and the comparison would fail.
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].tag.path.find("PopupGroup") != std::string::npos) lastPopup = i;
    if (log[i].tag.path.find("GetCoinEffect2") != std::string::npos) lastCoin = i;
  }
  EXPECT_GT(lastCoin, lastPopup);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// What the first-load scene's interface wires: every template named exists, the popup layer has
// its camera and frame, and every reward kind with a picture has its sprite.
TEST_F(RewardEffectsTest, TheInterfaceIsWiredAsTheGameInstallsIt) {
  // Effects refer to their templates by name in plain strings, which the compiler cannot check. A
  // wrong name is caught here instead of when the effect is first launched.
  engine::Templates& templates = engine::Templates::Get();
  for (const std::string* name :
       {&ui.PrefabGetCoinEffect1, &ui.PrefabGetCoinEffect2, &ui.PrefabGetCoinEffect3, &ui.PrefabGetCoinEffect4,
        &ui.PrefabGetCouponEffect1, &ui.PrefabGetCouponEffect2, &ui.PrefabGetCouponEffect3,
        &ui.PrefabGetCouponEffect4, &ui.PrefabGetItemEffect1, &ui.PrefabGetItemEffect2, &ui.PrefabGetItemEffect3,
        &ui.PrefabGetItemEffect4, &ui.PrefabGetLobbyCoinEffect2, &ui.PrefabGetLobbyCoinEffect3,
        &Popups().PrefabCombinationBG, &UIOverlayEffectManager::Instance().PrefabEffectRibbonFireworks}) {
    EXPECT_TRUE(templates.Has(*name)) << *name;
  }
  // An empty name is intended for this one, and it is why lobby coins start without the 0.817 s
  // lead.
  EXPECT_TRUE(ui.PrefabGetLobbyCoinEffect1.empty()) << "lobby coins start without a light";
  ASSERT_NE(Popups().PopupCamera.Get(), nullptr);
  EXPECT_EQ(Popups().PopupCamera->depth, PopupManager::POPUP_CAMERA_DEPTH);
  // Kinds 16 and 30 are included: they have a picture even though the reward popup shows no amount
  // for them.
  for (const int kind : {1, 7, 8, 16, 17, 18, 19, 20, 21, 30}) {
    const engine::SpriteRef sprite = ui.GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(kind));
    ASSERT_NE(sprite, nullptr) << kind;
    EXPECT_EQ(sprite->name, "reward_item_" + std::to_string(kind));
  }
}

}  // namespace
}  // namespace game
