/*
 * Draws the wheel popups and an offer popup to picture files and checks their texts along with the
 * drawing. The Christmas test also compares two pictures to prove that rotation reaches the
 * screen, then spins with a chosen random seed so that the result is known. The daily wheel is
 * drawn twice, once with its free spin and once during the countdown to the next video. The
 * fixture's helpers read the pictures back and count differing pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/player/PlayerStores.h"
#include "data/player/QBTimer.h"
#include "economy/shop/OfferData.h"
#include "economy/shop/PopupDailySpinReward.h"
#include "economy/shop/PopupSeasonSpinEventNormal.h"
#include "economy/shop/PopupOfferLadder.h"
#include "economy/shop/ShopFixture.h"
#include "economy/shop/SpinWheel.h"
#include "engine/render/TextureIO.h"
#include "engine/time/Random.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

using test::ShopTest;

// Starts each test on 24 December 2026 at 18:00 by the app's own fake clock, so the date-dependent
// popups see a fixed time.
class WheelScreenshotTest : public ShopTest {
 protected:
  WheelScreenshotTest() {
    app.FakeClock()->SetUnixSeconds(engine::DateTime::FromLocal(2026, 12, 24, 18, 0, 0, 0).UnixSeconds());
  }
  static engine::Image Read(const char* name) {
    std::ifstream in(::test::ScreenshotDir() / name, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = engine::DecodeImage(bytes);
    EXPECT_TRUE(image.Ok());
    // A picture that cannot be decoded fails the test and yields an empty image, which has no
    // pixels for Differing to read.
    return image.Ok() ? std::move(*image) : engine::Image{};
  }
  // Pixels that differ in a square around a screen point of two pictures of one size.
  static int Differing(const engine::Image& a, const engine::Image& b, int cx, int cy, int half) {
    int n = 0;
    // Every third pixel is sampled in both directions, so a half of 150 gives 100 by 100 samples.
    // There is no clipping: the square must lie inside both pictures.
    for (int y = cy - half; y < cy + half; y += 3) {
      for (int x = cx - half; x < cx + half; x += 3) {
        const std::uint8_t* p = a.PixelAt(x, y);
        const std::uint8_t* q = b.PixelAt(x, y);
        if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++n;
      }
    }
    return n;
  }
  static engine::Vec2 ScreenCentre(engine::Transform& t) {
    // The cast result is dereferenced unchecked, so the transform passed in must be a
    // RectTransform.
    const engine::Rect r = engine::Canvas::ScreenRect(*dynamic_cast<engine::RectTransform*>(&t));
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
};

TEST_F(WheelScreenshotTest, TheChristmasWheelReadyAndTurnedToItsSegment) {
  PlayerStores::Current().Secure().SetBool(PopupSeasonSpinEventBase::SpinFlagKey("Christmas"), true);
  ASSERT_TRUE(Player().SetCoin(60));
  auto* wheel = dynamic_cast<PopupSeasonSpinEventNormal*>(Popups().Open(PopupType::PopupSeansonSpinEventChristmas));
  ASSERT_NE(wheel, nullptr);
  Seconds(1);
  EXPECT_GT(Screenshot("wheel_season_christmas.png"), 80u);
  // The wheel's body turned by half a segment must draw turned: a canvas that ignored rotation
  // would show the same picture.
  engine::Transform& body = *wheel->spinner->wheel.Get();
  // Half a segment is 22.5 degrees, so a segment spans 45 and the wheel has eight. More than 400
  // of the 10,000 samples, or 4%, must change.
  body.SetLocalEuler({0, 0, 22.5f});
  app.RunFrames(1);
  Screenshot("wheel_season_christmas_half_turn.png");
  const engine::Vec2 centre = ScreenCentre(body);
  EXPECT_GT(Differing(Read("wheel_season_christmas.png"), Read("wheel_season_christmas_half_turn.png"),
                      static_cast<int>(centre.x), static_cast<int>(centre.y), 150),
            400);
  // The body is set upright again before the spin, and the turned picture, needed only for the
  // comparison, is deleted.
  body.SetLocalEuler({0, 0, 0});
  std::filesystem::remove(::test::ScreenshotDir() / "wheel_season_christmas_half_turn.png");

  // A seed that stops on the 40% segment.
  std::vector<int> weights;
  for (const auto& s : wheel->spinItemData) weights.push_back(s.prob);
  std::uint64_t seed = 1;
  // Each seed is tried on the same draw and weights that the spin uses, until one gives index 3.
  // The search ends only if that segment can be drawn, so its weight must be above zero.
  for (;; ++seed) {
    engine::Random::Engine().Seed(seed);
    if (SpinWheel::DrawSegment(weights) == 3) break;
  }
  // The trial draw has already advanced the generator, so it is seeded again to make the spin
  // repeat that draw. Nothing else may take a random number in between.
  engine::Random::Engine().Seed(seed);
  wheel->OnPressSpin();
  app.RunUntil([&] { return wheel->enableButton; }, 900);
  Seconds(0.8f);
  ASSERT_EQ(wheel->selectedRewardItemDataIndex, 3);
  EXPECT_EQ(wheel->textTicket->text, "40% off");
  // 40% off leaves 60% of 110, which is 66.
  EXPECT_EQ(wheel->textSalePrice->text, std::to_string(110 * 60 / 100));
  EXPECT_GT(Screenshot("wheel_season_christmas_result.png"), 80u);
}

TEST_F(WheelScreenshotTest, TheDailyWheelFreeAndWaitingForItsVideo) {
  Player().PayCount = 0;
  // A bonus last received yesterday makes today's spin free.
  Player().lastRecvDailyBonusDateTime = engine::DateTime::Now().AddDays(-1);
  Popup* popup = Popups().Open(PopupType::PopupEventDailySpinReward);
  ASSERT_NE(popup, nullptr);
  Seconds(1);
  EXPECT_GT(Screenshot("wheel_daily_free.png"), 80u);
  Popups().Close();
  Seconds(0.5f);

  // Marking today's bonus as received takes the free spin away, and the saved timer then holds
  // back the video.
  Player().SetDailyBonusReceived();
  Player().CurrentLevelNo = ServerDataTable::Instance().AD_REWARD_LEVEL;
  QBTimer::Instance().SaveSecondTime(PopupDailySpinReward::AD_TIMER_SLOT, PopupDailySpinReward::AD_COOLDOWN_SECONDS);
  // One second off the cooldown makes the text 03:59:59, which shows that the timer counts down
  // from four hours.
  app.FakeClock()->AdvanceSeconds(1);
  auto* daily = dynamic_cast<PopupDailySpinReward*>(Popups().Open(PopupType::PopupEventDailySpinReward));
  ASSERT_NE(daily, nullptr);
  Seconds(1);
  ASSERT_TRUE(daily->textAdTimer->GetEntity().IsActiveInTree()) << "the countdown shows";
  EXPECT_EQ(daily->textAdTimer->text, "03:59:59");
  EXPECT_GT(Screenshot("wheel_daily_ad_cooldown.png"), 80u);
}

TEST_F(WheelScreenshotTest, TheSecondOffer) {
  StartStore();
  // The second offer is forced on before its popup opens, since the popup takes its content from
  // the offer data.
  std::dynamic_pointer_cast<OfferData>(Player().offerData)->CheatOffer(2);
  auto* offer = dynamic_cast<PopupSpecialOffer*>(Popups().Open(PopupType::PopupSpecialOffer_2));
  ASSERT_NE(offer, nullptr);
  Seconds(1);
  EXPECT_EQ(offer->textSale->text, "90% off");
  EXPECT_GT(Screenshot("offer_special_2.png"), 80u);
}

}  // namespace
}  // namespace game
